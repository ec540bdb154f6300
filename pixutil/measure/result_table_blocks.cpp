// The blocks below a result table's data: statistics per column, the
// judgement settings per column, and the verdict of every row with its
// marked cells.
#include <zylmath/moments.h>
#include <pixutil/result_sheets.h>
#include <zylsheet/zylsheet.h>

#include <strings.h>

#include "result_table.h"
#include "result_table_cells.h"
#include "result_table_ids.h"

namespace result_table_blocks {

constexpr UINT kLabelStyle = SHALIGN_LEFT;  // alignment of labels and mode texts
constexpr double kTolerance = 1e-7;  // widens both limits
// Rows of the blocks, counted from the statistics row S.
constexpr int kCount = 1, kMean = 2, kMinimum = 3, kMaximum = 4, kRange = 5, kStdDev = 6, kThreeStdDev = 7,
              kMode = 8, kUpper = 9, kStandard = 10, kLower = 11;

// The index of a label is its row offset from S, so the order must follow kCount to kThreeStdDev.
// The blank at offset 0 labels the row that separates data and blocks.
constexpr UINT kStatisticsLabels[] = {IDS_MT_BLANK, IDS_MT_COUNT,   IDS_MT_MEAN,    IDS_MT_MINIMUM,
                                      IDS_MT_MAXIMUM, IDS_MT_RANGE, IDS_MT_STD_DEV, IDS_MT_3_STD_DEV};
// These follow the same scheme from kMode on: result 8, upper limit 9, standard 10, lower limit
// 11.
constexpr UINT kJudgementLabels[] = {IDS_MT_RESULT, IDS_MT_UPPER_LIMIT, IDS_MT_STANDARD, IDS_MT_LOWER_LIMIT};

// ReadJudgement turns these texts back into modes, so both must use the same text ids. A mode that
// is neither sigma nor absolute is shown as off.
UINT modeText(DWORD mode)
{
    return mode == BMPX_JUDGE_SIGMA ? IDS_MT_SIGMA : mode == BMPX_JUDGE_ABSOLUTE ? IDS_MT_ABSOLUTE : IDS_MT_OFF;
}

// Lets JudgeRows go on when a column has no statistics: WriteStatistics writes no mean or
// deviation for a column without values.
double numberOr0(HWND sheet, int row, int column)
{
    double value = 0;
    return shGetDbl(sheet, row, column, &value) ? value : 0.0;
}

// Writes the value again with the marking of its verdict (0 valid, 2
// invalid), keeping its colour; cells without a number stay as they are.
void markCell(HWND sheet, int row, int column, bool valid)
{
    const UINT mark = valid ? 0 : SHMARK_MARKED;
    double value = 0;
    // A cell that already has the right mark is not written again, so judging the table a second
    // time touches only cells whose verdict changed.
    if (shGetCellAttr(sheet, row, column, SHATTR_MARK) == mark || !shGetDbl(sheet, row, column, &value)) return;
    // The attributes are set before the value is written and put back to 0 afterwards, so that
    // they do not carry over to cells written later.
    shSetCellAttr(sheet, SHATTR_COLOR, shGetCellAttr(sheet, row, column, SHATTR_COLOR));
    shSetCellAttr(sheet, SHATTR_MARK, mark);
    shSetDbl(sheet, row, column, value);
    shSetCellAttr(sheet, SHATTR_COLOR, 0);
    shSetCellAttr(sheet, SHATTR_MARK, 0);
}

}  // namespace result_table_blocks

// Finds the end of the data by content: the first row whose cells are all the single blank is the
// statistics row. Everything from there down is emptied, while the data rows above stay. Without
// such a row the search ends at the row count and nothing is deleted.
void CMeasTableBase::ClearBlocks() const
{
    const int last = m_firstColumn + m_columnCount - 1, rows = shGetRows(m_sheet);
    int first = m_firstRow;
    while (first < rows && !pixutil::isBlankRow(m_sheet, first, last)) ++first;
    for (int row = first; row < rows; ++row)
        if (!pixutil::isEmptyRow(m_sheet, row, last)) pixutil::emptyRow(m_sheet, row, last);
}

// Data rows run from m_firstRow up to, but not including, the statistics row. The figures are
// taken from the numbers in the sheet, not from stored measurements, so they follow whatever the
// cells hold now.
void CMeasTableBase::WriteStatistics(int statisticsRow) const
{
    using namespace result_table_blocks;
    const std::string blank = pixutil::tableText(IDS_MT_BLANK);
    for (int i = 0; i < int(std::size(kStatisticsLabels)); ++i)
        pixutil::writeBoldText(m_sheet, statisticsRow + i, 0, pixutil::tableText(kStatisticsLabels[i]), kLabelStyle);
    for (int i = 0; i < m_columnCount; ++i) {
        const int column = m_firstColumn + i;
        // Text columns get this blank as well, because ClearBlocks recognises the row only if it
        // is blank right across.
        shSetStr(m_sheet, statisticsRow, column, blank.c_str());
        if (m_columns[i].type == BMPX_VALUE_TEXT) continue;
        CMatMomentEvaluator moments;
        for (int row = m_firstRow; row < statisticsRow; ++row) {
            double value = 0;
            // Cells without a number are left out of the count and do not enter as 0.
            if (shGetDbl(m_sheet, row, column, &value)) moments.AddValue(value);
        }
        // The count is written even when it is 0; the other figures have no meaning without values
        // and are skipped.
        shSetLong(m_sheet, statisticsRow + kCount, column, LONG(moments.GetCount()));
        if (moments.GetCount() == 0) continue;
        const double sd = moments.GetStdDev();
        // For the values 1.5, 2 and 4 the rows get mean 2.5, minimum 1.5, maximum 4 and range 2.5.
        const std::pair<int, double> rows[] = {{kMean, moments.GetMean()},
                                               {kMinimum, moments.GetMin()},
                                               {kMaximum, moments.GetMax()},
                                               {kRange, moments.GetMax() - moments.GetMin()},
                                               {kStdDev, sd},
                                               {kThreeStdDev, 3 * sd}};
        for (const auto& [offset, value] : rows) shSetDbl(m_sheet, statisticsRow + offset, column, value);
    }
}

// The column is an index into the records, not a sheet column, and -1 stands for all of them. In
// sigma mode the mean and deviation must already be in the sheet, so WriteStatistics has to run
// before this.
void CMeasTableBase::WriteJudgement(int statisticsRow, int column)
{
    using namespace result_table_blocks;
    if (!bshtIsSheet(m_sheet)) return;
    for (int i = 0; i < int(std::size(kJudgementLabels)); ++i)
        pixutil::writeBoldText(m_sheet, statisticsRow + kMode + i, 0, pixutil::tableText(kJudgementLabels[i]),
                               kLabelStyle);
    for (int i = 0; i < m_columnCount; ++i) {
        if (column != -1 && column != i) continue;
        const int at = m_firstColumn + i;
        const tagBMPX_SHEETCOLUMN& c = m_columns[i];
        if (c.type == BMPX_VALUE_TEXT) {
            shSetStr(m_sheet, statisticsRow + kMode, at, pixutil::tableText(IDS_MT_BLANK).c_str());
            continue;
        }
        pixutil::writeBoldText(m_sheet, statisticsRow + kMode, at, pixutil::tableText(modeText(GetJudgeMode(i))),
                               kLabelStyle);
        shSetDbl(m_sheet, statisticsRow + kUpper, at, c.upper);
        shSetDbl(m_sheet, statisticsRow + kStandard, at, c.standard);
        shSetDbl(m_sheet, statisticsRow + kLower, at, c.lower);
    }
    // All rows are judged again even when one column changed, because a row's verdict combines all
    // its judged columns.
    JudgeRows(statisticsRow);
}

// Carries the settings from the records to the sheet, the opposite way to ReadJudgement. The two
// shUpdateWindow calls enclose the cell writes and must stay paired.
void CMeasTableBase::RewriteJudgement(int column)
{
    if (!bshtIsSheet(m_sheet)) return;
    shUpdateWindow(m_sheet, FALSE);
    WriteJudgement(GetStatisticsRow(), column);
    shUpdateWindow(m_sheet, TRUE);
}

void CMeasTableBase::JudgeRows(int statisticsRow) const
{
    using namespace result_table_blocks;
    // Tells "nothing was judged" from "all was valid": with every measured column off, the verdict
    // is the blank text.
    bool anyJudged = false;
    for (int i = 0; i < m_columnCount; ++i)
        anyJudged = anyJudged || (m_columns[i].type != BMPX_VALUE_TEXT && GetJudgeMode(i) != BMPX_JUDGE_OFF);
    for (int row = m_firstRow; row < statisticsRow; ++row) {
        bool rowValid = true;
        for (int i = 0; i < m_columnCount; ++i) {
            const tagBMPX_SHEETCOLUMN& c = m_columns[i];
            const int at = m_firstColumn + i;
            if (c.type == BMPX_VALUE_TEXT) continue;
            const DWORD mode = GetJudgeMode(i);
            if (mode == BMPX_JUDGE_OFF) {
                // Takes away marks left from a time when the column was judged; the row's verdict
                // is not affected.
                markCell(m_sheet, row, at, true);
                continue;
            }
            // Absolute limits are distances from the standard: standard 10, lower 0.2 and upper
            // 0.3 accept 9.8 to 10.3.
            double lower = c.standard - c.lower, upper = c.standard + c.upper;
            if (mode == BMPX_JUDGE_SIGMA) {
                const double mean = numberOr0(m_sheet, statisticsRow + kMean, at);
                const double sd = numberOr0(m_sheet, statisticsRow + kStdDev, at);
                // In sigma mode the limits are factors of the deviation around the mean, and the
                // standard value plays no part. Mean 20, deviation 0.1 and factors of 3 accept
                // 19.7 to 20.3.
                lower = mean - sd * c.lower;
                upper = mean + sd * c.upper;
            }
            double value = 0;
            // An empty cell (a value that could not be had) takes no part
            // in the row's verdict.
            if (!shGetDbl(m_sheet, row, at, &value)) continue;
            // The small margin keeps a value that lies exactly on a limit from failing through
            // rounding in the limit's calculation.
            const bool valid = lower - kTolerance <= value && value <= upper + kTolerance;
            markCell(m_sheet, row, at, valid);
            // One invalid cell decides the row, but the loop goes on so that the remaining cells
            // get their marks too.
            rowValid = rowValid && valid;
        }
        const UINT verdict = !anyJudged ? IDS_MT_BLANK : rowValid ? IDS_MT_VALID : IDS_MT_INVALID;
        shSetStr(m_sheet, row, 0, pixutil::tableText(verdict).c_str());
    }
}

// Takes settings edited in the sheet back into the records. It neither judges the rows nor writes
// to the sheet.
void CMeasTableBase::ReadJudgement()
{
    using namespace result_table_blocks;
    const int statisticsRow = GetStatisticsRow();
    for (int i = 0; i < m_columnCount; ++i) {
        tagBMPX_SHEETCOLUMN& c = m_columns[i];
        if (c.type == BMPX_VALUE_TEXT) continue;
        const int at = m_firstColumn + i;
        char mode[64] = "";
        double upper = 0, standard = 0, lower = 0;
        // All four are read: the numbers are kept whatever the mode text.
        const bool readAll = shGetStr(m_sheet, statisticsRow + kMode, at, mode, sizeof mode) &
                             shGetDbl(m_sheet, statisticsRow + kUpper, at, &upper) &
                             shGetDbl(m_sheet, statisticsRow + kStandard, at, &standard) &
                             shGetDbl(m_sheet, statisticsRow + kLower, at, &lower);
        // The mode changes only if all four cells could be read; otherwise the record keeps its
        // earlier mode.
        if (readAll) {
            // The texts are compared without case against the library's own, and any other text
            // switches the column's judgement off.
            const DWORD judged = strcasecmp(mode, pixutil::tableText(IDS_MT_SIGMA).c_str()) == 0 ? BMPX_JUDGE_SIGMA
                                 : strcasecmp(mode, pixutil::tableText(IDS_MT_ABSOLUTE).c_str()) == 0
                                     ? BMPX_JUDGE_ABSOLUTE
                                     : BMPX_JUDGE_OFF;
            SetJudgeMode(i, judged);
        }
        c.upper = upper;
        c.standard = standard;
        c.lower = lower;
    }
}
