#pragma once
// The palette grid control (window class "ZylPalCtl32"): up to 256 colour
// cells in rows and columns, of which one may be the current one. Beside
// the 16-colour control (zylutil/palette16.h), for whole colour tables.
#include <windows.h>

// Sets the cells: wParam the layout (low byte the columns, high byte the
// rows; 0x1010 is 16 x 16, at most 256 cells), lParam the colours, one
// COLORREF a cell. No selection afterwards. Answers TRUE, FALSE for a bad
// layout or no colours.
#define PALM_SETCOLORS 0x501
// Answers the current index, -1 when none is current.
#define PALM_GETCURSEL 0x502
// Makes wParam the current index (-1 or an index outside the cells: none);
// answers the former one. Sends no notification.
#define PALM_SETCURSEL 0x503
// Sets the colour (lParam) of the cell wParam; answers FALSE outside the cells.
#define PALM_SETCOLOR 0x504
// Answers the colour of the cell wParam, 0 outside the cells.
#define PALM_GETCOLOR 0x505

// Notifications to the parent (WM_COMMAND, the code in the high word): the
// user made another cell current (click or arrow keys); the user
// double-clicked a cell (which became current first).
#define PALN_SELCHANGE 1
#define PALN_DBLCLK 2

extern "C" {

// Registers the window class (once); dialogs that hold the control call it first.
BOOL utlRegisterPaletteGrid(void);

}  // extern "C"
