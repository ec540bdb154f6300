/*
 * Shows the stored kind and mode of one automatic text and hands changes to the component.
 * OnInitDialog loads the lists and remembers the numbers shown; ApplyToSelection later compares
 * the chosen texts with them to tell a change from a mere refresh. With no single automatic text
 * selected, m_autoText stays null and the page does nothing on OK or apply.
 */
#include "auto_text_page.h"

#include "auto_text.h"
#include "auto_text_choices.h"
#include "report_accessors.h"
#include "report_errors.h"
#include "report_module.h"
#include "report_property_ids.h"
#include "report_text_command.h"

#include <afx/frame.h>

IMPLEMENT_DYNCREATE(CAutoTextPropertyPage, CZylPropertyPage)

namespace {
constexpr UINT kAutoTextPageHelp = 44119;
constexpr LONG kAutoTextWithoutKind = 5090021;
}  // namespace

BEGIN_MESSAGE_MAP(CAutoTextPropertyPage, CZylPropertyPage)
    ON_LBN_SELCHANGE(kAutoPageKindList, &CAutoTextPropertyPage::OnKindChanged)
    ON_LBN_DBLCLK(kAutoPageKindList, &CAutoTextPropertyPage::OnKindDoubleClick)
    ON_COMMAND(ID_HELP, &CAutoTextPropertyPage::OnPageHelp)
END_MESSAGE_MAP()

CAutoTextPropertyPage::CAutoTextPropertyPage() : CZylPropertyPage(kAutoTextPage, kAutoTextPageHelp) {}

BOOL CAutoTextPropertyPage::OnInitDialog() {
    CZylPropertyPage::OnInitDialog();
    m_kinds.SubclassDlgItem(kAutoPageKindList, this);
    m_modes.SubclassDlgItem(kAutoPageModeList, this);
    CODComponentSet* selection = repGetCurrentSelection(TRUE);
    auto* autoText = selection && selection->GetSize() == 1
                         ? dynamic_cast<CZylReportAutoText*>(selection->GetAt(0))
                         : nullptr;
    if (!autoText) return TRUE;
    m_autoText = autoText;
    if (!autoText->GetValue(REP_PROP_FIXED, m_staticMark)) m_staticMark = 0;

    repFillAutoTextModes(m_modes);
    int mode = REP_AUTO_FIXED;
    // A component without a stored mode gets REP_AUTO_FIXED written to it, so merely opening the
    // page can set this value.
    if (!autoText->GetValue(REP_PROP_AUTO_TEXT_MODE, mode)) autoText->SetValue(REP_PROP_AUTO_TEXT_MODE, mode);
    // Row 0 is the fallback, kept when the stored mode has no row in the list.
    m_modes.SetCurSel(0);
    repSelectAutoTextItem(m_modes, mode);

    repFillAutoTextKinds(m_kinds);
    int kind = 0;
    // Unlike the mode, a missing kind has no default and ends the initialisation with an error.
    if (!autoText->GetValue(REP_PROP_AUTO_TEXT_KIND, kind)) repThrowError(1001, kAutoTextWithoutKind);
    m_kinds.SetCurSel(0);
    repSelectAutoTextItem(m_kinds, kind);

    OnKindChanged();
    m_kindShown = kind;
    m_modeShown = mode;
    return TRUE;
}

void CAutoTextPropertyPage::OnKindChanged() {
    // A static text keeps its text: the mode list shows the fixed mode.
    if (m_staticMark) m_modes.SelectString(-1, repLoadString(kStrModeOnce));
    const int index = m_kinds.GetCurSel();
    const int kind = index < 0 ? -1 : int(m_kinds.GetItemData(index));
    // The list is enabled only for a kind that follows a mode and a text without the static mark.
    m_modes.EnableWindow(repAutoTextKindHasMode(kind) && !m_staticMark ? TRUE : FALSE);
    SetModified(TRUE);
}

void CAutoTextPropertyPage::OnKindDoubleClick() {
    if (m_pSheet) m_pSheet->PressButton(PSBTN_OK);
}

void CAutoTextPropertyPage::OnPageHelp() { OnHelp(); }

void CAutoTextPropertyPage::OnOK() {
    CZylPropertyPage::OnOK();
    if (m_autoText) m_autoText->SetName(repSelectedText(m_kinds));
}

void CAutoTextPropertyPage::ApplyToSelection() {
    if (!m_autoText) return;
    m_kindText = repSelectedText(m_kinds);
    m_modeText = repSelectedText(m_modes);
    const int kind = repAutoTextKindOf(m_kindText);
    // Compared before m_kindShown is overwritten below, so that a second apply measures against
    // the kind applied last.
    m_kindChanged = kind != m_kindShown;
    const bool refreshOnce = m_kindChanged || IsDlgButtonChecked(kAutoPageRefreshBox) == BST_CHECKED;
    // The text of 420 has two outcomes: with the same kind and the box clear it gives
    // REP_AUTO_FIXED, while a new kind or a ticked box gives REP_AUTO_ONCE. The other texts ignore
    // this argument.
    const int mode = repAutoTextModeOf(m_modeText, refreshOnce ? REP_AUTO_ONCE : REP_AUTO_FIXED);
    m_kindShown = kind;
    m_modeChanged = mode != m_modeShown;
    CWnd* sheet = GetParent();
    if (kind < 0 || mode < 0 || !dynamic_cast<CZylComponentSheetCommands*>(sheet)) return;
    m_autoText->UpdateText(m_kindChanged || m_modeChanged, kind, mode, sheet, FALSE);
}
