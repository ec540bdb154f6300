/*
 * Works out which filing modes an archive allows and lets the user pick one of them. OnInitDialog
 * disables the refused modes and checks the current one, and OnOK turns the checked button back
 * into the mode that the caller reads after the dialog closes. The archive is only read, and
 * cancelling leaves the caller's own setting alone.
 */
#include "insert_mode_dialog.h"

#include <afx/mdi.h>
#include <afx/view.h>
#include <afx/winapp.h>

#include "document.h"
#include "util.h"

IMPLEMENT_DYNAMIC(CArcDlgInsertMode, CDialog)

namespace arc_insert_mode_dialog {

constexpr DWORD kHelpContext = 32102;
constexpr int kDialogFirst = 1, kNoDialog = 2;

}  // namespace arc_insert_mode_dialog

// Without an archive both modes stay allowed. The no-dialog mode is refused only when a user field
// and an empty required field occur together.
CArcInsertModeChoice arcInsertModeChoice(const CArcDoc* archive) {
    CArcInsertModeChoice choice;
    if (!archive) return choice;
    const bool userField = archive->HasUserField();
    choice.dialogFirst = userField;
    choice.noDialog = !(userField && archive->HasEmptyRequiredField());
    return choice;
}

CWnd* arcActiveMainView() {
    auto* main = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    CMDIChildWnd* child = main ? main->MDIGetActive() : nullptr;
    return child ? child->GetActiveView() : nullptr;
}

CArcDlgInsertMode::CArcDlgInsertMode(CWnd* parent, const CArcDoc* archive, int mode)
    : CDialog(kTemplateId, parent), archive_(archive), mode_(mode) {}

BOOL CArcDlgInsertMode::OnInitDialog() {
    using namespace arc_insert_mode_dialog;
    CDialog::OnInitDialog();
    const CArcInsertModeChoice choice = arcInsertModeChoice(archive_);
    // A mode the archive does not allow is neither offered nor kept.
    if ((mode_ == kNoDialog && !choice.noDialog) || (mode_ == kDialogFirst && !choice.dialogFirst)) mode_ = 0;
    ::EnableWindow(::GetDlgItem(m_hWnd, kModeEachId + kDialogFirst), choice.dialogFirst);
    ::EnableWindow(::GetDlgItem(m_hWnd, kModeEachId + kNoDialog), choice.noDialog);
    // Button ids run in mode order, so mode 2 checks 1003 + 2 = 1005.
    CheckRadioButton(kModeEachId, kModeNoneId, kModeEachId + mode_);
    return TRUE;
}

void CArcDlgInsertMode::OnOK() {
    // The result is 0 when no button is checked, which must not be subtracted from and becomes
    // mode 0.
    const int checked = GetCheckedRadioButton(kModeEachId, kModeNoneId);
    mode_ = checked ? checked - kModeEachId : 0;
    CDialog::OnOK();
}

BOOL CArcDlgInsertMode::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) != kHelpId) return CDialog::OnCommand(wParam, lParam);
    arcShowHelp(arc_insert_mode_dialog::kHelpContext);
    return TRUE;
}
