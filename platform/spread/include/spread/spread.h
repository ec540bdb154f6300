// The grid control: a window of text cells with a header row (column
// names), a header column (row numbers), locked cells, an active cell,
// row marks and hit testing. Rows and columns count from 1; the header
// row and header column are number 0. The control tells its parent about
// clicks and keys with the SPN_* messages (wParam: the control's id).
#pragma once

#include <windows.h>

#include <cstdint>

#define SPREAD_CLASS "OrvGrid"

// The header row's and the header column's number; "every" in the calls
// that take a cell or a range.
#define SPREAD_HEADER 0
#define SPREAD_ALL (-1)

// A data row was clicked; lParam points to a SPREAD_ROWCLICK.
#define SPN_ROWCLICK 0x509
// A cell (headers included) was clicked; lParam points to a SPREAD_CELL.
#define SPN_CELLCLICK 0x50A
// A key went down in the control, before the control moves for it; the
// virtual key is in the low word of lParam.
#define SPN_KEYDOWN 0x50B

struct SPREAD_CELL {
    int32_t column;
    int32_t row;
};

struct SPREAD_ROWCLICK {
    int32_t column;       // the clicked column (0: the header column)
    int32_t row;          // the clicked row
    int32_t previousRow;  // the active cell's row before the click
    int32_t newRow;       // the row that is now active (+12)
};

// Registers the window class; true when it is (or already was) registered.
BOOL spreadRegister();

void spreadSetRowCount(HWND grid, int rows);
int spreadGetRowCount(HWND grid);
void spreadSetColumnCount(HWND grid, int columns);
int spreadGetColumnCount(HWND grid);
// The number the header column shows beside row 1.
void spreadSetFirstRowNumber(HWND grid, int number);

// Cell text; row SPREAD_HEADER holds the column names. False for a cell
// outside the grid.
BOOL spreadSetText(HWND grid, int column, int row, LPCSTR text);
// Copies the text (cut to size - 1 characters) and returns its full length;
// -1 for a cell outside the grid.
int spreadGetText(HWND grid, int column, int row, LPSTR buffer, int size);
// Empties every data cell; names, sizes and counts stay.
void spreadClearData(HWND grid);

// A locked cell takes no typing. SPREAD_ALL for column and row locks all.
void spreadSetLock(HWND grid, int column, int row, BOOL locked);
BOOL spreadIsLocked(HWND grid, int column, int row);

// Settings kept for the caller under its own numbers.
void spreadSetBool(HWND grid, int option, BOOL on);
BOOL spreadGetBool(HWND grid, int option);
void spreadSetMode(HWND grid, int mode);
int spreadGetMode(HWND grid);
void spreadSetOption(HWND grid, int option, LONG value);
LONG spreadGetOption(HWND grid, int option);

// Fonts (the caller keeps them alive): (SPREAD_ALL, SPREAD_ALL) every cell,
// (SPREAD_ALL, SPREAD_HEADER) the header row, (SPREAD_HEADER, SPREAD_ALL)
// the header column. False for any other range.
BOOL spreadSetFont(HWND grid, int column, int row, HFONT font);
void spreadSetColors(HWND grid, COLORREF background, COLORREF text);

// Heights in pixels: SPREAD_HEADER the header row, SPREAD_ALL the data rows.
void spreadSetRowHeight(HWND grid, int row, int pixels);
int spreadGetRowHeight(HWND grid, int row);
// Widths in pixels: SPREAD_HEADER the header column, else a column from 1.
void spreadSetColumnWidth(HWND grid, int column, int pixels);
int spreadGetColumnWidth(HWND grid, int column);

// The active cell (0, 0 when the grid is empty); setting it does not scroll.
BOOL spreadSetActiveCell(HWND grid, int column, int row);
void spreadGetActiveCell(HWND grid, int* column, int* row);
// The first data row and column shown.
BOOL spreadSetTopLeft(HWND grid, int column, int row);
void spreadGetTopLeft(HWND grid, int* column, int* row);
// The last data row and column wholly shown (at least the top-left one).
void spreadGetBottomRight(HWND grid, int* column, int* row);

// Row marks: the rows the user selected.
void spreadClearRowMarks(HWND grid);
BOOL spreadSetRowMark(HWND grid, int row, BOOL marked);
BOOL spreadIsRowMarked(HWND grid, int row);
// Writes up to max marked rows, from the top, and returns how many are marked.
int spreadGetMarkedRows(HWND grid, int* rows, int max);

// The cell under a point of the client area (headers are 0); false when
// the point lies beyond the last row or column.
BOOL spreadCellFromPoint(HWND grid, int x, int y, int* column, int* row);
