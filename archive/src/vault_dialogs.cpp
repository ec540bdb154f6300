/*
 * Runs two modal dialogs that gather what a check-in needs: a choice of files with a comment, or a
 * comment alone. Each DoModal passes its own object as the creation parameter; the dialog
 * procedure keeps that pointer in the window's user data and finds it there on later messages. The
 * object is both input and output, since its files fill the list and the results are stored in it
 * before the dialog ends with IDOK. The caller therefore reads the members after DoModal returns.
 */
#include "vault_dialogs.h"

#include "texts.h"
#include "util.h"
#include "zylutil/messages.h"
#include "window_text.h"

namespace arc_vault_dialogs {

// OK needs a selection in an enabled list. Testing for more than 0 also rules out LB_ERR, which is
// -1, and the enabled test keeps OK off while only the placeholder entry is shown.
void updateOk(HWND dialog) {
    const LRESULT selected = ::SendDlgItemMessage(dialog, 1000, LB_GETSELCOUNT, 0, 0);
    ::EnableWindow(::GetDlgItem(dialog, IDOK), selected > 0 && ::IsWindowEnabled(::GetDlgItem(dialog, 1000)));
}

INT_PTR CALLBACK checkedOutProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG has stored the pointer. Windows sends some messages before that,
    // hence the test of self further down.
    auto* self = reinterpret_cast<CArcDlgCheckedOut*>(::GetWindowLongPtr(dialog, GWLP_USERDATA));
    if (message == WM_INITDIALOG) {
        ::SetWindowLongPtr(dialog, GWLP_USERDATA, lParam);
        self = reinterpret_cast<CArcDlgCheckedOut*>(lParam);
        const HWND list = ::GetDlgItem(dialog, 1000);
        // Entries go in by the order of files, and OK uses the list's indices on that vector, so
        // the list box must not sort them differently.
        for (const std::string& file : self->files)
            ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(file.c_str()));
        // The placeholder is not in files, so the list is disabled to keep it from being chosen.
        if (self->files.empty()) {
            ::SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kArcNoCheckedOutText));
            ::EnableWindow(list, FALSE);
        }
        updateOk(dialog);
        return TRUE;
    }
    if (message != WM_COMMAND || !self) return FALSE;
    const int id = LOWORD(wParam);
    if (id == 1000 && HIWORD(wParam) == LBN_SELCHANGE) {
        updateOk(dialog);
        return TRUE;
    }
    if (id == IDOK) {
        const LRESULT count = ::SendDlgItemMessage(dialog, 1000, LB_GETSELCOUNT, 0, 0);
        if (self->files.empty() || count <= 0) return TRUE;
        const std::string comment = arcItemText(dialog, 1001);
        // Returning without EndDialog keeps the dialog open with its selection. This holds also
        // when warnings are switched off and no message appears.
        if (comment.empty()) {
            if (utlWarningsEnabled())
                ::MessageBox(dialog, "You need to enter a comment in order to check in.", "Check In", MB_ICONSTOP);
            return TRUE;
        }
        // Sized to the selection count, which is also the limit given to LB_GETSELITEMS, so the
        // indices cannot overrun it.
        std::vector<int> chosen(static_cast<size_t>(count));
        ::SendDlgItemMessage(dialog, 1000, LB_GETSELITEMS, static_cast<WPARAM>(count),
                             reinterpret_cast<LPARAM>(chosen.data()));
        // Collected apart, because the indices refer to the full list. With files a, b, c and
        // indices 0 and 2 selected, kept becomes a, c and then replaces files.
        std::vector<std::string> kept;
        for (int index : chosen)
            if (index >= 0 && static_cast<size_t>(index) < self->files.size()) kept.push_back(self->files[index]);
        self->files = kept;
        self->comment = comment;
        ::EndDialog(dialog, IDOK);
        return TRUE;
    }
    if (id == IDCANCEL) {
        ::EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK checkInProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        ::SetWindowLongPtr(dialog, GWLP_USERDATA, lParam);
        ::SendDlgItemMessage(dialog, 1000, EM_LIMITTEXT, 259, 0);
        return TRUE;
    }
    auto* self = reinterpret_cast<CArcDlgCheckIn*>(::GetWindowLongPtr(dialog, GWLP_USERDATA));
    if (message != WM_COMMAND || !self) return FALSE;
    if (LOWORD(wParam) == IDOK) {
        self->comment = arcItemText(dialog, 1000);
        ::EndDialog(dialog, IDOK);
        return TRUE;
    }
    if (LOWORD(wParam) == IDCANCEL) {
        ::EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

}  // namespace arc_vault_dialogs

INT_PTR CArcDlgCheckedOut::DoModal(HWND parent) {
    arc::ResourceScope resources;
    return ::DialogBoxParam(arc::resourceInstance(), MAKEINTRESOURCE(167), parent,
                            &arc_vault_dialogs::checkedOutProcedure, reinterpret_cast<LPARAM>(this));
}

INT_PTR CArcDlgCheckIn::DoModal(HWND parent) {
    // Cleared before as well, so a comment from an earlier use of the object cannot survive a
    // dialog that fails to open.
    comment.clear();
    arc::ResourceScope resources;
    const INT_PTR result = ::DialogBoxParam(arc::resourceInstance(), MAKEINTRESOURCE(168), parent,
                                            &arc_vault_dialogs::checkInProcedure, reinterpret_cast<LPARAM>(this));
    if (result != IDOK) comment.clear();  // after Cancel the caller uses an empty comment
    return result;
}
