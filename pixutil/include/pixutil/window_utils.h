#pragma once
// The viewport grid, the other top-level windows, and aligning controls and
// dialogs.
#include <windows.h>

extern "C" {

// Flags of bmpxDefineMonitorLayout.
#define BMPX_LAYOUT_RESET_ZOOM 1
#define BMPX_LAYOUT_REDRAW 2

// Makes the monitor's grid `columns` × `rows` and shows the columns × rows
// image buffers that follow (DWORD values), row by row from the top left;
// BMPX_LAYOUT_RESET_ZOOM makes each zoom automatic, BMPX_LAYOUT_REDRAW
// redraws every view afterwards. 1.
DWORD bmpxDefineMonitorLayout(DWORD flags, DWORD columns, DWORD rows, ...);
// The same with every zoom automatic, every view redrawn and the top-left
// view focused. The first argument is not used. 1.
DWORD bmpxDefineViewPort(DWORD reserved, DWORD columns, DWORD rows, ...);

// Puts the active window aside (the first argument is not used): an MDI
// child of the main frame is remembered, any other window is remembered and
// hidden, its owner activated, and the window active then is put aside in
// turn. Stops at the `keep` window, at no window and once five windows are
// remembered. 0 without a main frame and its MDI client, else 1.
DWORD bmpxHideOtherWindow(DWORD reserved, HWND keep);
// Brings back every window put aside, the last first: an MDI child is
// activated (and restored when `given` is minimised), any other window
// shown; each is repainted at once. 0 without a main frame and its MDI
// client, else 1.
DWORD bmpxShowOtherWindow(HWND given);

// Alignment flags. For controls, BMPX_ALIGN_SIZE comes first; of the others
// the first set in the order LEFT (top), RIGHT (bottom), CENTER, AFTER
// (right of or below the reference, `gap` apart), BEFORE (left of it;
// horizontal only) decides.
#define BMPX_ALIGN_LEFT 1
#define BMPX_ALIGN_TOP 1
#define BMPX_ALIGN_CENTER 2
#define BMPX_ALIGN_RIGHT 4
#define BMPX_ALIGN_BOTTOM 4
#define BMPX_ALIGN_SIZE 8
#define BMPX_ALIGN_AFTER 16
#define BMPX_ALIGN_BEFORE 32

// Moves `control` of `dialog` horizontally against `reference`, keeping
// its top and height (and its width, but for BMPX_ALIGN_SIZE). 1.
DWORD bmpxHorzAlignControls(HWND dialog, HWND control, HWND reference, DWORD flags, int gap);
// The same vertically, keeping the control's left edge and width. 1.
DWORD bmpxVertAlignControls(HWND dialog, HWND control, HWND reference, DWORD flags, int gap);
// Moves `window`, keeping its size, on the screen: BMPX_ALIGN_LEFT puts its
// top-left corner on the reference's, BMPX_ALIGN_RIGHT its bottom-right
// corner on the reference's (after the first, so it wins). 0 when either
// window is null, else 1.
DWORD bmpxAlignDialogs(HWND reference, HWND window, DWORD flags);

}  // extern "C"
