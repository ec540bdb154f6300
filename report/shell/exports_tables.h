#pragma once
// The table exports of the report module: other modules, macros and
// scripts set the text of one cell of a named table, or fill a named table
// from a spreadsheet document, given by its whole title or its file path
// (a file that is not open is opened for the time of the call). TRUE and
// FALSE are 1 and 0.
#include <windows.h>

extern "C" {

// TRUE when a table of that name on a page itself (not inside a group) has
// a cell at (row, column) that took the text: the cell carrying that table
// row and sheet column, else the cell at that place counted by position
// (a cell not right of the one before starts a new row; the first cell of
// a row is column 0). FALSE otherwise.
BOOL WINAPI repSetSheetCell(LPCSTR componentName, LONG row, LONG column, LPCSTR text);
// TRUE when a table of that name exists and the spreadsheet was found or
// opened; the table then shows the sheet's visible cells.
BOOL WINAPI repInsertTableFromSheet(LPCSTR componentName, LPCSTR sheet);
// As repInsertTableFromSheet, the table showing the area from the first to
// the last column and row, both ends included (at most 50 rows of 20
// columns from the first ones on).
BOOL WINAPI repInsertTableFromSheetArea(LPCSTR componentName, LPCSTR sheet, LONG firstColumn, LONG firstRow,
                                        LONG lastColumn, LONG lastRow);

}  // extern "C"
