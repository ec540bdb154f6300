#pragma once
// The sheet windows the measuring tools write their rows into: a block of
// columns with the values' names as headers, their units in row 0 and one
// measurement a row.
#include <windows.h>

// The sheet to write into: a selected column block whose units row matches
// (appended below its last row), or a new sheet placed under the spectrum
// window. Null texts among the units end the list; 0 when refused.
HWND vurOpenResultSheet(LONG* row, LONG* column, DWORD* newBlock, const char* unit1, const char* unit2 = nullptr,
                        const char* unit3 = nullptr, const char* unit4 = nullptr, const char* unit5 = nullptr,
                        const char* unit6 = nullptr);
void vurPlaceResultSheet(HWND sheet);
// Row < 0: column headers; else the cells of the row. Null texts are left alone.
void vurSheetWriteTexts(HWND sheet, LONG row, DWORD column, const char* const texts[6]);
// Cells of a row; a cell holding text keeps it where the new text is empty.
void vurSheetWriteUnits(HWND sheet, LONG row, DWORD column, const char* const texts[6]);
void vurSheetShowCell(HWND sheet, LONG row, DWORD column);
