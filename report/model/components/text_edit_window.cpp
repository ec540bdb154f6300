/*
 * Subclasses a standard edit control: Create makes the window, hangs a heap object on it as a
 * window property and then puts windowProc in place of the control's own procedure. For each later
 * message windowProc fetches the object, handles a few cases itself and passes the rest to the
 * saved procedure.
 */
#include "text_edit_window.h"

#include "report_accessors.h"
#include "report_controller.h"

namespace {

constexpr char kEditObjectProp[] = "ZylTextEdit";

}  // namespace

HWND CZylTextEdit::Create(CZylReportTextComponent* text, DWORD style, HWND parent) {
    HWND window = CreateWindowEx(0, "Edit", "", style, 0, 0, 0, 0, parent, reinterpret_cast<HMENU>(INT_PTR(kControlId)),
                                 nullptr, nullptr);
    if (!window) return nullptr;
    auto* edit = new CZylTextEdit(text, reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_WNDPROC)));
    // The property must be set before the procedure is swapped, because windowProc uses the object
    // without testing it for null.
    SetProp(window, kEditObjectProp, edit);
    SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CZylTextEdit::windowProc));
    return window;
}

LRESULT CALLBACK CZylTextEdit::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* edit = static_cast<CZylTextEdit*>(GetProp(window, kEditObjectProp));
    // Copied out first, because WM_NCDESTROY deletes the object and the base procedure must still
    // get that message.
    const WNDPROC base = edit->m_base;
    switch (message) {
        case WM_CHAR:
            if (wParam == VK_ESCAPE) {
                // Ending the editing destroys this window: nothing of it is
                // touched afterwards.
                if (CZylReportController* controller = repGetCurrentController(TRUE))
                    controller->EndTextEdit(0, 0, 0);
                return 0;
            }
            if (wParam == VK_TAB) return 0;
            break;
        case WM_SETCURSOR: SetCursor(LoadCursor(nullptr, IDC_IBEAM)); return TRUE;
        case WM_NCDESTROY:
            SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(base));
            RemoveProp(window, kEditObjectProp);
            delete edit;
            break;
        default: break;
    }
    return CallWindowProc(base, window, message, wParam, lParam);
}
