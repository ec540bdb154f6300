// The "Define Zoom" dialog: whether frames are resized, the length of their
// longer side and the interpolation.
#include "mfh_writer.h"

DWORD RunZoomDialog(HWND, DWORD* enabled, DWORD* size, DWORD* interpolation) {
    if (!enabled || !size || !interpolation) return 0;
    return IDCANCEL;
}
