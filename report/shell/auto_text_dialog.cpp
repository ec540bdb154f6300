/*
 * Asks the user for a kind and a mode and writes both to a new component. The choice leaves the
 * dialog as list texts, copied while the list boxes still exist, and is turned into numbers only
 * after the dialog has closed. The component is touched last, once both numbers are known to be
 * valid.
 */
#include "auto_text_dialog.h"

#include "auto_text.h"
#include "auto_text_choices.h"
#include "report_property_ids.h"
#include "report_shell.h"

#include <afx/module_state.h>

namespace {
constexpr UINT kAutoTextDialogHelp = 44108;
constexpr int kNoAutoTextChoice = 1000;
}  // namespace

BEGIN_MESSAGE_MAP(CAutoTextDlg, CZylDialog)
    ON_LBN_SELCHANGE(kAutoTextKindList, &CAutoTextDlg::OnKindChanged)
    ON_LBN_DBLCLK(kAutoTextKindList, &CAutoTextDlg::OnKindDoubleClick)
END_MESSAGE_MAP()

CAutoTextDlg::CAutoTextDlg(CWnd* parent) : CZylDialog(kAutoTextDialog, parent, kAutoTextDialogHelp) {}

BOOL CAutoTextDlg::OnInitDialog() {
    CZylDialog::OnInitDialog();
    m_kinds.SubclassDlgItem(kAutoTextKindList, this);
    m_modes.SubclassDlgItem(kAutoTextModeList, this);
    repFillAutoTextModes(m_modes);
    repSelectAutoTextItem(m_modes, REP_AUTO_ALWAYS);
    repFillAutoTextKinds(m_kinds);
    m_kinds.SetCurSel(0);
    // Selecting a row from code sends no change notification, so the mode list is enabled or
    // disabled here by hand.
    OnKindChanged();
    return TRUE;
}

void CAutoTextDlg::OnKindChanged() {
    const int index = m_kinds.GetCurSel();
    const int kind = index < 0 ? -1 : int(m_kinds.GetItemData(index));
    // A disabled mode list keeps its selection, so OnOK still reads a valid mode for a page
    // number.
    m_modes.EnableWindow(repAutoTextKindHasMode(kind) ? TRUE : FALSE);
}

void CAutoTextDlg::OnKindDoubleClick() { OnOK(); }

void CAutoTextDlg::OnOK() {
    m_kindText = repSelectedText(m_kinds);
    m_modeText = repSelectedText(m_modes);
    CZylDialog::OnOK();
}

int repChooseAutoTextKind(CODComponent* component) {
    if (!component) return kNoAutoTextChoice;
    CString kindText, modeText;
    {
        CAfxResourceScope resources(repGetResourceHandle());
        CAutoTextDlg dialog;
        if (dialog.DoModal() != IDOK) return kNoAutoTextChoice;
        kindText = dialog.m_kindText;
        modeText = dialog.m_modeText;
    }
    const int kind = repAutoTextKindOf(kindText);
    const int mode = repAutoTextModeOf(modeText, REP_AUTO_ONCE);
    // Both numbers are checked before the first SetValue, so a failed lookup cannot leave the
    // component half changed.
    if (kind < 0 || mode < 0) return kNoAutoTextChoice;
    component->SetValue(REP_PROP_AUTO_TEXT_KIND, kind);
    component->SetValue(REP_PROP_AUTO_TEXT_MODE, mode);
    component->SetName(kindText);
    return 0;
}
