/*
 * Handles the messages that the processing dialogs share. A typed change goes through nedUpdate
 * into the field's variable and then to OnFieldChanged, which derived dialogs override to refresh
 * what depends on it. OK, Cancel and the pick buttons store the data before the dialog ends, while
 * the controls can still be read.
 */
#include "spc_dialog.h"

#include <algorithm>

#include "helpers.h"
#include "zylutil/dialog_store.h"
#include "zylutil/numeric_fields.h"
#include "zylutil/property_sheets.h"

CSpcDialog::CSpcDialog(UINT id, UINT key, DWORD help, std::initializer_list<int> pickButtons)
    : CDialog(id), key_(key), help_(help), picks_(pickButtons) {}

void CSpcDialog::OnFieldChanged(int, bool) {}

void CSpcDialog::RestoreData() { dlgRestoreData(m_hWnd, vurLoadString(key_)); }

void CSpcDialog::StoreData() { dlgStoreData(m_hWnd, vurLoadString(key_)); }

BOOL CSpcDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == EN_CHANGE) {
        // While Redisplay writes a field, its EN_CHANGE arrives here too; the flag keeps that from
        // being reported as typing.
        if (!redisplaying_) OnFieldChanged(id, nedUpdate(::GetDlgItem(m_hWnd, id), TRUE) != FALSE);
        return TRUE;
    }
    if (std::find(picks_.begin(), picks_.end(), id) != picks_.end()) {
        StoreData();
        EndDialog(id);
        return TRUE;
    }
    if (id == IDHELP) {
        ShowHelp(1, help_);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CSpcDialog::OnOK() {
    StoreData();
    CDialog::OnOK();
}

void CSpcDialog::OnCancel() {
    StoreData();
    CDialog::OnCancel();
}

void CSpcDialog::Redisplay(int id) {
    redisplaying_ = true;
    nedUpdate(::GetDlgItem(m_hWnd, id), FALSE);
    redisplaying_ = false;
}

void CSpcDialog::AttachSpin(int spin, int field) {
    HWND control = ::GetDlgItem(m_hWnd, spin);
    // Upwards is towards the larger end of the range.
    ::SendMessage(control, UDM_SETRANGE32, 0, 100);
    ::SendMessage(control, UDM_SETBUDDY, reinterpret_cast<WPARAM>(::GetDlgItem(m_hWnd, field)), 0);
}

BOOL CSpcDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* change = reinterpret_cast<const NMUPDOWN*>(lParam);
    if (change->hdr.code != UDN_DELTAPOS) return CDialog::OnNotify(wParam, lParam, result);
    HWND field = reinterpret_cast<HWND>(::SendMessage(change->hdr.hwndFrom, UDM_GETBUDDY, 0, 0));
    // The spin control's step is turned into an arrow key for its buddy field, so limits and
    // increment stay the field's business. With the range running from 0 to 100, a positive delta
    // means up.
    if (field && change->iDelta != 0) ::SendMessage(field, WM_KEYDOWN, change->iDelta > 0 ? VK_UP : VK_DOWN, 0);
    *result = 1;  // the field holds the value, not the spin control
    return TRUE;
}
