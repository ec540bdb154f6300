// The drag-and-drop control of the main frame: files dropped from other
// programs go to the frame, which opens them as documents. The utility
// library's own drag service between windows is not built yet.
#include "zylutil/dragdrop.h"
#include "zylutil/drag_service.h"

namespace {

HWND g_registered = nullptr;

}  // namespace

BOOL ddControl(int code, HWND window) {
    switch (code) {
        case 0:
            if (!IsWindow(window)) return FALSE;
            if (g_registered != window && IsWindow(g_registered)) DragAcceptFiles(g_registered, FALSE);
            DragAcceptFiles(window, TRUE);
            g_registered = window;
            return TRUE;
        case 1:
            if (IsWindow(g_registered)) DragAcceptFiles(g_registered, FALSE);
            g_registered = nullptr;
            return TRUE;
        default: return FALSE;
    }
}

BOOL dragIsGoingOn(void) { return dragGetSource() != nullptr; }
