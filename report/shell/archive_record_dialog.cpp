/*
 * Lets the person pick one field of the image database's records. The chooser function reads the
 * fields first, hands them to the dialog as entries and runs it; the dialog lists the names and,
 * on OK, turns the selected text back into an entry. The entries must be filled before DoModal,
 * since the list is built once at the start.
 */
#include "archive_record_dialog.h"

#include "archive_record_reader.h"
#include "report_module.h"
#include "report_shell.h"

#include <afx/module_state.h>

#include <string>

namespace {

constexpr UINT kArchiveRecordHelp = 44115;
constexpr int kChoiceDeclined = 1024;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgArchiveRecord, CZylDialog)
    ON_LBN_DBLCLK(kArchiveFieldList, &CDlgArchiveRecord::OnDoubleClick)
END_MESSAGE_MAP()

CDlgArchiveRecord::CDlgArchiveRecord(CWnd* parent) : CZylDialog(kArchiveRecordDialog, parent, kArchiveRecordHelp) {}

BOOL CDlgArchiveRecord::OnInitDialog() {
    CZylDialog::OnInitDialog();
    for (const CZylArchiveRecordInfo& entry : m_entries)
        SendDlgItemMessage(kArchiveFieldList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(entry.m_name)));
    SendDlgItemMessage(kArchiveFieldList, LB_SETCURSEL, 0, 0);
    GotoDlgCtrl(GetDlgItem(kArchiveFieldList));
    // FALSE tells the framework that the focus has been set here.
    return FALSE;
}

void CDlgArchiveRecord::OnOK() {
    const LRESULT index = SendDlgItemMessage(kArchiveFieldList, LB_GETCURSEL, 0, 0);
    m_selectedText.Empty();
    if (index >= 0) {
        const LRESULT length = SendDlgItemMessage(kArchiveFieldList, LB_GETTEXTLEN, WPARAM(index), 0);
        // LB_GETTEXTLEN leaves out the terminating zero, so a name of 8 characters needs 9 bytes;
        // an error result counts as length 0.
        std::string text(size_t(length > 0 ? length : 0) + 1, '\0');
        SendDlgItemMessage(kArchiveFieldList, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
        m_selectedText = text.c_str();
    }
    // Matching by text instead of index keeps the choice right even if the list box sorts its
    // lines.
    for (const CZylArchiveRecordInfo& entry : m_entries)
        if (entry.m_name == m_selectedText) m_chosen = entry;
    EndDialog(IDOK);
}

// The first click has already selected the line that OnOK reads.
void CDlgArchiveRecord::OnDoubleClick() { OnOK(); }

int repChooseArchiveRecord(CZylArchiveRecordInfo* entry) {
    CZylArchiveRecordReader reader;
    reader.OpenRecords({});
    std::vector<tagREPARCHIVEFIELD> fields;
    reader.ListFields(&fields);
    CDlgArchiveRecord dialog;
    // The values must stand in the order in which CZylArchiveRecordInfo declares its members.
    for (const tagREPARCHIVEFIELD& field : fields)
        dialog.m_entries.push_back({field.number, field.type, field.name.c_str(), field.text.c_str(),
                                    field.reserved[0], field.reserved[1]});
    INT_PTR answer = IDCANCEL;
    {
        CAfxResourceScope resources(repGetResourceHandle());
        answer = dialog.DoModal();
    }
    if (answer == IDCANCEL) return kChoiceDeclined;
    if (entry) *entry = dialog.m_chosen;
    return 0;
}
