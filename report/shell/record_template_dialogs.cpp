/*
 * Saves a record of the current page as a template, or puts a stored record template onto the
 * page, each through one modal dialog. The command functions gather the candidates before the
 * dialog opens and stop with a message if there are none. The dialogs hold only names and
 * translate the chosen row into an index or a name. The record export runs after the dialog has
 * closed, and its result decides between done and not done.
 */
#include "record_template_dialogs.h"

#include "exports_records.h"
#include "record_component.h"
#include "report_accessors.h"
#include "report_database.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_module.h"
#include "report_shell.h"

#include <afx/module_state.h>

namespace {

constexpr LRESULT kRecordCommandDone = 1, kRecordCommandNotDone = 0, kRecordCommandCancelled = 2;
constexpr LONG kRecordTemplates = 1;
constexpr UINT kStrNoTemplateName = 2734, kStrNoRecordOnPage = 2735, kStrNoRecordTemplate = 2736,
               kStrPickRecord = 2737;

void tellAboutRecords(UINT text) { repMessageBox(WORD(text), nullptr, MB_OK | MB_ICONEXCLAMATION, IDOK); }

// Rows are later used as indexes into the same items, so the list box must not sort them. On an
// empty list the selection call has no effect.
void fillRecordList(CDialog& dialog, int list, const std::vector<std::string>& items) {
    for (const std::string& item : items)
        dialog.SendDlgItemMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    dialog.SendDlgItemMessage(list, LB_SETCURSEL, 0, 0);
}

// The one selected component when it is a record, else null.
CZylReportRecord* selectedRecordOfPage() {
    CODComponentSet* selection = repGetCurrentSelection(TRUE);
    if (!selection || selection->GetSize() != 1) return nullptr;
    return dynamic_cast<CZylReportRecord*>(selection->GetAt(0));
}

// Runs an export; an error it raises is shown. Its result, or -1 after an
// error.
template <class Work>
LONG shownErrors(Work work) {
    // Callers take 0 as success, so the -1 of a caught exception and any other nonzero result
    // count alike as failure.
    try {
        return work();
    } catch (CException* e) {
        repReportException(e);
        return -1;
    }
}

}  // namespace

CRepSaveRecordDlg::CRepSaveRecordDlg(std::vector<std::string> records, CWnd* parent)
    : CZylDialog(kSaveRecordDialog, parent), m_records(std::move(records)) {}

BOOL CRepSaveRecordDlg::OnInitDialog() {
    CZylDialog::OnInitDialog();
    fillRecordList(*this, kPageRecordList, m_records);
    // Without a list the selected record is saved.
    if (m_records.empty()) GetDlgItem(kPageRecordList)->EnableWindow(FALSE);
    GotoDlgCtrl(GetDlgItem(kTemplateNameField));
    return FALSE;
}

void CRepSaveRecordDlg::OnOK() {
    CString name;
    GetDlgItemText(kTemplateNameField, name);
    // Trimmed first, so a name of blanks alone is refused like an empty one.
    name.Trim();
    if (name.IsEmpty()) {
        tellAboutRecords(kStrNoTemplateName);
        GotoDlgCtrl(GetDlgItem(kTemplateNameField));
        return;
    }
    // With no list m_record keeps its -1, and the caller must use the selected record instead.
    if (!m_records.empty()) {
        const LRESULT chosen = SendDlgItemMessage(kPageRecordList, LB_GETCURSEL, 0, 0);
        if (chosen < 0 || size_t(chosen) >= m_records.size()) {
            tellAboutRecords(kStrPickRecord);
            return;
        }
        m_record = int(chosen);
    }
    m_name = static_cast<LPCSTR>(name);
    CZylDialog::OnOK();
}

CRepLoadRecordDlg::CRepLoadRecordDlg(std::vector<std::string> templates, CWnd* parent)
    : CZylDialog(kLoadRecordDialog, parent), m_templates(std::move(templates)) {}

BOOL CRepLoadRecordDlg::OnInitDialog() {
    CZylDialog::OnInitDialog();
    fillRecordList(*this, kRecordTemplateList, m_templates);
    return TRUE;
}

void CRepLoadRecordDlg::OnOK() {
    const LRESULT chosen = SendDlgItemMessage(kRecordTemplateList, LB_GETCURSEL, 0, 0);
    // Without a valid row the dialog simply stays open.
    if (chosen < 0 || size_t(chosen) >= m_templates.size()) return;
    m_name = m_templates[size_t(chosen)];
    CZylDialog::OnOK();
}

// Records inside groups are not searched, and unnamed ones are left out because they could not be
// told apart in a list of names. A null component fails the cast and is skipped too.
std::vector<CZylReportRecord*> repRecordsOfPage(CZylReportModel& model) {
    std::vector<CZylReportRecord*> records;
    for (int i = 0; i < model.GetComponentCount(); ++i)
        if (auto* record = dynamic_cast<CZylReportRecord*>(model.GetComponent(i)); record && !record->GetName().IsEmpty())
            records.push_back(record);
    return records;
}

LRESULT repSaveRecordAsTemplate() {
    CZylReportModel* model = repGetCurrentModel(TRUE);
    if (!model) return kRecordCommandNotDone;
    CZylReportRecord* record = selectedRecordOfPage();
    std::vector<CZylReportRecord*> records;
    std::vector<std::string> names;
    // A selected record is taken as it is, even without a name; the page is searched only when
    // there is none.
    if (!record) {
        records = repRecordsOfPage(*model);
        if (records.empty()) {
            tellAboutRecords(kStrNoRecordOnPage);
            return kRecordCommandNotDone;
        }
        // Names and records are filled in the same order, so row 1 of the list stands for
        // records[1].
        for (const CZylReportRecord* r : records) names.emplace_back(static_cast<LPCSTR>(r->GetName()));
    }
    std::string name;
    {
        CAfxResourceScope resources(repGetResourceHandle());
        CRepSaveRecordDlg dialog(std::move(names));
        if (dialog.DoModal() != IDOK) return kRecordCommandCancelled;
        name = dialog.GetTemplateName();
        // The index is in range here: with a list, the dialog ends with OK only after checking the
        // row against the same number of names.
        if (!record) record = records[size_t(dialog.GetRecordIndex())];
    }
    return shownErrors([&] { return repSaveRecord(name.c_str(), record); }) == 0 ? kRecordCommandDone : kRecordCommandNotDone;
}

LRESULT repLoadRecordTemplate() {
    CZylReportDatabase* database = repGetCurrentDatabase(TRUE);
    if (!database) return kRecordCommandNotDone;
    std::vector<std::string> templates;
    // A failed read ends the command here, so an empty list below really means that the report has
    // no record templates.
    if (shownErrors([&] { return database->ReadComponentTemplateNames(templates, kRecordTemplates); }) != 0)
        return kRecordCommandNotDone;
    if (templates.empty()) {
        tellAboutRecords(kStrNoRecordTemplate);
        return kRecordCommandNotDone;
    }
    std::string name;
    {
        CAfxResourceScope resources(repGetResourceHandle());
        // The names move into the dialog, so the test for emptiness has to come before this.
        CRepLoadRecordDlg dialog(std::move(templates));
        if (dialog.DoModal() != IDOK) return kRecordCommandCancelled;
        name = dialog.GetTemplateName();
    }
    return shownErrors([&] { return repLoadRecord(name.c_str()); }) == 0 ? kRecordCommandDone : kRecordCommandNotDone;
}
