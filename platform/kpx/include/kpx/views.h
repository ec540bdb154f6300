#pragma once
// KPX views: the engine's views of image buffers on its monitor.
//
// The monitor is a grid of views, numbered from 1 in reading order (the
// view id is the viewport index of the viewport library). While the
// viewport library's window exists (it says so with dspNotifyMVP code 3)
// the views are its viewports; until then the engine shows them in a
// window of its own, made when a view is first needed ("Images", a grid of
// view windows). View 0 means the focused view, except where said.
//
// Each view shows one image buffer at a zoom: automatic (view property 3,
// the largest zoom at which the whole image fits, at most 1.0) or fixed.
// Zooms up to 1.0 render the display bitmap at that scale; larger zooms
// keep a 1:1 bitmap and stretch it when painting. The scroll point is the
// image pixel at the view's top-left corner. Overlays (kpx/overlays.h) and
// the mouse tools' figures (kpx/mouse.h) are drawn over the image.
//
// View properties: 1 the view follows zoom and scroll of other views that
// have it (0 at start), 3 automatic zoom (1), 4 the display bitmap is
// present (1; 0 while the viewport library has released it), 7 the user
// may not zoom or scroll the view (0). Any other number keeps a value for
// the caller (0 at start).
//
// Invalidation flags say what changed; viewUpdate and dspUpdateIdle then
// bring the view up to date (render, paint).
#include "kpx/types.h"

extern "C" {

enum : UINT {
    KPX_INVALIDATE_IMAGE = 0x01,     // pixels: rendered anew
    KPX_INVALIDATE_OVERLAY = 0x02,   // overlays: painted anew
    KPX_INVALIDATE_POSITION = 0x04,  // scroll point: painted anew
    KPX_INVALIDATE_TABLE = 0x08,     // lookup table or display map: rendered anew
    KPX_INVALIDATE_ZOOM = 0x20,      // size or window: automatic zoom computed anew, rendered anew
    KPX_INVALIDATE_ALL = 0x2F,       // any other bit counts as KPX_INVALIDATE_IMAGE
};

enum : int {
    KPX_VIEW_SYNCHRONISED = 1,
    KPX_VIEW_AUTOMATIC_ZOOM = 3,
    KPX_VIEW_BITMAP_PRESENT = 4,
    KPX_VIEW_LOCKED = 7,
};

// The focused view; 0 without a view.
int viewGetFocus(void);
// Moves the focus to a view. FALSE for a view that does not exist.
BOOL viewSetFocus(int view);
// Writes the macro line "viewSetFocus(%d);" for the view to the macro
// recorder. FALSE when the view does not exist or no recorder is open.
BOOL viewRecFocus(int view);
// TRUE for the id of an existing view (1 to the number of views).
BOOL viewIsValid(int view);

// The image buffer of a view; 0xFFFF for a view that does not exist.
WORD viewGetImage(int view);
// Shows a buffer (0 to 254, with or without an image) in a view and brings
// the view up to date. Makes the engine's own monitor window when no view
// exists yet (view 0 or 1 then). FALSE for a bad view or buffer number.
BOOL viewSetImage(int view, WORD buffer);
// The same when the buffer is not the view's already (TRUE then too).
BOOL vpSetImage(int view, WORD buffer);
// Writes "viewSetImage(%d,%d);" for the view and buffer to the macro
// recorder. FALSE when the view does not exist or no recorder is open.
BOOL recViewSetImage(int view, WORD buffer);

// The view's zoom (display pixels per image pixel, the automatic one
// included); 0.0 for a view that does not exist.
double viewGetZoom(int view);
// Sets the zoom: 0.0 makes it automatic, any other value is rounded
// (viewRoundZoom(zoom, 3, 0)), limited to 0.01 to 64.0 and fixed. The view
// is brought up to date; views that follow it take the same zoom. FALSE for
// a view that does not exist or a negative or not finite zoom. `zoomY` is
// accepted for the callers' sake (both axes take `zoom`).
BOOL viewSetZoom(int view, double zoom, double zoomY = 0.0);
// A zoom rounded to `digits` decimals (0 to 6; other values count as 3),
// halves away from zero. `mode` is accepted for the callers' sake.
double viewRoundZoom(double zoom, int digits, int mode);
// The largest zoom at which the view's whole image fits its window, rounded
// down to 3 decimals, within 0.01 and 1.0; 1.0 for an empty view, 0.0 for
// a view that does not exist.
double viewGetAdjustZoom(int view);

// The scroll point: x | y << 16; 0 for a view that does not exist.
DWORD viewGetScroll(int view);
// Sets the scroll point (limited to the image); views that follow the view
// scroll with it. FALSE for a view that does not exist. `flags` is
// accepted for the callers' sake.
BOOL viewSetScroll(int view, int x, int y, int flags);

// A view property; 0 for a view that does not exist. `reserved` is
// accepted for the callers' sake.
LONG viewGetProp(int view, int property, int reserved);
// Sets a view property; the previous value (0 for a view that does not
// exist). Property 3 set makes the zoom automatic; cleared, the current
// zoom becomes the fixed one. Property 4 set renders the view anew.
LONG viewSetProp(int view, int property, LONG value);

// What a view draws: bit 0 its image, bit 1 the overlays (47 at start).
// View -1 sets every view and answers the first view's previous mode; the
// previous mode, 0 for a view that does not exist.
int viewSetMode(int view, int mode);

// Marks views as changed (view 0: every view) with KPX_INVALIDATE_* flags.
// FALSE for a view that does not exist. `reserved` is accepted for the
// callers' sake.
BOOL viewInvalidate(int view, UINT flags, int reserved);
// Brings changed views up to date at once (view 0: every view). FALSE for a
// view that does not exist or when a display bitmap could not be made.
BOOL viewUpdate(int view);
// Invalidates (KPX_INVALIDATE_ALL) and updates every view.
BOOL viewRedrawAll(void);
// Shows a buffer's overlay in a view at once (view 0: every view of the
// buffer). `overlay` is an overlay drawing context (kpx/overlays.h); the
// two further values are accepted for the callers' sake.
BOOL viewDrawOverlay(int view, void* overlay, int reserved1, int reserved2);

// Marks every view of a buffer as changed (buffer 0: every view).
BOOL bmpInvalidateView(WORD buffer, UINT flags, int reserved);
// Brings every changed view of a buffer up to date (buffer 0: every view).
BOOL bmpUpdateView(WORD buffer = 0);

// Makes the monitor a single view showing the view's image at its zoom
// (monRestore brings the grid back). FALSE for a view that does not exist.
BOOL viewMaximize(int view);
// The monitor of a view (1); 0 for a view that does not exist.
int viewGetMonitor(int view);
// The next view after `current` (wrapping round, never `start` again)
// whose buffer holds an image; 0 when there is none.
int viewGetNextImageViewport(int start, int current);
// View id and viewport index are the same number: each answers its
// argument when such a view exists, else 0.
int viewGetIDFromMvpID(int index);
int viewGetMvpIDFromID(int view);

// The drop menu of a viewport window: a pop-up menu at the screen point
// whose commands 40001 ("Copy Image Here"), 40002 ("Show Image Here") and
// 40003 ("Show Images From Here") come to the window as WM_COMMAND. FALSE
// for a window that does not exist or when nothing was chosen.
BOOL kpxTrackDropMenu(HWND window, POINT point);
// The navigator window: the engine opens none, so always NULL.
HWND navGetNavigatorWindow(void);

}  // extern "C"
