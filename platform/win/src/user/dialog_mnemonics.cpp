// Mnemonics in dialogs: Alt+letter (or the letter alone where the focused
// control takes no characters) reaches the control whose text marks that
// letter with '&'. A static text or group box hands the focus on to the
// next control that takes it; a button is pressed; a check box or radio
// button is clicked. Typed again, the same letter goes on to the next
// control that marks it.
#include "user/dialog_internal.h"

#include <cctype>

namespace orv_user {

namespace {

// The letter a text marks with '&' ("&&" stands for '&'), or 0.
char mnemonicOf(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

// Controls that carry a label: static texts and buttons of every kind.
bool labelled(HWND control) {
    LRESULT code = SendMessage(control, WM_GETDLGCODE, 0, 0);
    if (code & DLGC_STATIC) return !(GetWindowLongPtr(control, GWL_STYLE) & SS_NOPREFIX);
    return (code & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON)) != 0;
}

bool usableControl(HWND control) { return IsWindowVisible(control) && IsWindowEnabled(control); }

void reach(HWND dialog, HWND control) {
    LRESULT code = SendMessage(control, WM_GETDLGCODE, 0, 0);
    if (code & DLGC_STATIC) {  // static texts and group boxes
        if (HWND next = GetNextDlgTabItem(dialog, control, FALSE)) SendMessage(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
        return;
    }
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
        SendMessage(control, BM_CLICK, 0, 0);
        return;
    }
    SetFocus(control);
    SendMessage(control, BM_CLICK, 0, 0);
}

}  // namespace

bool dialogMnemonic(HWND dialog, char letter) {
    Window* d = fromHandle(dialog);
    if (!d || !letter) return false;
    letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    std::vector<Window*> windows;
    collectControls(d, windows);
    std::vector<HWND> controls;
    for (Window* c : windows) controls.push_back(c->handle);
    size_t n = controls.size();
    // Start after the control with the focus (or its ancestor among the controls).
    size_t start = 0;
    for (size_t i = 0; i < n; ++i) {
        HWND focus = GetFocus();
        if (focus && (focus == controls[i] || IsChild(controls[i], focus))) start = i + 1;
    }
    for (size_t k = 0; k < n; ++k) {
        HWND control = controls[(start + k) % n];
        if (!IsWindow(control) || !usableControl(control) || !labelled(control)) continue;
        char text[256] = "";
        GetWindowText(control, text, sizeof text);
        if (mnemonicOf(text) != letter) continue;
        reach(dialog, control);
        return true;
    }
    return false;
}

}  // namespace orv_user
