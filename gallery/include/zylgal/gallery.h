#pragma once
// The image manager's entry points, which the host calls.
#include <windows.h>

extern "C" {

// Creates the manager bar (docked left in the main frame) with its tab
// container and pages for `bufferCount` - 1 image buffers and joins the
// host events; TRUE when the bar exists and every event was joined.
BOOL tbgInitGalleryDLL(int bufferCount, int reserved1, int reserved2);
// Leaves the host events and destroys the bar; the result of deleting the
// background brush.
BOOL tbgExitGalleryDLL(void);
// The bar's window (the tab container's parent); null without manager.
HWND tbgNewGalleryDoc(void);

// The bar's place as flags: 8 visible, 1 docked left, 2 docked right, 4
// floating; 0 without manager.
DWORD tbGetPos(int ignored);
// Moves or shows the bar by such flags; the previous flags.
DWORD tbSetPos(int ignored, DWORD flags);

}  // extern "C"
