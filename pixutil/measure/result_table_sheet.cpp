// The result table's sheet window: making it, recognising it, appending
// and removing rows, refreshing the blocks below the data and selecting.
#include <pixutil/frame.h>
#include <pixutil/result_sheets.h>
#include <zylbase/application.h>
#include <zylmain/documents.h>
#include <zylsheet/zylsheet.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <strings.h>

#include "result_table.h"
#include "result_table_cells.h"
#include "result_table_ids.h"

namespace result_table_sheet {

constexpr int kNarrowTitle = 15;  // characters: shorter titles get this column width
constexpr UINT kAlignRight = SHALIGN_RIGHT;

// Folds the flank profile into the plain profile, because both kinds use the same table.
// MatchesSheet passes the wanted kind through here before comparing it with m_kind.
BMPX_MEASURE_KIND tableKind(BMPX_MEASURE_KIND kind)
{
    return kind == BMPX_MEASURE_PROFILE_FLANK ? BMPX_MEASURE_PROFILE : kind;
}

// Ignores case, so a sheet whose unit or title differs only in upper and lower case is still
// recognised.
bool sameText(const char* a, const std::string& b) { return strcasecmp(a, b.c_str()) == 0; }

}  // namespace result_table_sheet

// Scans from the top for the first row that is empty or blank up to the last table column. That
// row ends the data: the next row is appended there and the blocks are written from there. With
// units in row 0 and data in rows 1 to 3 the result is 4. A full sheet gives its row count, and a
// window that is no sheet gives -1.
int CMeasTableBase::GetStatisticsRow() const
{
    if (!bshtIsSheet(m_sheet)) return -1;
    const int last = m_firstColumn + m_columnCount - 1, rows = shGetRows(m_sheet);
    for (int row = 0; row < rows; ++row)
        if (pixutil::isEmptyRow(m_sheet, row, last) || pixutil::isBlankRow(m_sheet, row, last)) return row;
    return rows;
}

HWND CMeasTableBase::CreateSheet(DWORD flags)
{
    using namespace result_table_sheet;
    if (m_columnCount == 0) return nullptr;
    ApplyFlags(flags);
    const std::string title = pixutil::tableText(m_titleId);
    HWND sheet = shCreateWindow(title.c_str(), 0, 2);
    if (sheet == nullptr) return nullptr;
    // WriteStatistics and WriteJudgement below get only a row number, so the member must hold the
    // new window before they run.
    m_sheet = sheet;
    shSetRowLabelStart(sheet, m_firstRow);
    shUpdateWindow(sheet, FALSE);
    shSetHeader(sheet, 0, pixutil::tableText(IDS_MT_JUDGEMENT).c_str());
    for (int i = 0; i < m_columnCount; ++i) {
        const std::string header = pixutil::tableText(m_columns[i].title);
        shSetHeader(sheet, m_firstColumn + i, header.c_str());
        // A title of 6 characters gets width 15, while one of 20 keeps the width the sheet gave
        // it.
        if (header.size() < size_t(kNarrowTitle)) shSetColWidth(sheet, m_firstColumn + i, kNarrowTitle);
    }
    shSetStr(sheet, 0, 0, pixutil::tableText(IDS_MT_BLANK).c_str());
    // The units in row 0 and the titles in the header are what MatchesSheet compares later, so a
    // change to either place must be made in both.
    for (int i = 0; i < m_columnCount; ++i)
        pixutil::writeBoldText(sheet, 0, m_firstColumn + i, m_columns[i].unit, kAlignRight);
    size_t labelWidth = 0;
    // Relies on the label ids from IDS_MT_COUNT to IDS_MT_STANDARD being consecutive numbers.
    for (UINT id = IDS_MT_COUNT; id <= IDS_MT_STANDARD; ++id)
        labelWidth = std::max(labelWidth, pixutil::tableText(id).size());
    shSetColWidth(sheet, 0, int(labelWidth));
    // A new table has no data yet, so the blocks start directly at the first data row.
    WriteStatistics(m_firstRow);
    WriteJudgement(m_firstRow, -1);
    bshtMoveSheetWindow(sheet);
    shUpdateWindow(sheet, TRUE);
    if (HWND image = docGetActiveImage()) ::BringWindowToTop(image);
    appRedrawIfNecessary();
    return sheet;
}

BOOL CMeasTableBase::MatchesSheet(HWND sheet, BMPX_MEASURE_KIND kind) const
{
    using namespace result_table_sheet;
    if (m_columnCount == 0 || !bshtIsSheet(sheet)) return FALSE;
    // The value -1 stands for any kind, whether it comes from the caller or is the table's own
    // kind. The columns alone then decide.
    const BMPX_MEASURE_KIND any = BMPX_MEASURE_KIND(-1);
    if (kind != any && m_kind != any && tableKind(kind) != m_kind) return FALSE;
    for (int i = 0; i < m_columnCount; ++i) {
        char text[256];
        shGetStr(sheet, 0, m_firstColumn + i, text, sizeof text);
        if (!sameText(text, m_columns[i].unit)) return FALSE;
        shGetHeader(sheet, m_firstColumn + i, text, sizeof text);
        if (!sameText(text, pixutil::tableText(m_columns[i].title))) return FALSE;
    }
    return TRUE;
}

// Adopts an existing sheet by its columns, whatever its kind. On a mismatch m_sheet and *kind stay
// as they were.
BOOL CMeasTableBase::AttachSheet(HWND sheet, BMPX_MEASURE_KIND* kind)
{
    if (!MatchesSheet(sheet, BMPX_MEASURE_KIND(-1))) return FALSE;
    m_sheet = sheet;
    ReadJudgement();
    if (kind != nullptr) *kind = m_kind;
    return TRUE;
}

// The values must follow in the order of m_columns, one for each column and of that column's type,
// since nothing here can check them.
BOOL CMeasTableBase::AppendRow(int* row, DWORD colour, ...)
{
    va_list values;
    va_start(values, colour);
    const BOOL done = AppendRowV(row, colour, values);
    va_end(values);
    return done;
}

BOOL CMeasTableBase::AppendRowV(int* row, DWORD colour, va_list values)
{
    if (!MatchesSheet(m_sheet, m_kind)) return FALSE;
    shUpdateWindow(m_sheet, FALSE);
    // The new data take the row where the data ended. The blocks are cleared before it is filled,
    // and Refresh at the end writes them again below it.
    const int newRow = GetStatisticsRow();
    if (row != nullptr) *row = newRow;
    ClearBlocks();
    shSetStr(m_sheet, newRow, 0, pixutil::tableText(IDS_MT_BLANK).c_str());
    // Set before the cells are written and put back to 0 afterwards, so that the row's colour does
    // not carry over to the blocks Refresh writes.
    shSetCellAttr(m_sheet, SHATTR_COLOR, bshtMapOvlColor(colour));
    for (int i = 0; i < m_columnCount; ++i) {
        const int column = m_firstColumn + i;
        // Each case takes exactly one argument, even when it writes nothing; otherwise the
        // following columns would read the wrong values.
        switch (m_columns[i].type) {
        case BMPX_VALUE_INT:
            shSetInt(m_sheet, newRow, column, va_arg(values, int));
            break;
        case BMPX_VALUE_DOUBLE: {
            const double value = va_arg(values, double);
            // DBL_MAX marks a missing value and leaves the cell unwritten, as a null text does
            // below.
            if (value != DBL_MAX) shSetDbl(m_sheet, newRow, column, value);
            break;
        }
        case BMPX_VALUE_TEXT:
            if (const char* text = va_arg(values, const char*)) shSetStr(m_sheet, newRow, column, text);
            break;
        case BMPX_VALUE_LONG:
            shSetLong(m_sheet, newRow, column, va_arg(values, LONG));
            break;
        }
    }
    shSetCellAttr(m_sheet, SHATTR_COLOR, 0);
    shUpdateWindow(m_sheet, TRUE);
    return Refresh(BMPX_SHOW_KEEP);
}

BOOL CMeasTableBase::Refresh(DWORD flags)
{
    if (!MatchesSheet(m_sheet, m_kind)) return FALSE;
    ApplyFlags(flags);
    shUpdateWindow(m_sheet, FALSE);
    // Done even when both blocks are switched off, so that switching them off also removes them
    // from the sheet.
    ClearBlocks();
    const int statisticsRow = GetStatisticsRow();
    // The statistics are written as well when only the judgement is on.
    if (m_statistics || m_judgement) WriteStatistics(statisticsRow);
    if (m_judgement) WriteJudgement(statisticsRow, -1);
    shUpdateWindow(m_sheet, TRUE);
    const int lastData = statisticsRow - 1;
    // In a table without data lastData lies above m_firstRow, so the unit row is not selected.
    if (lastData >= m_firstRow && !pixutil::isBlankRow(m_sheet, lastData, m_firstColumn + m_columnCount - 1))
        bshtSelectSheetRow(m_sheet, DWORD(lastData));
    shSetColWidth(m_sheet, 0, m_statistics || m_judgement ? 0 : -1);
    return TRUE;
}

// Passing -1 removes just the last data row, any other value all rows after it. With m_firstRow 1
// and data in rows 1 to 4, -1 empties from row 4 and 2 from row 3.
BOOL CMeasTableBase::DeleteRowsAfter(int row)
{
    if (!MatchesSheet(m_sheet, m_kind)) return FALSE;
    const int statisticsRow = GetStatisticsRow();
    int first = 0;
    if (row == -1) {
        if (statisticsRow <= m_firstRow) return FALSE;
        first = statisticsRow - 1;
    } else {
        // The lower bound keeps the rows above m_firstRow, where the units stand.
        first = std::max(row + 1, m_firstRow);
    }
    shUpdateWindow(m_sheet, FALSE);
    // Runs past the data into the blocks below, which Refresh then writes again at their new
    // place.
    for (int r = first; r <= statisticsRow + 11; ++r) pixutil::emptyRow(m_sheet, r, m_firstColumn + m_columnCount - 1);
    shUpdateWindow(m_sheet, TRUE);
    return Refresh(BMPX_SHOW_KEEP);
}

void CMeasTableBase::SelectColumn(int index)
{
    if (!bshtIsSheet(m_sheet)) return;
    const int selected = m_firstColumn + index, last = m_firstColumn + m_columnCount - 1;
    shSetSelection(m_sheet, SHSEL_COLUMN, selected);
    int top = 0, left = 0;
    shGetTopLeftCell(m_sheet, &top, &left);
    // Only the top row read above is kept. The left column is tried from 0 upwards until the
    // selected column is visible.
    for (left = 0; left <= last; ++left) {
        shSetTopLeftCell(m_sheet, top, left);
        if (shCellVisible(m_sheet, top, selected, TRUE)) break;
    }
}

BOOL CMeasTableBase::SelectLastRow()
{
    const int statisticsRow = GetStatisticsRow();
    // Also covers a missing sheet, for which GetStatisticsRow returns -1.
    if (statisticsRow <= m_firstRow) return FALSE;
    return bshtSelectSheetRow(m_sheet, DWORD(statisticsRow - 1));
}
