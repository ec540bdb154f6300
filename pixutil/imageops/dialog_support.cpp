// Placing the library's dialogs and repainting during long operations.
#include "dialog_support.h"

#include <kpx/overlays.h>
#include <zylutil/windows.h>

// `remembered` supplies only the corner; the size comes from the window's present rectangle, so a
// remembered (10, 20, 500, 400) moves a dialog of 300 by 200 to (10, 20) and leaves it 300 by 200.
// Null leaves the dialog where it is.
extern "C" void bmpxPlaceDialog(HWND dialog, const RECT* remembered) {
    if (!remembered) return;
    if (!remembered->left && !remembered->top && !remembered->right && !remembered->bottom) {
        dlgCenter(dialog, nullptr, 0);
        return;
    }
    RECT now{};
    ::GetWindowRect(dialog, &now);
    ::MoveWindow(dialog, remembered->left, remembered->top, now.right - now.left, now.bottom - now.top, TRUE);
}

extern "C" void bmpxPumpPaintMessages(void) {
    // PM_REMOVE does not take WM_PAINT off the queue; the loop ends when the dispatched windows
    // have validated their areas.
    MSG message;
    while (::PeekMessage(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE | PM_NOYIELD)) ::DispatchMessage(&message);
}

namespace pixutil {

constexpr int kPreviewFramePlane = 15;
constexpr DWORD kPreviewFrameColour = 0x80000009;  // the overlay table's red

bool showPreviewFrame(WORD display, const RECT* frame) {
    HOVRDC context = ovrGetDC(display, kPreviewFramePlane, KPX_OVERLAY_ERASE);
    if (context == nullptr) return false;
    if (frame != nullptr) {
        ovrSetColor(context, kPreviewFrameColour);
        ovrRectangle(context, frame->left, frame->top, frame->right - frame->left, frame->bottom - frame->top);
    }
    // Also runs without a frame, so that the erased plane is drawn too.
    ovrDrawView(context, 0, 1);
    ovrReleaseDC(context);
    return true;
}

}  // namespace pixutil
