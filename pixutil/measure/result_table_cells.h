#pragma once
// Cell helpers of the result tables' sheets: texts of the library, the
// blank text, rows that are empty or blank, and labels in bold.
#include <windows.h>

#include <string>

namespace pixutil {

// The library text of `id` (a copy: bmpxLoadString's buffer is shared).
std::string tableText(UINT id);
// Whether the cell holds the single blank (as text, without case).
bool isBlankCell(HWND sheet, int row, int column);
// Whether every cell of the row in columns 0 to lastColumn is empty, or
// every one is the single blank.
bool isEmptyRow(HWND sheet, int row, int lastColumn);
bool isBlankRow(HWND sheet, int row, int lastColumn);
// Deletes the cells of the row in columns 0 to lastColumn.
void emptyRow(HWND sheet, int row, int lastColumn);
// Writes a text bold with the alignment (attributes 3 and 4, reset after).
void writeBoldText(HWND sheet, int row, int column, const std::string& text, UINT align);

}  // namespace pixutil
