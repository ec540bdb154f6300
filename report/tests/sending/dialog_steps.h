#pragma once
// What a user does in a dialog or page that is running: read a text, see
// whether a control is enabled, press a button, click a check box or a
// radio button of a group.
#include <win/user.h>

#include <string>

namespace reptest {

inline std::string textOf(HWND dialog, int id) {
    char text[MAX_PATH] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

inline bool enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)); }

inline void press(HWND dialog, int id) {
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
}

// A check box changes its state; a radio button of the group first..last
// becomes the checked one.
inline void click(HWND dialog, int id, int firstRadio = 0, int lastRadio = 0) {
    if (firstRadio) CheckRadioButton(dialog, firstRadio, lastRadio, id);
    else CheckDlgButton(dialog, id, IsDlgButtonChecked(dialog, id) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    press(dialog, id);
}

}  // namespace reptest
