/*
 * Runs two dialogs over the named component templates of a report model: one takes a name to store
 * under, the other picks an existing name. SetModel must run before DoModal, because OnInitDialog
 * fills the list from the names it points to. The handlers then work on the list control and, for
 * a deletion, on the model at once, so a later Cancel does not bring a template back. The outcome
 * is the dialog's return code together with m_name, which repChooseComponentTemplate turns into an
 * output string or a silent exception.
 */
#include "component_template_dialogs.h"

#include "rep_util.h"
#include "report_accessors.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_module.h"
#include "report_shell.h"

#include <afx/controls.h>
#include <afx/module_state.h>

#include <algorithm>

namespace {

constexpr UINT kRecordNameHelp = 44109, kComponentTemplateHelp = 44110;
constexpr WORD kStrDeleteTemplate = 542, kStrOverwriteTemplate = 543, kStrNoName = 544, kStrNoSuchTemplate = 545;
constexpr int kRecordNameLength = 50;
constexpr int kWrongKind = 1017;
constexpr LONG kBadKind = 5150021, kChoiceCancelled = 5150022;

// A message whose text takes the name.
int askAbout(WORD id, const CString& name, WORD style, WORD defaultAnswer) {
    CString text;
    // The casts matter: Format takes variable arguments, which need a plain character pointer and
    // not a CString object. The loaded text must have one string placeholder for the name.
    text.Format(static_cast<LPCSTR>(repLoadString(id)), static_cast<LPCSTR>(name));
    return repMessageBox(id, text, style, defaultAnswer);
}

// Runs a message handler; an error it raises is shown and the dialog stays.
template <class Work>
void reported(Work work) {
    // Handlers pass their body as a lambda, so a return inside it leaves the lambda and the dialog
    // stays open. Exceptions other than CException pointers pass through.
    try {
        work();
    } catch (CException* e) {
        repReportException(e);
    }
}

CString listText(const CWnd& dialog, int list, LRESULT index) {
    // The length excludes the terminator, and a bad index gives a negative value. For "Abc" it is
    // 3, so the buffer below gets 4 characters.
    const LRESULT length = dialog.SendDlgItemMessage(list, LB_GETTEXTLEN, WPARAM(index), 0);
    if (length < 0) return CString();
    std::string text(size_t(length) + 1, '\0');
    dialog.SendDlgItemMessage(list, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
    return CString(text.c_str());
}

}  // namespace

// ---- the record-name dialog ----

BEGIN_MESSAGE_MAP(CDlgRecordName, CZylDialog)
    ON_CBN_EDITCHANGE(kRecordNameBox, &CDlgRecordName::OnEditChange)
    ON_BN_CLICKED(kRecordNameDelete, &CDlgRecordName::OnDelete)
    ON_BN_CLICKED(kLeaveAllUnsaved, &CDlgRecordName::OnLeaveAll)
END_MESSAGE_MAP()

CDlgRecordName::CDlgRecordName(CWnd* parent) : CZylDialog(kRecordNameDialog, parent, kRecordNameHelp) {}

// Keeps a pointer to the model's own name list, not a copy, so the model must outlive the dialog.
void CDlgRecordName::SetModel(CZylReportModel* model, LONG type) {
    m_model = model;
    m_type = type;
    // Type 2 selects the field templates; every other value falls back to 1, the record templates,
    // whereas CDlgComponentTemplate rejects such values.
    const LONG kind = type == 2 ? 2 : 1;
    m_names = &model->GetComponentTemplateNames(kind);
    m_lastName = kind == 2 ? model->GetLastFieldTemplate() : model->GetLastRecordTemplate();
}

// Meaningful after the dialog ended with IDOK, since OnOK is what fills m_name.
void CDlgRecordName::StoreLastName(CZylReportModel* model, LONG type) const {
    model->SetLastComponentTemplate(type == 2 ? 2 : 1, m_name);
}

BOOL CDlgRecordName::OnInitDialog() {
    CZylDialog::OnInitDialog();
    // Attaches the control to m_nameBox, which OnEditChange needs in order to edit the text.
    m_nameBox.SubclassDlgItem(kRecordNameBox, this);
    if (m_names)
        for (const CString& name : *m_names)
            SendDlgItemMessage(kRecordNameBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(name)));
    SetDlgItemText(kRecordNameBox, "");
    GotoDlgCtrl(GetDlgItem(kRecordNameBox));
    // FALSE tells the framework that the focus was already set, so it does not move it to the
    // first control.
    return FALSE;
}

void CDlgRecordName::OnEditChange() {
    // Runs on each change of the typed text, so a pasted apostrophe is removed as well.
    reported([&] { CRepUtil::RemoveCharsFromEdit(&m_nameBox, "'"); });
}

void CDlgRecordName::OnOK() {
    reported([&] {
        CString text;
        GetDlgItemText(kRecordNameBox, text);
        // Cut before the tests below, so the name compared with the known ones is the name that
        // gets stored: of 60 typed characters the first 50 count.
        text = text.Left(kRecordNameLength);
        if (text.IsEmpty()) {
            repMessageBox(kStrNoName, nullptr, MB_OK | MB_ICONEXCLAMATION, IDOK);
            GotoDlgCtrl(GetDlgItem(kRecordNameBox));
            return;
        }
        // Set before the overwrite question. If the user declines, the dialog stays open with
        // m_name filled, so callers must go by IDOK and not by a non-empty name.
        m_name = text;
        const bool known = m_names && std::find(m_names->begin(), m_names->end(), text) != m_names->end();
        if (known && askAbout(kStrOverwriteTemplate, text, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2, IDYES) != IDYES)
            return;
        EndDialog(IDOK);
    });
}

void CDlgRecordName::OnDelete() {
    reported([&] {
        CString text;
        GetDlgItemText(kRecordNameBox, text);
        if (text.IsEmpty()) {
            repMessageBox(kStrNoName, nullptr, MB_OK | MB_ICONEXCLAMATION, IDOK);
            GotoDlgCtrl(GetDlgItem(kRecordNameBox));
            return;
        }
        // Starting at -1 searches the whole list; a negative result means that no entry matches.
        const LRESULT index =
            SendDlgItemMessage(kRecordNameBox, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(static_cast<LPCSTR>(text)));
        if (index < 0) {
            askAbout(kStrNoSuchTemplate, text, MB_OK | MB_ICONINFORMATION, IDOK);
            return;
        }
        if (askAbout(kStrDeleteTemplate, text, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2, IDOK) != IDOK) return;
        // The model goes first: if it raises an error, reported() shows it and the row stays in
        // the list.
        if (m_model) m_model->DeleteComponentTemplate(text, m_type);
        SendDlgItemMessage(kRecordNameBox, CB_DELETESTRING, WPARAM(index), 0);
        SetDlgItemText(kRecordNameBox, "");
    });
}

// Gives DoModal a third result besides OK and Cancel; m_name is not touched.
void CDlgRecordName::OnLeaveAll() { EndDialog(kLeaveAllUnsaved); }

// ---- the component template chooser ----

BEGIN_MESSAGE_MAP(CDlgComponentTemplate, CZylDialog)
    ON_BN_CLICKED(kComponentTemplateDelete, &CDlgComponentTemplate::OnDelete)
    ON_LBN_DBLCLK(kComponentTemplateList, &CDlgComponentTemplate::OnOK)
END_MESSAGE_MAP()

CDlgComponentTemplate::CDlgComponentTemplate(CWnd* parent)
    : CZylDialog(kComponentTemplateDialog, parent, kComponentTemplateHelp) {}

void CDlgComponentTemplate::SetModel(CZylReportModel* model, LONG type) {
    // Checked before a member is set, so a wrong type leaves the dialog as it was.
    if (type != 1 && type != 2) repThrowError(kWrongKind, kBadKind);
    m_model = model;
    m_type = type;
    m_names = &model->GetComponentTemplateNames(type);
    m_name = type == 2 ? model->GetLastFieldTemplate() : model->GetLastRecordTemplate();
}

BOOL CDlgComponentTemplate::OnInitDialog() {
    CZylDialog::OnInitDialog();
    if (m_names)
        for (const CString& name : *m_names)
            SendDlgItemMessage(kComponentTemplateList, LB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(static_cast<LPCSTR>(name)));
    // Row 0 is the fallback: if the last used name is no longer found, the search below leaves
    // this selection alone.
    SendDlgItemMessage(kComponentTemplateList, LB_SETCURSEL, 0, 0);
    if (!m_name.IsEmpty())
        SendDlgItemMessage(kComponentTemplateList, LB_SELECTSTRING, WPARAM(-1),
                           reinterpret_cast<LPARAM>(static_cast<LPCSTR>(m_name)));
    GotoDlgCtrl(GetDlgItem(kComponentTemplateList));
    GetDlgItem(kComponentTemplateDelete)->EnableWindow(SendDlgItemMessage(kComponentTemplateList, LB_GETCOUNT, 0, 0) > 0);
    return FALSE;
}

void CDlgComponentTemplate::OnDelete() {
    reported([&] {
        const LRESULT selected = SendDlgItemMessage(kComponentTemplateList, LB_GETCURSEL, 0, 0);
        if (selected < 0) return;
        const CString text = listText(*this, kComponentTemplateList, selected);
        if (SendDlgItemMessage(kComponentTemplateList, LB_FINDSTRINGEXACT, WPARAM(-1),
                               reinterpret_cast<LPARAM>(static_cast<LPCSTR>(text))) < 0) {
            askAbout(kStrNoSuchTemplate, text, MB_OK | MB_ICONINFORMATION, IDOK);
            return;
        }
        if (askAbout(kStrDeleteTemplate, text, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2, IDOK) != IDOK) return;
        if (m_model) m_model->DeleteComponentTemplate(text, m_type);
        SendDlgItemMessage(kComponentTemplateList, LB_DELETESTRING, WPARAM(selected), 0);
        // Moves to the row above: after deleting row 3, row 2 is selected; after row 0, the new
        // row 0. On an emptied list nothing is selected and the delete button is disabled next.
        SendDlgItemMessage(kComponentTemplateList, LB_SETCURSEL, WPARAM(selected > 0 ? selected - 1 : 0), 0);
        GetDlgItem(kComponentTemplateDelete)
            ->EnableWindow(SendDlgItemMessage(kComponentTemplateList, LB_GETCOUNT, 0, 0) > 0);
    });
}

// Also reached by a double click in the list. Without a selection the dialog still ends with IDOK,
// but with an empty name.
void CDlgComponentTemplate::OnOK() {
    const LRESULT selected = SendDlgItemMessage(kComponentTemplateList, LB_GETCURSEL, 0, 0);
    m_name = selected < 0 ? CString() : listText(*this, kComponentTemplateList, selected);
    EndDialog(IDOK);
}

int repChooseComponentTemplate(CString* name, LONG type) {
    CZylReportModel* model = repGetCurrentModel(FALSE);
    CAfxResourceScope resources(repGetResourceHandle());
    CDlgComponentTemplate dialog;
    dialog.SetModel(model, type);
    // Anything but OK leaves by exception, so *name stays unchanged and the return value is 0
    // whenever the function returns. Callers must let the exception end their command.
    if (dialog.DoModal() != IDOK) repThrowSilent(kChoiceCancelled);
    if (name) *name = dialog.m_name;
    return 0;
}
