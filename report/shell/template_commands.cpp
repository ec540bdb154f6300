/*
 * Decides when the page template commands are offered and carries them out. The state function
 * first rules out a missing report, a running print command and queued records, and only then asks
 * stateOf about the single id. The run function passes the id to a handler, which works on the
 * current report's model and refreshes the selection status once its work is done. `mark` is
 * cleared here but never set, so the caller has to set it before the call.
 */
#include "template_commands.h"

#include "page_template_dialogs.h"
#include "report_accessors.h"
#include "report_doc.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_module.h"
#include "report_shell.h"
#include "selection_status.h"

#include <afx/module_state.h>

namespace {

constexpr LRESULT kTemplateOn = HOSASTATE_ENABLED, kTemplateOff = HOSASTATE_DISABLED;
// The same number as IDCANCEL, so a cancelled question and a cancelled chooser give the same
// answer; the cleared `mark` is what tells them apart.
constexpr LRESULT kTemplateCancelled = 2;
constexpr UINT kChooseTemplate = 1579, kSaveAsTemplate = 1580, kEditTemplate = 1590, kNewTemplate = 1596,
               kEndTemplateEdit = 1620;
constexpr WORD kStrSaveTemplateFirst = 537, kStrSavePageFirst = 538, kStrNewTemplateBase = 539;
constexpr UINT kStrSaveFailed = 2512, kStrChoiceFailed = 2513;

bool isDocument(const CZylReportModel& model) { return model.GetReportType() == "Document"; }

// A document report showing the template page of its page template.
bool showsTemplatePage(const CZylReportModel& model) {
    return isDocument(model) && model.GetCurrentPage().m_pageNumber == kTemplatePageNumber;
}

// The option restricts documents alone: a template report may edit its templates even when
// PagetemplateEdit is 0.
bool templatesEditable(const CZylReportModel& model) {
    return repGetModule().m_options.PagetemplateEdit != 0 || !isDocument(model);
}

// Choosing needs no writable report, because choosePageTemplate leaves the database default alone
// when the report is read-only. Example: a writable document on an ordinary page, with templates
// but PagetemplateEdit 0, offers 1579 and refuses 1580, 1590, 1596 and 1620.
bool stateOf(UINT id, const CZylReportModel& model) {
    const bool writable = !repIsReadOnly();
    const bool hasTemplates = !model.GetPageTemplateNames().empty();
    switch (id) {
        case kChooseTemplate: return !showsTemplatePage(model) && hasTemplates;
        case kSaveAsTemplate: return writable && (!isDocument(model) || showsTemplatePage(model));
        case kEditTemplate: return writable && !showsTemplatePage(model) && hasTemplates && templatesEditable(model);
        case kNewTemplate: return writable && !showsTemplatePage(model) && templatesEditable(model);
        case kEndTemplateEdit: return writable && showsTemplatePage(model);
        default: return false;
    }
}

// The page template the person chooses (mode 1: deleting offered),
// preset with the template for new pages; empty when cancelled.
CString chooseTemplate(const CZylReportModel& model, INT_PTR& answer) {
    CDlgPageTemplate dialog(1);
    // The dialog gets a pointer to the model's own list, not a copy, so the model has to stay
    // alive until DoModal returns.
    dialog.m_names = &model.GetPageTemplateNames();
    dialog.m_preset = model.GetPageTemplateName();
    CAfxResourceScope resources(repGetResourceHandle());
    answer = dialog.DoModal();
    // Callers test the answer rather than the text, since the empty string alone does not say how
    // the dialog ended.
    return answer == IDOK ? dialog.m_chosen : CString();
}

// The page saved as it is: a document's page as its page, a template
// report's page as the template for new pages.
void savePageFirst(CZylReportDoc& doc, CZylReportModel& model) {
    if (isDocument(model)) model.SavePage(nullptr);
    else model.SavePageAsTemplate(model.GetPageTemplateName());
    // Reached only when the save raised no error, so a failed save leaves the document flagged as
    // modified.
    doc.SetModifiedFlag(FALSE);
}

LRESULT choosePageTemplate(bool& mark) {
    CZylReportDoc* doc = repGetCurrentDoc(FALSE);
    CZylReportModel& model = doc->GetModel();
    INT_PTR answer = IDCANCEL;
    try {
        // Only a template report asks here, because choosing replaces the page it shows; in a
        // document the choice merely sets the template name, and the page stays as it is.
        if (model.IsTemplateReport() && model.IsModified()) {
            const int kept = repMessageBox(kStrSaveTemplateFirst, nullptr, MB_YESNOCANCEL | MB_ICONQUESTION, IDNO);
            if (kept == IDCANCEL) {
                mark = false;
                return kTemplateCancelled;
            }
            // No saves nothing and goes on to the chooser; Cancel has already left above.
            if (kept == IDYES) savePageFirst(*doc, model);
        }
        const CString chosen = chooseTemplate(model, answer);
        if (answer == IDOK) {
            model.SetPageTemplateName(chosen);
            if (model.IsTemplateReport()) {
                model.ApplyPageTemplate(chosen);
                model.GetCurrentPageRecord().m_templateName = chosen;
                model.RefreshView();
                // A read-only or locked report still shows the chosen template, but the default
                // stored in the database stays unchanged.
                if (!repIsReadOnly() && !model.IsLocked()) model.GetDatabase().SetDefaultPageTemplate(chosen);
                // Comes last, so that a change mark set by the steps above does not bring up the
                // save question at the next choice.
                model.SetModified(FALSE);
            }
        }
    } catch (CException* e) {
        repReportException(e, repLoadString(kStrChoiceFailed));
    }
    // Also runs after a reported error, so the status is refreshed however the choice ended.
    repUpdateSelectionStatus(doc);
    return answer;
}

LRESULT editPageTemplate() {
    CZylReportDoc* doc = repGetCurrentDoc(FALSE);
    CZylReportModel& model = doc->GetModel();
    model.RefreshView();
    // A document's page is saved without a question and before the chooser opens, so it stays
    // saved even when the person then cancels.
    if (isDocument(model)) model.SavePage(nullptr);
    INT_PTR answer = IDCANCEL;
    const CString chosen = chooseTemplate(model, answer);
    // FALSE opens an existing template; newPageTemplate passes TRUE with a name that is not taken
    // yet.
    if (answer == IDOK) model.BeginTemplateEdit(chosen, FALSE);
    repUpdateSelectionStatus(doc);
    return answer;
}

// The base name followed by the first number from 1 that no page template
// of the report has.
CString newTemplateName(const CZylReportModel& model) {
    const CString base = repLoadString(kStrNewTemplateBase);
    for (int number = 1;; ++number) {
        CString name;
        name.Format("%s%d", static_cast<LPCSTR>(base), number);
        bool taken = false;
        // Case is ignored: with a base of "Page" and the templates "page1" and "Page3", number 1
        // is taken and the result is "Page2". The loop ends because the list of names is finite.
        for (const CString& known : model.GetPageTemplateNames()) taken = taken || known.CompareNoCase(name) == 0;
        if (!taken) return name;
    }
}

LRESULT newPageTemplate(bool& mark) {
    CZylReportDoc* doc = repGetCurrentDoc(FALSE);
    CZylReportModel& model = doc->GetModel();
    // Both kinds of report are asked here, each with its own question, since the new template page
    // takes the place of the one shown. No goes on without saving.
    if (model.IsModified()) {
        const WORD question = isDocument(model) ? kStrSavePageFirst : kStrSaveTemplateFirst;
        const int kept = repMessageBox(question, nullptr, MB_YESNOCANCEL | MB_ICONQUESTION, IDYES);
        if (kept == IDCANCEL) {
            mark = false;
            return kTemplateCancelled;
        }
        if (kept == IDYES) savePageFirst(*doc, model);
    }
    model.RefreshView();
    model.BeginTemplateEdit(newTemplateName(model), TRUE);
    repUpdateSelectionStatus(doc);
    return 0;
}

LRESULT saveAsTemplate() {
    const INT_PTR answer = repSavePageAsTemplateDlg();
    repUpdateSelectionStatus(repGetCurrentDoc(TRUE));
    return answer;
}

LRESULT endTemplateEdit() {
    const INT_PTR answer = repEndTemplateEdit();
    // Fetched after the editing has ended and tested for null, so the views updated are those of
    // the report that is current by then.
    CZylReportDoc* doc = repGetCurrentDoc(TRUE);
    repUpdateSelectionStatus(doc);
    if (doc) doc->GetModel().UpdateAllViews(OD_UPDATE_ALL);
    return answer;
}

}  // namespace

LRESULT repPageTemplateState(UINT id) {
    if (!repGetCurrentDoc(TRUE) || repIsExecutingPrintCommand() || repHasQueuedRecords()) return kTemplateOff;
    const CZylReportModel* model = repGetCurrentModel(TRUE);
    return model && stateOf(id, *model) ? kTemplateOn : kTemplateOff;
}

LRESULT repRunPageTemplateCommand(UINT id, bool& mark) {
    switch (id) {
        case kChooseTemplate: return choosePageTemplate(mark);
        case kSaveAsTemplate: {
            // The dialog reports its own errors; the context names the step.
            try {
                return saveAsTemplate();
            } catch (CException* e) {
                repReportException(e, repLoadString(kStrSaveFailed));
                return 0;
            }
        }
        case kEditTemplate: return editPageTemplate();
        case kNewTemplate: return newPageTemplate(mark);
        case kEndTemplateEdit: return endTemplateEdit();
        // An unknown id does nothing, so the mark is cleared as it is after a cancelled question.
        default: mark = false; return 0;
    }
}
