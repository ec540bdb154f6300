#pragma once
// Result tables of the interactive measurements: one class per measurement
// kind describes the columns (title, unit, value type, judgement settings),
// creates or recognises its sheet window, appends rows, keeps the
// statistics and judgement blocks below the data up to date and saves and
// loads its judgement settings as tolerance files.
//
// Sheet layout: row 0 holds the units, data rows follow from row 1; column
// 0 holds the row labels and verdicts, data columns follow from column 1.
// The first empty or blank row S below the data starts the statistics
// block (S to S+7), the judgement block follows (S+8 to S+11).
#include <afx/object.h>
#include <windows.h>

#include <cstdarg>

// One bit per measurement kind.
typedef DWORD BMPX_MEASURE_KIND;
#define BMPX_MEASURE_POINT 1u
#define BMPX_MEASURE_MIDPOINT 2u
#define BMPX_MEASURE_CIRCLE 4u
#define BMPX_MEASURE_INTERSECTION 16u
#define BMPX_MEASURE_RECTANGLE 32u
#define BMPX_MEASURE_POLAR 64u
#define BMPX_MEASURE_ANGLE 128u
#define BMPX_MEASURE_DISTANCE 256u
#define BMPX_MEASURE_POLYGON 512u
#define BMPX_MEASURE_PROFILE 1024u        // simple distance of the profile measurement
#define BMPX_MEASURE_PROFILE_FLANK 2048u  // flank distance: served by the profile table

// Judgement modes (bits 0 and 1 of a column's flags).
#define BMPX_JUDGE_OFF 0u
#define BMPX_JUDGE_ABSOLUTE 1u
#define BMPX_JUDGE_SIGMA 2u
#define BMPX_JUDGE_MASK 3u

// Value types of a column.
#define BMPX_VALUE_INT 1u     // int
#define BMPX_VALUE_DOUBLE 2u  // double; DBL_MAX leaves the cell empty
#define BMPX_VALUE_TEXT 3u    // const char*; null leaves the cell empty
#define BMPX_VALUE_LONG 4u    // LONG (32 bits)

// Display flags of the controllers: bit 0 the judgement block, bit 1 the
// statistics block; -1 keeps the table's flags.
#define BMPX_SHOW_JUDGEMENT 1u
#define BMPX_SHOW_STATISTICS 2u
#define BMPX_SHOW_KEEP 0xFFFFFFFFu

// Tolerance files: version, kind, column count, then one 68-byte record per
// column (little-endian, packed; read and written field by field).
#define BMPX_TOLERANCE_VERSION 100u
#define BMPX_TOLERANCE_HEADER_BYTES 12
#define BMPX_SHEETCOLUMN_FILE_BYTES 68

// One column of a result table and one record of its tolerance file. In
// absolute mode lower and upper are tolerances below and above the
// standard; in sigma mode factors of the standard deviation around the mean.
struct tagBMPX_SHEETCOLUMN {
    DWORD flags;     // bits 0 and 1: judgement mode
    DWORD title;     // base id of the column title (language-relative)
    char unit[32];   // zero-terminated
    DWORD type;      // BMPX_VALUE_*
    double lower;
    double standard;
    double upper;
};

class CMeasTableBase : public CObject {
    DECLARE_DYNAMIC(CMeasTableBase)
public:
    // An empty sheet window is closed with the table; one with data stays
    // open as an ordinary sheet document.
    ~CMeasTableBase() override;

    // Defines the kind's columns, title and extension, then loads the
    // kind's default tolerance file when there is one. FALSE (no columns)
    // when the units differ or memory runs out.
    virtual BOOL InitColumns() = 0;

    // ---- the sheet window ----
    // Creates the sheet with its header, units row and empty blocks; the
    // window or null (also without columns).
    HWND CreateSheet(DWORD flags);
    // TRUE when the window is a sheet of this table's kind (-1 on either
    // side: any) with the same unit texts in row 0 and the same column
    // headers (both without regard to case).
    BOOL MatchesSheet(HWND sheet, BMPX_MEASURE_KIND kind) const;
    // Continues a matching sheet: its judgement settings are read back and
    // the table's kind goes to *kind (may be null).
    BOOL AttachSheet(HWND sheet, BMPX_MEASURE_KIND* kind);
    // Writes a row of one value per column, in column order, in the overlay
    // colour `colour`; its sheet row goes to *row (may be null). FALSE when
    // the sheet no longer matches. The values are C arguments of each
    // column's type: the name a const char*, every other column a double
    // (write 2.0, not 2).
    BOOL AppendRow(int* row, DWORD colour, ...);
    BOOL AppendRowV(int* row, DWORD colour, va_list values);
    // Applies the display flags and rewrites the blocks below the data.
    BOOL Refresh(DWORD flags);
    // -1: removes the last data row (FALSE when there is none); else every
    // row behind `row`.
    BOOL DeleteRowsAfter(int row);
    // Selects the data column `index` and scrolls it into view.
    void SelectColumn(int index);
    BOOL SelectLastRow();
    // The statistics row S (the first empty or blank row); -1 without a
    // sheet.
    int GetStatisticsRow() const;

    // ---- judgement settings of one column (0 / FALSE out of range) ----
    DWORD GetJudgeMode(int index) const;
    // The previous mode; only bits 0 and 1 change.
    DWORD SetJudgeMode(int index, DWORD mode);
    BOOL IsSigma(int index) const;
    BOOL IsAbsolute(int index) const;
    BOOL IsOff(int index) const;
    // Sigma: lower 3, standard 0, upper 3; any other mode: all 0.
    BOOL SetDefaultLimits(int index);
    tagBMPX_SHEETCOLUMN* GetColumn(int index);
    int GetColumnCount() const { return m_columnCount; }
    // Rewrites the judgement block of one column (-1: all) below row S and
    // judges all rows.
    void WriteJudgement(int statisticsRow, int column);
    // The same for one column with redraw off.
    void RewriteJudgement(int column);

    // The display flags; each setter returns the previous value.
    BOOL GetJudgement() const { return m_judgement; }
    BOOL SetJudgement(BOOL on);
    BOOL GetStatistics() const { return m_statistics; }
    BOOL SetStatistics(BOOL on);

    // ---- tolerance files ----
    // The utility library's file dialog for this table's tolerance files
    // (null path: the last one); DLGFIO_LOADED (4) after a load,
    // DLGFIO_SAVED (8) after a save, else its other result.
    int ToleranceFileDialog(LPCSTR path, DWORD flags);
    // "Default" of this kind (extension with '$' first), without asking.
    BOOL LoadDefaultTolerances();
    BOOL SaveDefaultTolerances();
    // The file's body through a file layer handle: the bytes read or
    // written; -2 for another version, -1 for another kind, column count,
    // unit or value type, a judgement mode other than 0 to 2, a short file
    // or a write error (the table is then unchanged).
    int ReadTolerances(int file);
    int WriteTolerances(int file) const;

    HWND GetSheet() const { return m_sheet; }
    BMPX_MEASURE_KIND GetKind() const { return m_kind; }
    WORD GetImageBuffer() const { return m_imageBuffer; }
    UINT GetTitleId() const { return m_titleId; }
    LPCSTR GetExtension() const { return m_extension; }
    LPCSTR GetTolerancePath() const { return m_tolerancePath; }

protected:
    explicit CMeasTableBase(WORD imageBuffer);

    // FALSE, with message 643 naming `titleId`, when the X and Y unit
    // texts of the image buffer differ (without regard to case).
    BOOL CheckUnits(UINT titleId) const;
    // `count` zeroed column records (the name column first, type text);
    // FALSE with the out-of-memory report.
    BOOL AllocColumns(int count);
    // Column `index`: its title id, unit text and type double.
    void DefineColumn(int index, UINT titleId, LPCSTR unit);
    // Kind, title and tolerance file extension, then the default
    // tolerance file; TRUE.
    BOOL FinishColumns(BMPX_MEASURE_KIND kind, UINT titleId, LPCSTR extension);
    // The whole InitColumns of a kind of the geometric or profile
    // measurement: unit check, columns, kind, title, extension, defaults.
    BOOL InitKindColumns(BMPX_MEASURE_KIND kind);
    // The image buffer's unit texts; Squared appends the square suffix.
    void UnitX(char* unit) const;
    void UnitY(char* unit) const;
    void UnitZ(char* unit) const;
    void Squared(char* unit) const;

private:
    void ApplyFlags(DWORD flags);
    void ClearBlocks() const;
    void WriteStatistics(int statisticsRow) const;
    void JudgeRows(int statisticsRow) const;
    void ReadJudgement();

    HWND m_sheet = nullptr;
    BMPX_MEASURE_KIND m_kind = 0;
    WORD m_imageBuffer;
    UINT m_titleId = UINT(-1);
    int m_firstRow = 1;
    int m_firstColumn = 1;
    BOOL m_judgement = FALSE;
    BOOL m_statistics = FALSE;
    tagBMPX_SHEETCOLUMN* m_columns = nullptr;
    int m_columnCount = 0;
    char m_tolerancePath[MAX_PATH] = "";
    char m_extension[256] = "";
};

// The ten table classes; each defines its columns on construction.
class CMeasTablePoint : public CMeasTableBase {
    DECLARE_DYNAMIC(CMeasTablePoint)
public:
    explicit CMeasTablePoint(WORD imageBuffer);
    BOOL InitColumns() override;
};

class CMeasTableMidpoint : public CMeasTableBase {
    DECLARE_DYNAMIC(CMeasTableMidpoint)
public:
    explicit CMeasTableMidpoint(WORD imageBuffer);
    BOOL InitColumns() override;
};

class CMeasTableCircle : public CMeasTableBase {
    DECLARE_DYNAMIC(CMeasTableCircle)
public:
    explicit CMeasTableCircle(WORD imageBuffer);
    BOOL InitColumns() override;
};

class CMeasTableIntersection : public CMeasTableBase {
    DECLARE_DYNAMIC(CMeasTableIntersection)
public:
    explicit CMeasTableIntersection(WORD imageBuffer);
    BOOL InitColumns() override;
};

class CMeasTableRectangle : public CMeasTableBase {
    DECLARE_DYNAMIC(CMeasTableRectangle)
public:
    explicit CMeasTableRectangle(WORD imageBuffer);
    BOOL InitColumns() override;
};

class CMeasTablePolar : public CMeasTableBase {
    DECLARE_DYNAMIC(CMeasTablePolar)
public:
    explicit CMeasTablePolar(WORD imageBuffer);
    BOOL InitColumns() override;
};

class CMeasTableAngle : public CMeasTableBase {
    DECLARE_DYNAMIC(CMeasTableAngle)
public:
    explicit CMeasTableAngle(WORD imageBuffer);
    BOOL InitColumns() override;
};

class CMeasTableDistance : public CMeasTableBase {
    DECLARE_DYNAMIC(CMeasTableDistance)
public:
    explicit CMeasTableDistance(WORD imageBuffer);
    BOOL InitColumns() override;
};

class CMeasTablePolygon : public CMeasTableBase {
    DECLARE_DYNAMIC(CMeasTablePolygon)
public:
    explicit CMeasTablePolygon(WORD imageBuffer);
    BOOL InitColumns() override;
};

class CMeasTableProfile : public CMeasTableBase {
    DECLARE_DYNAMIC(CMeasTableProfile)
public:
    explicit CMeasTableProfile(WORD imageBuffer);
    BOOL InitColumns() override;
};

// A new table of the kind's class (2048 is served by 1024) for the image
// buffer; null for any other kind.
CMeasTableBase* CreateMeasTable(BMPX_MEASURE_KIND kind, WORD imageBuffer);
// Keeps the slot's table when it is of this kind and its sheet still
// matches; else replaces it by a new table with a new sheet. FALSE (slot
// empty) when the sheet cannot be made.
BOOL EnsureMeasTable(CMeasTableBase** slot, DWORD flags, BMPX_MEASURE_KIND kind, WORD imageBuffer);
// EnsureMeasTable (a kept table takes the display flags), then AppendRow
// with the values that follow `colour`.
BOOL AppendMeasRow(CMeasTableBase** slot, DWORD flags, int* row, BMPX_MEASURE_KIND kind, WORD imageBuffer,
                   DWORD colour, ...);
