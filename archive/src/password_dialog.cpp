// The password prompt (dialog 120). The typed text reaches the caller only
// on OK; the dialog's own copies are wiped.
#include <cstring>

#include "texts.h"
#include "util.h"

namespace arc_password_dialog {

// Takes the caller's buffer to the dialog procedure by way of the dialog's user data. It lives on
// AskPassword's stack, which is enough because DialogBoxParam returns only after the dialog has
// ended.
struct Prompt {
    char* password;
    int size;
};

INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        ::SetWindowLongPtr(dialog, GWLP_USERDATA, lParam);
        ::SendDlgItemMessage(dialog, 1000, EM_LIMITTEXT, 14, 0);
        ::SetFocus(::GetDlgItem(dialog, 1000));
        // FALSE keeps the focus just set; TRUE would let the system choose the control.
        return FALSE;
    }
    if (message == WM_COMMAND) {
        auto* prompt = reinterpret_cast<Prompt*>(::GetWindowLongPtr(dialog, GWLP_USERDATA));
        const int id = LOWORD(wParam);
        // The pointer is null until WM_INITDIALOG has stored it; Cancel does not need it.
        if (id == IDOK && prompt) {
            ::GetDlgItemText(dialog, 1000, prompt->password, prompt->size);
            ::SetDlgItemText(dialog, 1000, "");
            ::EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (id == IDCANCEL) {
            ::SetDlgItemText(dialog, 1000, "");
            ::EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
    }
    return FALSE;
}

}  // namespace arc_password_dialog

int CArcUtil::AskPassword(char* password, int size) const {
    if (!password || size <= 0) return IDCANCEL;
    std::memset(password, 0, static_cast<size_t>(size));
    arc_password_dialog::Prompt prompt{password, size};
    arc::ResourceScope resources;
    const INT_PTR result = ::DialogBoxParam(arc::resourceInstance(), MAKEINTRESOURCE(120), nullptr,
                                            &arc_password_dialog::procedure, reinterpret_cast<LPARAM>(&prompt));
    if (result == IDOK) return IDOK;
    // Reached on Cancel and also when the dialog could not be created (-1), so the caller gets an
    // empty buffer in both cases.
    std::memset(password, 0, static_cast<size_t>(size));
    return IDCANCEL;
}
