// Cell helpers of the result tables' sheets.
#include <pixutil/frame.h>
#include <zylsheet/zylsheet.h>

#include <strings.h>

#include "result_table_cells.h"
#include "result_table_ids.h"

namespace pixutil {

std::string tableText(UINT id) { return bmpxLoadString(id); }

// The type is tested first, so a number or an empty cell is never taken for the blank text.
bool isBlankCell(HWND sheet, int row, int column)
{
    char text[8];
    return shGetCellType(sheet, row, column) == SHCELL_TEXT && shGetStr(sheet, row, column, text, sizeof text) &&
           strcasecmp(text, tableText(IDS_MT_BLANK).c_str()) == 0;
}

bool isEmptyRow(HWND sheet, int row, int lastColumn)
{
    for (int column = 0; column <= lastColumn; ++column)
        if (shGetCellType(sheet, row, column) != SHCELL_EMPTY) return false;
    return true;
}

// An empty cell is not a blank one, so a row of untouched cells is empty but not blank.
// ClearBlocks relies on this difference.
bool isBlankRow(HWND sheet, int row, int lastColumn)
{
    for (int column = 0; column <= lastColumn; ++column)
        if (!isBlankCell(sheet, row, column)) return false;
    return true;
}

// The last column is included, as in the two row tests above.
void emptyRow(HWND sheet, int row, int lastColumn)
{
    for (int column = 0; column <= lastColumn; ++column) shDeleteCell(sheet, row, column);
}

void writeBoldText(HWND sheet, int row, int column, const std::string& text, UINT align)
{
    shSetCellAttr(sheet, SHATTR_ALIGN, align);
    shSetCellAttr(sheet, SHATTR_STYLE, SHSTYLE_BOLD);
    shSetStr(sheet, row, column, text.c_str());
    // Alignment and style go back to their defaults, or the cells written next would come out bold
    // and aligned like this label.
    shSetCellAttr(sheet, SHATTR_ALIGN, SHALIGN_GENERAL);
    shSetCellAttr(sheet, SHATTR_STYLE, 0);
}

}  // namespace pixutil
