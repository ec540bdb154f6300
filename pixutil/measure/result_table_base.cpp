// The result table base: its column records, the unit texts that fill the
// units row, the judgement settings of each column and the display flags.
#include <kpx/types.h>
#include <pixutil/frame.h>
#include <win/kernel.h>
#include <zylbase/image_properties.h>
#include <pixutil/result_sheets.h>
#include <zylsheet/zylsheet.h>
#include <zylutil/messages.h>
#include <zylutil/units.h>

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "result_table.h"
#include "result_table_ids.h"

// Builds and owns the column records of a measurement table and holds its two display flags. A
// derived constructor goes through InitKindColumns, which calls AllocColumns, then DefineColumn
// per measured column, then FinishColumns, and that order is needed because each step uses what
// the one before has set. Record 0 is the name column, so measured columns start at index 1. Unit
// texts come from the image buffer given to the constructor. The setters here change memory only;
// RewriteJudgement carries the judgement settings to the sheet.
IMPLEMENT_DYNAMIC(CMeasTableBase, CObject)

namespace result_table_base {

constexpr size_t kUnitBytes = sizeof(tagBMPX_SHEETCOLUMN::unit);

// A null text becomes an empty unit, and a text too long for the record is cut but still
// terminated.
void copyUnit(char* unit, LPCSTR text) { std::snprintf(unit, kUnitBytes, "%s", text != nullptr ? text : ""); }

// The square suffix as the utility library writes a squared unit: the part
// of the squared reference unit behind the plain one, else "^2".
const char* squareSuffix(char* suffix, size_t size)
{
    // The same metre unit is written with exponent 1 and then 2. If the texts were "m" and "m2", n
    // would be 1 and the suffix "2".
    KPXUNIT unit{};
    char plain[31] = "", squared[31] = "";
    untSet(&unit, KPX_UNIT_METRE, 0, 1);
    const int n = untCvtToString(&unit, plain, int(sizeof plain));
    untSet(&unit, KPX_UNIT_METRE, 0, 2);
    untCvtToString(&unit, squared, int(sizeof squared));
    // The fallback covers a failed conversion, a squared text that does not start with the plain
    // one, and a squared text with nothing behind it.
    if (n > 0 && std::strncmp(plain, squared, size_t(n)) == 0 && squared[n] != '\0')
        std::snprintf(suffix, size, "%s", squared + n);
    else
        std::snprintf(suffix, size, "^2");
    return suffix;
}

}  // namespace result_table_base

CMeasTableBase::CMeasTableBase(WORD imageBuffer) : m_imageBuffer(imageBuffer) {}

CMeasTableBase::~CMeasTableBase()
{
    // The sheet is destroyed only while it has no data rows, that is, when the statistics row is
    // not below the first data row. A sheet with results outlives its table.
    if (m_sheet != nullptr && bshtIsSheet(m_sheet) && GetStatisticsRow() <= m_firstRow) {
        shSetProp(m_sheet, 2, 0);
        shDestroyWindow(m_sheet);
    }
    if (m_columns != nullptr) {
        // Only the locked pointer is kept, so the handle has to be found again from it before the
        // block can be unlocked and freed.
        HGLOBAL block = GlobalHandle(m_columns);
        GlobalUnlock(block);
        GlobalFree(block);
    }
}

BOOL CMeasTableBase::CheckUnits(UINT titleId) const
{
    char x[result_table_base::kUnitBytes], y[result_table_base::kUnitBytes];
    UnitX(x);
    UnitY(y);
    // Units are compared as text without case; no conversion is tried, so "mm" and "um" count as
    // different.
    if (strcasecmp(x, y) == 0) return TRUE;
    char title[256];
    // The title is copied because bmpxLoadString hands out a shared buffer that a further load
    // would overwrite.
    std::snprintf(title, sizeof title, "%s", bmpxLoadString(titleId));
    bmpxFormatErrorMessage(IDS_MT_UNITS_DIFFER, DWORD_PTR(title), BMPX_NO_LINE, MB_ICONHAND);
    return FALSE;
}

BOOL CMeasTableBase::AllocColumns(int count)
{
    // The count includes the name column. Zeroed memory gives every record empty units and limits
    // of 0 until they are set.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(tagBMPX_SHEETCOLUMN) * size_t(count));
    void* columns = block != nullptr ? GlobalLock(block) : nullptr;
    if (columns == nullptr) {
        if (block != nullptr) GlobalFree(block);
        OutOfMemoryError();
        return FALSE;
    }
    // The members are set only after the lock has succeeded, so a failed allocation leaves them as
    // they were.
    m_columns = static_cast<tagBMPX_SHEETCOLUMN*>(columns);
    m_columnCount = count;
    m_columns[0].title = IDS_MT_NAME;
    m_columns[0].type = BMPX_VALUE_TEXT;
    return TRUE;
}

void CMeasTableBase::DefineColumn(int index, UINT titleId, LPCSTR unit)
{
    // The index is not checked here: it must be below the count given to AllocColumns, and 0 would
    // overwrite the name column.
    tagBMPX_SHEETCOLUMN& column = m_columns[index];
    column.title = titleId;
    column.type = BMPX_VALUE_DOUBLE;
    result_table_base::copyUnit(column.unit, unit);
}

BOOL CMeasTableBase::FinishColumns(BMPX_MEASURE_KIND kind, UINT titleId, LPCSTR extension)
{
    m_kind = kind;
    m_titleId = titleId;
    std::snprintf(m_extension, sizeof m_extension, "%s", extension);
    // Must come last: the file dialog uses the extension, and ReadTolerances compares the kind and
    // the column records. The result is ignored, so a table without a default file is still
    // complete.
    LoadDefaultTolerances();
    return TRUE;
}

void CMeasTableBase::UnitX(char* unit) const { result_table_base::copyUnit(unit, imgGetUnitXString(m_imageBuffer)); }

void CMeasTableBase::UnitY(char* unit) const { result_table_base::copyUnit(unit, imgGetUnitYString(m_imageBuffer)); }

void CMeasTableBase::UnitZ(char* unit) const { result_table_base::copyUnit(unit, imgGetUnitZString(m_imageBuffer)); }

void CMeasTableBase::Squared(char* unit) const
{
    char suffix[32], base[result_table_base::kUnitBytes];
    // The unit is both source and target, and snprintf must not read from the buffer it writes,
    // hence the copy.
    std::snprintf(base, sizeof base, "%s", unit);
    std::snprintf(unit, result_table_base::kUnitBytes, "%s%s", base,
                  result_table_base::squareSuffix(suffix, sizeof suffix));
}

// ---- judgement settings ----

tagBMPX_SHEETCOLUMN* CMeasTableBase::GetColumn(int index)
{
    return index >= 0 && index < m_columnCount ? &m_columns[index] : nullptr;
}

DWORD CMeasTableBase::GetJudgeMode(int index) const
{
    return index >= 0 && index < m_columnCount ? m_columns[index].flags & BMPX_JUDGE_MASK : 0;
}

DWORD CMeasTableBase::SetJudgeMode(int index, DWORD mode)
{
    tagBMPX_SHEETCOLUMN* column = GetColumn(index);
    if (column == nullptr) return 0;
    const DWORD previous = column->flags & BMPX_JUDGE_MASK;
    // Bits outside the mask survive, and bits of the mode outside it are dropped.
    column->flags = (column->flags & ~BMPX_JUDGE_MASK) | (mode & BMPX_JUDGE_MASK);
    return previous;
}

BOOL CMeasTableBase::IsSigma(int index) const
{
    // The range is tested here too, since GetJudgeMode answers 0 for a bad index and that could
    // equal a mode.
    return index >= 0 && index < m_columnCount && GetJudgeMode(index) == BMPX_JUDGE_SIGMA;
}

BOOL CMeasTableBase::IsAbsolute(int index) const
{
    return index >= 0 && index < m_columnCount && GetJudgeMode(index) == BMPX_JUDGE_ABSOLUTE;
}

BOOL CMeasTableBase::IsOff(int index) const
{
    return index >= 0 && index < m_columnCount && GetJudgeMode(index) == BMPX_JUDGE_OFF;
}

BOOL CMeasTableBase::SetDefaultLimits(int index)
{
    tagBMPX_SHEETCOLUMN* column = GetColumn(index);
    if (column == nullptr) return FALSE;
    // The limits are distances, so both are positive. In sigma mode they count standard
    // deviations: with mean 10 and deviation 0.5, the factor 3 accepts 8.5 to 11.5.
    const double factor = IsSigma(index) ? 3.0 : 0.0;
    column->lower = factor;
    column->standard = 0.0;
    column->upper = factor;
    return TRUE;
}

BOOL CMeasTableBase::SetJudgement(BOOL on)
{
    const BOOL previous = m_judgement;
    m_judgement = on;
    return previous;
}

BOOL CMeasTableBase::SetStatistics(BOOL on)
{
    const BOOL previous = m_statistics;
    m_statistics = on;
    return previous;
}

void CMeasTableBase::ApplyFlags(DWORD flags)
{
    // The keep value is tested as a whole first; the bit tests below would otherwise overwrite
    // both flags.
    if (flags == BMPX_SHOW_KEEP) return;
    m_judgement = (flags & BMPX_SHOW_JUDGEMENT) != 0;
    m_statistics = (flags & BMPX_SHOW_STATISTICS) != 0;
}
