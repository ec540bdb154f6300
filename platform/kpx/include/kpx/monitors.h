#pragma once
// KPX monitors: the grid of views (kpx/views.h) the engine shows images on.
//
// The engine has one monitor, number 1 (monitor 0 means the focused one,
// which is monitor 1). Its grid has 1 to 5 columns and 1 to 9 rows; views
// are numbered in reading order. Until a monitor window exists (the engine's
// own or the viewport library's) the grid is empty: queries answer 0 and
// the setters below make the engine's own window.
//
// A view is selected when its buffer is selected in the image manager (the
// buffer's integer property "State.Selected" is not 0).
//
// Monitor properties: 3 a view without an image is hatched (0: white),
// 9 the hatch takes the colours 10 (the hatch, 0xC0C0C0 at start) and 11
// (the background, 0xFFFFFF at start), 15 the image manager keeps its
// selection while the grid is one view. All other numbers keep a value for
// the caller; every property is 0 at start unless said.
#include "kpx/types.h"

#include <win/kernel.h>

extern "C" {

inline constexpr LPCSTR KPX_PROPERTY_SELECTED = "State.Selected";

// The number of monitors (1).
int monGetCount(void);
// The focused monitor (1).
int monGetFocus(void);
// Focuses a monitor; FALSE for any but 0 and 1.
BOOL monSetFocus(int monitor);

// The number of views; the columns and rows go to the outputs (either may
// be null). 0 for a monitor that does not exist or has no window yet.
int monGetGrid(int monitor, int* columns, int* rows);
// Lays the views out in a grid of `columns` × `rows` (1 to 5, 1 to 9):
// views kept keep their image, zoom and properties; a new view n shows
// buffer n. FALSE for another monitor or size.
BOOL monSetGrid(int monitor, int columns, int rows);
// The number of views (0 without a window).
int monGetViewCount(int monitor);
// The view at a column and row (from 1); 0 outside the grid.
int monGetViewPort(int monitor, int column, int row);

// A monitor property; 0 for a monitor that does not exist.
LONG monGetProp(int monitor, int property, int reserved);
// Sets a monitor property and repaints the views; the previous value.
LONG monSetProp(int monitor, int property, LONG value);

// The buffers of the views in order, at most `count` of them; the number
// written (the number of views when `list` is null).
int monGetImageList(int monitor, WORD* list, int count);
// Shows buffers in the views from `view` on (0: from the first view): the
// `count` buffers of `list`, or, without a list, the buffers `count`,
// `count` + 1, ... (as many as there are views from `view` on, up to 254).
// FALSE for a view that does not exist or a bad buffer number.
BOOL monSetImageList(int view, int count, const WORD* list);

struct KPXVIEWINFO {
    int view;
    WORD buffer;
    DWORD flags;  // bit 0: selected, bit 1: focused
};
// The view with index `index` (from 0) into `info`; FALSE past the last
// view or for a null `info`.
BOOL monEnumViews(int monitor, int index, KPXVIEWINFO* info);
// The number of selected views.
int monGetSelCount(int monitor);
// Shows the selected buffers (in number order) in the views from `view`
// on (0: the focused view). FALSE when no buffer is selected or the view
// does not exist. `flags` is accepted for the callers' sake.
BOOL monLinkSelectionToViewport(int monitor, int view, int flags);
// Copies the images of the selected buffers (in number order) into the
// buffers of the views from `view` on (0: the focused view), a view's own
// buffer left as it is. FALSE as above, or when a copy fails.
BOOL monCopySelectionFBToViewportFB(int monitor, int view, int flags);

// Brings back the grid that viewMaximize replaced (images and focus too).
// FALSE when there is none.
BOOL monRestore(int monitor);

// The layout of the monitor as a block of global memory (the caller frees
// it with GlobalFree): `parts` bit 0 the grid with the views' buffers, 1
// zooms and scroll points, 2 the focus, 3 the view properties and modes,
// 4 the monitor properties (31: all). Null for another monitor or without a
// window.
HGLOBAL monGetConfig(int monitor, int parts);
// Applies such a block (the parts it holds that `parts` names). FALSE for
// another monitor or a block that is not one.
BOOL monSetConfig(int monitor, HGLOBAL config, int parts);

}  // extern "C"
