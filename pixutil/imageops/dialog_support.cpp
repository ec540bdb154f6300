// Placing the library's dialogs and repainting during long operations.
#include "dialog_support.h"

#include <zylutil/windows.h>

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
    MSG message;
    while (::PeekMessage(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE | PM_NOYIELD)) ::DispatchMessage(&message);
}
