/*
 * Changes the password that an archive database and its record database share, from a dialog with
 * boxes for the new, old and repeated password. The command handler finds out whether a password
 * is set and runs the dialog, and each edit decides whether OK is enabled. OK checks the old
 * password, the confirmation and the allowed characters before anything changes. The archive
 * database is changed first and turned back if the record database then fails. The images stay
 * closed while the record database is changed.
 */
#include "change_password.h"

#include <cstring>

#include "document.h"
#include "module_state.h"
#include "texts.h"
#include "util.h"

IMPLEMENT_DYNAMIC(CArcDlgChangePassword, CDialog)

BEGIN_MESSAGE_MAP(CArcDlgChangePassword, CDialog)
ON_CONTROL_RANGE(EN_CHANGE, 1000, 1002, &CArcDlgChangePassword::OnEditChange)
ON_BN_CLICKED(9, &CArcDlgChangePassword::OnHelp)
END_MESSAGE_MAP()

namespace arc_change_password {

// Overwrites a text before it is let go.
void wipe(std::string& text) {
    std::memset(text.data(), 0, text.size());
    text.clear();
}

}  // namespace arc_change_password

CArcDlgChangePassword::CArcDlgChangePassword(CArcDoc* doc, bool hasPassword)
    : CDialog(122u), doc_(doc), hasPassword_(hasPassword) {}

std::string CArcDlgChangePassword::Text(int id) const {
    char text[64] = {};
    ::GetDlgItemText(m_hWnd, id, text, sizeof text);
    std::string value = text;
    // The stack copy is cleared here; the returned string is the caller's to wipe, as OnEditChange
    // and OnOK do.
    std::memset(text, 0, sizeof text);
    return value;
}

BOOL CArcDlgChangePassword::OnInitDialog() {
    CDialog::OnInitDialog();
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), FALSE);
    // Fourteen characters per box stay well below the 64 bytes of the buffer in Text, so nothing
    // typed is cut off there.
    for (int id : {1000, 1001, 1002}) ::SendDlgItemMessage(m_hWnd, id, EM_LIMITTEXT, 14, 0);
    if (!hasPassword_) {
        ::EnableWindow(::GetDlgItem(m_hWnd, 1001), FALSE);
        CArcUtil::SelectAndFocus(m_hWnd, 1000);
        // FALSE tells the framework that the focus was set here; TRUE would let it choose the
        // first control.
        return FALSE;
    }
    return TRUE;
}

void CArcDlgChangePassword::OnEditChange(UINT) {
    std::string oldText = Text(1001), newText = Text(1000), confirmation = Text(1002);
    // With a password set, the old one must be typed, while two empty new boxes also enable OK.
    // Without one, both new boxes must hold text. Only the lengths are compared here: "abcd" and
    // "abce" enable OK, and OnOK finds the difference.
    const bool enable = (!hasPassword_ || !oldText.empty()) && newText.size() == confirmation.size() &&
                        (hasPassword_ || (!newText.empty() && !confirmation.empty()));
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), enable);
    arc_change_password::wipe(oldText);
    arc_change_password::wipe(newText);
    arc_change_password::wipe(confirmation);
}

void CArcDlgChangePassword::OnHelp() { arcShowHelp(32074); }

bool CArcDlgChangePassword::ChangeRecordDatabase(const std::string& oldPassword, const std::string& newPassword) {
    HDBDATABASE recordDb = 0;
    const std::string connect = ";PWD=" + oldPassword;
    bool changed = dbOpenDatabase(&recordDb, doc_->Workspace(), doc_->Paths().GetRecordDbFile().c_str(), 1, 0,
                                  connect.c_str()) == 0;
    if (changed) {
        // The second attempt runs only if the first fails, and either success is enough.
        changed = dbNewPassword(recordDb, oldPassword.c_str(), newPassword.c_str()) == 0 ||
                  dbNewPassword(recordDb, "", newPassword.c_str()) == 0;
    }
    if (!changed) arcUtil().ReportDbError();
    if (recordDb) dbCloseDatabase(recordDb);
    if (changed) return true;
    // Both files keep the same password: the archive database gets its old
    // one back, and a failure of that is told, never left unsaid.
    if (dbNewPassword(doc_->Database(), newPassword.c_str(), oldPassword.c_str()) != 0) {
        arcUtil().ReportDbError();
        arcMessageBox(3919, nullptr, MB_ICONSTOP, IDOK);
        // The archive database still has the new password, so the document must remember that one.
        doc_->SetPassword(newPassword);
    }
    return false;
}

void CArcDlgChangePassword::OnOK() {
    std::string oldPassword = Text(1001), newPassword = Text(1000), confirmation = Text(1002);
    arc::ResourceScope resources;
    bool done = false;
    // Every return below goes through this, so the three texts are wiped each time. The dialog
    // closes only when done is set; otherwise it stays open for another try.
    const auto finish = [&] {
        arc_change_password::wipe(oldPassword);
        arc_change_password::wipe(newPassword);
        arc_change_password::wipe(confirmation);
        if (done) EndDialog(IDOK);
    };
    // Changing the old password to itself tests it without altering it. 3031 is handled as a wrong
    // password, other nonzero results as database errors.
    const int verified = dbNewPassword(doc_->Database(), oldPassword.c_str(), oldPassword.c_str());
    if (verified == 3031) {
        arcMessageBox(3915, nullptr, MB_ICONEXCLAMATION, IDOK);
        CArcUtil::SelectAndFocus(m_hWnd, 1001);
        return finish();
    }
    if (verified) {
        arcUtil().ReportDbError();
        return finish();
    }
    if (newPassword != confirmation) {
        arcMessageBox(3914, nullptr, MB_ICONEXCLAMATION, IDOK);
        CArcUtil::SelectAndFocus(m_hWnd, 1002);
        return finish();
    }
    // The connect text carries the password: ';' and control characters
    // would add options to it.
    if (!arc::isAcceptablePassword(newPassword.c_str())) {
        arcMessageBox(3920, nullptr, MB_ICONEXCLAMATION, IDOK);
        CArcUtil::SelectAndFocus(m_hWnd, 1000);
        return finish();
    }
    if (dbNewPassword(doc_->Database(), oldPassword.c_str(), newPassword.c_str())) {
        arcUtil().ReportDbError();
        return finish();
    }
    // The record id is read before CloseImages, because ReopenImages needs it whether the change
    // succeeds or fails.
    currentRecordId_ = doc_->GetCurrentRecordId(1);
    doc_->CloseImages();
    done = ChangeRecordDatabase(oldPassword, newPassword);
    if (done) {
        arcMessageBox(3913, nullptr, MB_ICONINFORMATION, IDOK);
        doc_->SetPassword(newPassword);
        doc_->RelinkTables(true);
    }
    doc_->ReopenImages(currentRecordId_);
    finish();
}

LRESULT CALLBACK arcCmdChangePassword(tagHOSACMD* command) {
    CArcDoc* doc = CArcUtil::GetActiveDoc();
    if (HOSAAsksForState(command))
        return doc && doc->IsExclusive() ? HOSASTATE_ENABLED : HOSASTATE_DISABLED;
    if (!doc || !doc->IsExclusive()) return 0;
    arc::ResourceScope resources;
    // Any nonzero result counts as a password being set, and the dialog then asks for the old one.
    const bool hasPassword = dbNewPassword(doc->Database(), "", "") != 0;
    if (!hasPassword && arcMessageBox(3912, nullptr, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2, IDOK) != IDOK)
        return 0;
    CArcDlgChangePassword dialog(doc, hasPassword);
    dialog.DoModal();
    return 0;
}
