#pragma once
// Spreadsheet table windows: document windows of the main frame (document
// type 2) that hold a grid of text and number cells under column headers,
// with row labels, one column, row or cell selection, drawn with GDI.
// Rows and columns count from 0; row 0 is commonly a units row.
#include <windows.h>

// Cell types of shGetCellType.
#define SHCELL_EMPTY 0
#define SHCELL_NUMBER 1
#define SHCELL_TEXT 3
// Selection kinds of shGetSelection and shSetSelection.
#define SHSEL_NONE 0
#define SHSEL_ROW 1
#define SHSEL_COLUMN 2
// Writing attributes of shSetCellAttr (the values apply to the cells
// written afterwards and stay with each cell, shGetCellAttr):
// 1 the text colour, an index 0 to 15 into the sixteen standard colours (0
//   black, 1 dark red, 2 dark green, 3 olive, 4 navy, 5 purple, 6 teal, 7
//   silver, 8 grey, 9 red, 10 green, 11 yellow, 12 blue, 13 magenta, 14
//   cyan, 15 white);
// 2 the style: 1 bold, 2 italic, 3 bold and italic;
// 3 the alignment: 1 left, 3 centred, 2 right; 0 the general alignment
//   (texts on the left, numbers on the right; readers that cannot tell the
//   kind take it as right);
// 4 filled: nonzero draws the cell on the ground of the headers;
// 5 the decimals of a written number; 6 is kept without effect on the look;
// 7 (read only) the text colour as an RGB value;
// 8 the marking (2: the cell is marked, drawn on a light red ground).
#define SHATTR_COLOR 1
#define SHATTR_STYLE 2
#define SHSTYLE_BOLD 1
#define SHSTYLE_ITALIC 2
#define SHATTR_ALIGN 3
#define SHALIGN_GENERAL 0
#define SHALIGN_LEFT 1
#define SHALIGN_RIGHT 2
#define SHALIGN_CENTRE 3
#define SHATTR_FILLED 4
#define SHATTR_DECIMALS 5
#define SHATTR_RGB 7
#define SHATTR_MARK 8
#define SHMARK_MARKED 2
// Properties of shGetProp beyond the numbered ones 0 to 7: 11 the font of
// the cells.
#define SHPROP_FONT 11

// The font record of property 11: the point size, then the face name from
// byte 8.
struct SHFONTRECORD {
    DWORD pointSize;
    DWORD reserved;
    char faceName[32];
};

extern "C" {

// A new empty table window in the application's main frame, titled
// `title` (a number of its own when null), shown and active. `flags` and
// `mode` are kept for the callers' sake. NULL without a main frame.
HWND shCreateWindow(LPCSTR title, DWORD flags, DWORD mode);
BOOL shDestroyWindow(HWND sheet);
// Numbered properties (0 to 7) kept with the table for its callers (0
// until set); the previous value, 0 for another number or window.
DWORD shSetProp(HWND sheet, UINT property, DWORD value);
// 0: writes follow (no repaint); 1: the window shows the current contents.
BOOL shUpdateWindow(HWND sheet, BOOL show);
BOOL shSetCellAttr(HWND sheet, UINT attribute, UINT value);
// The width of a column in characters (column -1: every column, and the
// default width of those not set). Characters -1 hide the column, which
// keeps its width for 0 to show it again; 0 on a shown column gives it the
// default width.
BOOL shSetColWidth(HWND sheet, int column, int characters);
// The label of data row 1 (row 0 has none).
BOOL shSetRowLabelStart(HWND sheet, int start);
// That label; 0 for no window.
int shGetRowLabelStart(HWND sheet);
// The width of a column in characters; 0 for a hidden column or no window.
int shGetColWidth(HWND sheet, int column);
// Copies a property into `value` of `size` bytes: a DWORD for the numbered
// properties 0 to 7, an SHFONTRECORD for SHPROP_FONT. FALSE for another
// property, no window or a place too small.
BOOL shGetProp(HWND sheet, UINT property, void* value, int size);
BOOL shSetHeader(HWND sheet, int column, LPCSTR text);
BOOL shSetStr(HWND sheet, int row, int column, LPCSTR text);
BOOL shSetDbl(HWND sheet, int row, int column, double value);
// A whole number: a number cell shown without decimals.
BOOL shSetInt(HWND sheet, int row, int column, int value);
BOOL shSetLong(HWND sheet, int row, int column, LONG value);
BOOL shSetBlank(HWND sheet, int row, int column);
BOOL shDeleteCell(HWND sheet, int row, int column);

// The table window that holds a selection (the most recently selected
// first); NULL when none does.
HWND shGetWinWithSelection(void);
// The selection's kind; for a column or row its number goes to *index.
UINT shGetSelection(HWND sheet, DWORD* index);
BOOL shSetSelection(HWND sheet, UINT kind, int index);
UINT shGetCellType(HWND sheet, int row, int column);
// The writing attribute (1 to 5, 7, 8) that the cell was written with; 0
// for an empty cell or another attribute.
UINT shGetCellAttr(HWND sheet, int row, int column, UINT attribute);
// Columns and rows in use (the highest used plus one; 0 when empty).
int shGetCols(HWND sheet);
int shGetRows(HWND sheet);
// The highest row of the column holding something; -1 when none.
int shGetMaxRowOfCol(HWND sheet, int column);
// Texts into the caller's buffer (cut to it); nonzero when the cell or
// header holds a text.
BOOL shGetHeader(HWND sheet, int column, LPSTR buffer, int size);
BOOL shGetStr(HWND sheet, int row, int column, LPSTR buffer, int size);
// A number cell's value (a text that reads as a number counts too).
BOOL shGetDbl(HWND sheet, int row, int column, double* value);

// Copies the table to the clipboard as text: the cells as shown, columns
// separated by tabs, rows ended by "\r\n", hidden columns left out. What 3:
// a line of column headers first, then every row; 2: the rows only. Other
// values and a flag word other than 0 are refused. FALSE when nothing was
// copied (also for a table without cells).
#define SHCOPY_CELLS 2
#define SHCOPY_ALL 3
BOOL shCopyClipboard(HWND sheet, UINT what, DWORD flags);

// Scrolling: nonzero when the cell is in view; the visible rows and
// columns; the top-left visible cell.
BOOL shCellVisible(HWND sheet, int row, int column, BOOL whole);
BOOL shGetVisibleCells(HWND sheet, DWORD* rows, DWORD* columns);
BOOL shGetTopLeftCell(HWND sheet, int* row, int* column);
BOOL shSetTopLeftCell(HWND sheet, int row, int column);

// Table files (".zfs"): UTF-8 text, tab-separated, one line of column
// headers, then one line per row; quoted cells ("...", quotes doubled) are
// texts, unquoted ones that read as decimal numbers are numbers. The file
// opens in a new table window titled with the file's name, shown and
// active or hidden; its first row is row 0 (row-label start 0). NULL when
// it cannot be read or is no table file, and why in `error`.
HWND shLoadFile(LPCSTR path, BOOL show, LPSTR error, int errorSize);
// The ".zfs" document type for the application's document manager, so that
// File > Open and the core's document loader open table files (once per
// application). The loader's flags are read at each load: bit 0 asks for a
// hidden window; the window made is left in *loadResult.
BOOL shAddDocumentType(const DWORD* loadFlags, UINT_PTR* loadResult);

}  // extern "C"
