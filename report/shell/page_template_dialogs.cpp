/*
 * Runs two modal dialogs over the page templates of a report, one that picks and deletes and one
 * that names, and the operations that save the current page under such a name and leave template
 * editing. The dialogs read the known names through a pointer set before DoModal and leave their
 * results in members. Deleting only marks names while the chooser is open; the model changes when
 * OK works through the marks. Ending a template edit calls the save operation, which calls the
 * name dialog, and a cancel in either place comes back up and keeps the template page.
 */
#include "page_template_dialogs.h"

#include "rep_util.h"
#include "report_accessors.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_module.h"
#include "report_shell.h"

#include <afx/controls.h>
#include <afx/module_state.h>

#include <algorithm>
#include <string>

namespace {

constexpr UINT kPageTemplateHelp = 44107, kPageTemplateNameHelp = 44085;
constexpr WORD kStrSaveTemplate = 537, kStrOverwritePageTemplate = 546, kStrEmptyTemplate = 547,
               kStrChooseTemplate = 548, kStrNoSuchPageTemplate = 549, kStrNotTheEmptyTemplate = 2521,
               kStrTemplateInUse = 2522, kStrDeletePageTemplate = 2700;
// The chooser's OK tests for this number to tell a template still in use from every other failure
// of DeletePageTemplate.
constexpr int kTemplateInUse = 1066;
// Longer names are cut, not refused: of 60 typed characters the first 49 are kept.
constexpr int kPageTemplateNameLength = 49;

// The string with this id serves as the format, so it may hold at most one placeholder, a string
// one for the name.
int tellAbout(WORD id, const CString& name, WORD style, WORD defaultAnswer) {
    CString text;
    text.Format(static_cast<LPCSTR>(repLoadString(id)), static_cast<LPCSTR>(name));
    return repMessageBox(id, text, style, defaultAnswer);
}

// Keeps MFC exceptions from leaving a message handler. A return inside the work ends just the
// lambda, and exceptions of other types pass through.
template <class Work>
void reportedInDialog(Work work) {
    try {
        work();
    } catch (CException* e) {
        repReportException(e);
    }
}

// The result points into the string's own buffer and is good only while that string lives. A
// temporary lasts until the end of the full expression, which covers a synchronous
// SendDlgItemMessage.
LPARAM textParam(const CString& text) { return reinterpret_cast<LPARAM>(static_cast<LPCSTR>(text)); }

// Answers an empty string when nothing is selected, which the callers read as no choice.
CString selectedListText(const CWnd& dialog) {
    const LRESULT index = dialog.SendDlgItemMessage(kPageTemplateList, LB_GETCURSEL, 0, 0);
    if (index < 0) return CString();
    const LRESULT length = dialog.SendDlgItemMessage(kPageTemplateList, LB_GETTEXTLEN, WPARAM(index), 0);
    // LB_GETTEXT also writes a terminating zero, so a name of 5 characters gets 6 bytes. A failed
    // length query gives -1, raised to 0 before the cast to size_t could make it huge.
    std::string text(size_t(std::max<LRESULT>(length, 0)) + 1, '\0');
    dialog.SendDlgItemMessage(kPageTemplateList, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
    return CString(text.c_str());
}

bool mayChangeTemplates() {
    const CZylReportModel* model = repGetCurrentModel(TRUE);
    return !repIsReadOnly() && model && !model->IsLocked();
}

}  // namespace

// ---- the page-template chooser ----

BEGIN_MESSAGE_MAP(CDlgPageTemplate, CZylDialog)
    ON_BN_CLICKED(kPageTemplateDelete, &CDlgPageTemplate::OnDelete)
    ON_LBN_DBLCLK(kPageTemplateList, &CDlgPageTemplate::OnOK)
END_MESSAGE_MAP()

CDlgPageTemplate::CDlgPageTemplate(UINT mode, CWnd* parent)
    : CZylDialog(kPageTemplateDialog, parent, kPageTemplateHelp), m_mode(mode) {}

BOOL CDlgPageTemplate::OnInitDialog() {
    CZylDialog::OnInitDialog();
    GetDlgItem(kPageTemplateDelete)->ShowWindow(m_mode && mayChangeTemplates() ? SW_SHOW : SW_HIDE);
    if (m_names)
        for (const CString& name : *m_names)
            if (!repIsEmptyTemplateName(name)) SendDlgItemMessage(kPageTemplateList, LB_ADDSTRING, 0, textParam(name));
    // The empty template is added just when named ones exist; otherwise the list stays empty,
    // which OnOK relies on to end as cancelled. LB_INSERTSTRING ignores sorting, so the entry
    // stands first.
    if (SendDlgItemMessage(kPageTemplateList, LB_GETCOUNT, 0, 0) > 0)
        SendDlgItemMessage(kPageTemplateList, LB_INSERTSTRING, 0, textParam(repLoadString(kStrEmptyTemplate)));
    if (m_preset.IsEmpty()) SendDlgItemMessage(kPageTemplateList, LB_SETCURSEL, 0, 0);
    else SendDlgItemMessage(kPageTemplateList, LB_SELECTSTRING, WPARAM(-1), textParam(m_preset));
    GotoDlgCtrl(GetDlgItem(kPageTemplateList));
    // FALSE tells Windows that the focus is already set; TRUE would move it to the default
    // control.
    return FALSE;
}

void CDlgPageTemplate::OnDelete() {
    reportedInDialog([&] {
        const LRESULT index = SendDlgItemMessage(kPageTemplateList, LB_GETCURSEL, 0, 0);
        if (index < 0) return;
        const CString name = selectedListText(*this);
        if (name.IsEmpty() || repIsEmptyTemplateName(name)) {
            if (name.IsEmpty()) repMessageBox(kStrChooseTemplate, nullptr, MB_OK | MB_ICONEXCLAMATION, IDOK);
            else tellAbout(kStrNotTheEmptyTemplate, name, MB_OK | MB_ICONEXCLAMATION, IDOK);
            GotoDlgCtrl(GetDlgItem(kPageTemplateList));
            return;
        }
        if (SendDlgItemMessage(kPageTemplateList, LB_FINDSTRINGEXACT, WPARAM(-1), textParam(name)) < 0) {
            tellAbout(kStrNoSuchPageTemplate, name, MB_OK | MB_ICONINFORMATION, IDOK);
            return;
        }
        // Cancel is the default button, so a hasty Enter deletes nothing.
        if (tellAbout(kStrDeletePageTemplate, name, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2, IDOK) != IDOK)
            return;
        // Only a mark: leaving the dialog by Cancel keeps the template in the report.
        m_deleted.push_back(name);
        // LB_DELETESTRING answers how many entries remain. Deleting index 2 of three leaves 2, and
        // min(2, 1) selects index 1, the new last entry.
        const LRESULT left = SendDlgItemMessage(kPageTemplateList, LB_DELETESTRING, WPARAM(index), 0);
        if (left > 0) SendDlgItemMessage(kPageTemplateList, LB_SETCURSEL, WPARAM(std::min(index, left - 1)), 0);
    });
}

// A template deleted before a refused one stays deleted; the refused one
// and those after it are tried again at the next OK.
void CDlgPageTemplate::OnOK() {
    m_chosen = selectedListText(*this);
    if (SendDlgItemMessage(kPageTemplateList, LB_GETCOUNT, 0, 0) > 0 && m_chosen.IsEmpty()) {
        repMessageBox(kStrChooseTemplate, nullptr, MB_OK | MB_ICONEXCLAMATION, IDOK);
        GotoDlgCtrl(GetDlgItem(kPageTemplateList));
        return;
    }
    CZylReportModel* model = repGetCurrentModel(TRUE);
    while (model && !m_deleted.empty()) {
        const CString name = m_deleted.front();
        try {
            model->DeletePageTemplate(name);
        } catch (CException* e) {
            // This path returns before the erase, so the name stays at the front of the marks.
            // After any other error the name is dropped, or the loop would meet the same failure
            // again and again.
            if (repErrorNumber(e) == kTemplateInUse) {
                // An exception caught by pointer must be deleted by its handler, and here it is
                // not handed on to repReportException.
                e->Delete();
                tellAbout(kStrTemplateInUse, name, MB_OK | MB_ICONSTOP, IDOK);
                return;
            }
            repReportException(e);
        }
        m_deleted.erase(m_deleted.begin());
    }
    // The choice can be empty here only if the list is too; deletions already made are not undone
    // by this IDCANCEL.
    EndDialog(m_chosen.IsEmpty() ? IDCANCEL : IDOK);
}

// ---- the page-template name dialog ----

BEGIN_MESSAGE_MAP(CDlgPageTemplateName, CZylDialog)
    ON_CBN_EDITCHANGE(kPageTemplateNameBox, &CDlgPageTemplateName::OnEditChange)
END_MESSAGE_MAP()

CDlgPageTemplateName::CDlgPageTemplateName(CWnd* parent)
    : CZylDialog(kPageTemplateNameDialog, parent, kPageTemplateNameHelp) {}

BOOL CDlgPageTemplateName::OnInitDialog() {
    CZylDialog::OnInitDialog();
    m_nameBox.SubclassDlgItem(kPageTemplateNameBox, this);
    if (m_names)
        for (const CString& name : *m_names)
            if (!repIsEmptyTemplateName(name)) SendDlgItemMessage(kPageTemplateNameBox, CB_ADDSTRING, 0, textParam(name));
    if (m_preset.IsEmpty() || repIsEmptyTemplateName(m_preset)) {
        SendDlgItemMessage(kPageTemplateNameBox, CB_SETCURSEL, 0, 0);
    } else if (SendDlgItemMessage(kPageTemplateNameBox, CB_SELECTSTRING, WPARAM(-1), textParam(m_preset)) < 0) {
        SendDlgItemMessage(kPageTemplateNameBox, CB_SETCURSEL, 0, 0);
        SetDlgItemText(kPageTemplateNameBox, m_preset);
    }
    GotoDlgCtrl(GetDlgItem(kPageTemplateNameBox));
    return FALSE;
}

void CDlgPageTemplateName::OnEditChange() {
    reportedInDialog(
        [&] { CRepUtil::RemoveCharsFromEdit(&m_nameBox, "'"); });
}

void CDlgPageTemplateName::OnOK() {
    reportedInDialog([&] {
        CString text;
        GetDlgItemText(kPageTemplateNameBox, text);
        // Cut before the checks, so that the known names are compared with exactly what will be
        // stored.
        text = text.Left(kPageTemplateNameLength);
        if (text.IsEmpty() || repIsEmptyTemplateName(text)) {
            if (text.IsEmpty()) repMessageBox(kStrChooseTemplate, nullptr, MB_OK | MB_ICONEXCLAMATION, IDOK);
            else tellAbout(kStrNotTheEmptyTemplate, text, MB_OK | MB_ICONEXCLAMATION, IDOK);
            GotoDlgCtrl(GetDlgItem(kPageTemplateNameBox));
            return;
        }
        bool known = false;
        // Case is ignored: typing "plan" while "Plan" exists asks before overwriting.
        if (m_names)
            for (const CString& name : *m_names) known = known || name.CompareNoCase(text) == 0;
        if (known &&
            tellAbout(kStrOverwritePageTemplate, text, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2, IDYES) != IDYES)
            return;
        m_name = text;
        EndDialog(IDOK);
    });
}

// ---- saving and ending the editing ----

INT_PTR repSavePageAsTemplateDlg() {
    if (repHasQueuedRecords()) return 0;
    INT_PTR answer = 0;
    try {
        CZylReportModel* model = repGetCurrentModel(FALSE);
        CDlgPageTemplateName dialog;
        // A pointer into the model, not a copy, so the dialog must be closed before saving can
        // change the list.
        dialog.m_names = &model->GetPageTemplateNames();
        dialog.m_preset = model->GetPageTemplateName();
        {
            CAfxResourceScope resources(repGetResourceHandle());
            answer = dialog.DoModal();
        }
        if (answer == IDOK) {
            model->SavePageAsTemplate(dialog.m_name);
            // Model and page record take the name only after the save, so a save that throws
            // leaves both as they were.
            model->SetPageTemplateName(dialog.m_name);
            model->GetCurrentPageRecord().m_templateName = dialog.m_name;
        }
    } catch (CException* e) {
        repReportException(e);
    }
    return answer;
}

// A save whose naming was cancelled answers IDCANCEL, so that the caller
// can tell that nothing was saved; the template page then stays.
INT_PTR repEndTemplateEdit() {
    if (repHasQueuedRecords()) return IDNO;
    INT_PTR answer = IDNO;
    try {
        CZylReportModel* model = repGetCurrentModel(FALSE);
        if (model->IsModified()) {
            answer = repMessageBox(kStrSaveTemplate, nullptr, MB_YESNOCANCEL | MB_ICONQUESTION, IDYES);
            if (answer == IDCANCEL) return IDCANCEL;
            if (answer == IDYES && repSavePageAsTemplateDlg() != IDOK) return IDCANCEL;
        }
        // Reached after a save, after a declined save or with nothing modified; reports of other
        // types keep their page.
        if (model->GetReportType() == "Document") model->EndTemplateEdit();
    } catch (CException* e) {
        repReportException(e);
    }
    return answer;
}
