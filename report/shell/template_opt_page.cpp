/*
 * Shows two properties of the selected components as check boxes and turns a change of them into
 * one command. OnInitDialog sets the boxes, decides which can be used and remembers how they
 * stood. CreateCommand compares the boxes with the remembered states and builds a command only
 * when one differs. Remembered states of -1 mean the page was never filled, and then no command is
 * made.
 */
#include "template_opt_page.h"

#include "page_record.h"
#include "rep_util.h"
#include "report_accessors.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_property_commands.h"
#include "report_property_ids.h"
#include "report_shell.h"

#include <afx/frame.h>
#include <zylutil/property_sheets.h>

IMPLEMENT_DYNCREATE(CTemplateOptPage, CPropertyPage)

namespace {

constexpr UINT kTemplatePageHelp = 44116;
// Equals BST_INDETERMINATE, just as 0 and 1 equal BST_UNCHECKED and BST_CHECKED, so states and box
// values can be compared directly.
constexpr int kMixed = 2;

// A report that is a template, or the page of a page template.
bool templateContext(const CZylReportModel& model) {
    return model.GetReportType() == "Template" || model.GetCurrentPage().m_pageNumber == kTemplatePageNumber;
}

// A page of a report document itself (not its page template's page).
bool documentPage(const CZylReportModel& model) {
    return model.GetReportType() == "Document" && model.GetCurrentPage().m_pageNumber != kTemplatePageNumber;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTemplateOptPage, CPropertyPage)
    ON_BN_CLICKED(kTemplateComponentBox, &CTemplateOptPage::OnTemplateClicked)
    ON_BN_CLICKED(kFixedInPlaceBox, &CTemplateOptPage::OnFixedClicked)
    ON_COMMAND(ID_HELP, &CTemplateOptPage::OnPageHelp)
END_MESSAGE_MAP()

CTemplateOptPage::CTemplateOptPage() : CPropertyPage(kTemplatePageTemplate) {}

void CTemplateOptPage::OnPageHelp() { ShowHelp(1, kTemplatePageHelp); }

BOOL CTemplateOptPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    try {
        CODComponentSet* selection = repGetCurrentSelection(TRUE);
        // Leaves the remembered states at -1, so CreateCommand returns null later.
        if (!selection) return FALSE;
        const CZylReportModel& model = *repGetCurrentModel(FALSE);
        CRepUtil::EnsureEditProperties(*selection, templateContext(model));
        const bool waiting = repHasQueuedRecords() != FALSE;
        // A document's own pages keep the template membership as their
        // template gave it.
        const bool templateFree = CRepUtil::GetPropertyPresence(*selection, REP_PROP_FIXED) == 1 &&
                                  !CRepUtil::HasLinkedComponents(*selection) && !waiting && !documentPage(model);
        const int templateState = CRepUtil::GetPropertyValueState(*selection, REP_PROP_FIXED, 1);
        showState(kTemplateComponentBox, templateState);
        GetDlgItem(kTemplateComponentBox)->EnableWindow(templateFree);
        const int fixedState = CRepUtil::GetPropertyValueState(*selection, REP_PROP_TEMPLATE_FIXED, 1);
        showState(kFixedInPlaceBox, fixedState);
        // Usable when the template box is either out of reach or clearly off. With a usable
        // template box over a mixed selection (state 2) this box is disabled.
        GetDlgItem(kFixedInPlaceBox)
            ->EnableWindow(CRepUtil::GetPropertyPresence(*selection, REP_PROP_TEMPLATE_FIXED) == 1 &&
                           (!templateFree || templateState == 0) && !waiting);
        // Read back from the boxes at the very end: CreateCommand reads them the same way, and an
        // error further up leaves -1.
        m_templateOpened = shown(kTemplateComponentBox);
        m_fixedOpened = shown(kFixedInPlaceBox);
    } catch (CException* e) {
        repReportException(e);
    }
    return TRUE;
}

void CTemplateOptPage::showState(int id, int state) {
    // A box shows its third state only over a mixed selection.
    if (state != kMixed) SendDlgItemMessage(id, BM_SETSTYLE, BS_AUTOCHECKBOX, TRUE);
    CheckDlgButton(id, state == kMixed ? BST_INDETERMINATE : state == 1 ? BST_CHECKED : BST_UNCHECKED);
}

void CTemplateOptPage::OnTemplateClicked() {
    SetModified(TRUE);
    // Only a plain unchecked box frees the other one; checked and mixed both disable it. Disabling
    // does not alter its check, which CreateCommand still reads.
    GetDlgItem(kFixedInPlaceBox)->EnableWindow(shown(kTemplateComponentBox) == BST_UNCHECKED);
}

void CTemplateOptPage::OnFixedClicked() { SetModified(TRUE); }

CODCommand* CTemplateOptPage::CreateCommand() {
    if (!m_hWnd || m_templateOpened < 0) return nullptr;
    const int fixed = shown(kFixedInPlaceBox), inTemplate = shown(kTemplateComponentBox);
    if (fixed == m_fixedOpened && inTemplate == m_templateOpened) return nullptr;
    CODComponentSet* selection = repGetCurrentSelection(TRUE);
    if (!selection) return nullptr;
    auto* command = new CZylReportStatFixPropCommand(repGetCurrentModel(FALSE));
    // A copy, so that adding the image frames' chains does not enlarge the user's selection.
    CODComponentSet components = *selection;
    CRepUtil::ExpandImageFrames(components);
    command->GetComponents() = components;
    // Both states are handed over even when one box changed; a box left mixed goes in as 2.
    command->SetState(fixed, inTemplate);
    // The caller takes over the new command; the page keeps no pointer to it.
    return command;
}
