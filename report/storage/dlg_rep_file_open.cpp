// The open-report dialog: reports and templates to open, writable or
// read-only.
#include "dlg_rep_file.h"

#include "open_command.h"
#include "report_accessors.h"
#include "report_errors.h"
#include "report_module.h"
#include "report_options.h"

#include <zylutil/profile.h>
#include <zylutil/system.h>

BEGIN_MESSAGE_MAP(CDlgRepFileOpen, CDlgRepFile)
ON_BN_CLICKED(CDlgRepFileOpen::kOtherFileId, &CDlgRepFileOpen::OnOtherFile)
ON_NOTIFY(LVN_ITEMCHANGED, CDlgRepFile::kListId, &CDlgRepFileOpen::OnItemChanged)
ON_WM_CTLCOLOR()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr UINT kOpenDialogTemplate = 1005;
constexpr UINT kOpenDialogHelp = 44114;
constexpr UINT kStrMyReports = 253;
constexpr UINT kStrOpenUserTemplates = 251;
constexpr UINT kStrOpenReport = 329;
constexpr int kReadOnlyBox = 1006;

}  // namespace

CDlgRepFileOpen::CDlgRepFileOpen(CWnd* parent) : CDlgRepFile(kOpenDialogTemplate, parent, kOpenDialogHelp) {}

BOOL CDlgRepFileOpen::OnInitDialog() {
    CDlgRepFile::OnInitDialog();
    try {
        // The brushes must outlive this call, since OnCtlColor hands one out on later paints;
        // OnDestroy frees them.
        m_checkBrush.CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
        m_themedCheckBrush.CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
        if (appGetProfileInt("Report", "OpenReadOnly", 0, 0) == 1) CheckDlgButton(kReadOnlyBox, BST_CHECKED);
        AddOptionsFolderGroup(&CZylReportOptions::GetDocumentDirectory, kStrMyReports, kDocuments);
        AddOptionsFolderGroup(&CZylReportOptions::GetUserTemplateDirectory, kStrOpenUserTemplates, kTemplates);
        LoadUserGroups(kOpenDialog);
        // A remembered tab that this start no longer has gives the first.
        const int remembered = LastOpenGroup();
        // With three groups a remembered 2 is kept, while 3 or -1 gives 0.
        m_tabs.SetCurSel(remembered >= 0 && remembered < int(m_groupCount) ? remembered : 0);
        FillList();
        ShowFolderInTitle();
    } catch (CException* e) {
        repReportException(e);
    }
    return TRUE;
}

void CDlgRepFileOpen::ShowFolderInTitle() {
    CString title;
    title.Format("%s - %s", static_cast<LPCSTR>(repLoadString(kStrOpenReport)), static_cast<LPCSTR>(CurrentFolder()));
    SetWindowText(title);
}

void CDlgRepFileOpen::OnGroupChanged() {
    CDlgRepFile::OnGroupChanged();
    ShowFolderInTitle();
}

void CDlgRepFileOpen::TakeReadOnlyRequest() {
    // Written as 0 too, so that a request from an earlier dialog does not linger.
    repGetModule().m_readOnlyRequest = IsDlgButtonChecked(kReadOnlyBox) == BST_CHECKED ? 1 : 0;
}

void CDlgRepFileOpen::OnOK() {
    CDlgRepFile::OnOK();
    // Kept for the next OnInitDialog, which checks it against the groups present then.
    LastOpenGroup() = int(m_currentGroup);
    TakeReadOnlyRequest();
}

// The dialog ends and the module's own file dialog offers files anywhere;
// what is chosen there is loaded.
void CDlgRepFileOpen::OnOtherFile() {
    TakeReadOnlyRequest();
    // EndDialog only marks a modal dialog as finished; its window goes after this handler returns,
    // so the members can still be set. The result code says that this button was used, and
    // m_otherFileLoaded whether a file was loaded.
    EndDialog(kOtherFileId);
    CString path;
    m_otherFileLoaded = repDoFileDialog(repGetCurrentDoc(TRUE), path, kStrOpenReport,
                                        REP_FD_LOAD_CHOSEN | REP_FD_READ_ONLY_BOX) == 1;
}

void CDlgRepFileOpen::OnItemChanged(NMHDR* header, LRESULT* result) {
    *result = 0;
    if (header->hwndFrom != m_list.GetSafeHwnd()) return;
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    // True just when an item gains the selection: old state 0 and new state LVIS_SELECTED gives
    // true, a focus change on an item already selected gives false.
    const bool selected = (change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED);
    if (selected)
        if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(TRUE);
    // A read-only file stays undeletable whatever else changes.
    tagREPFILEENTRY entry;
    // The present selection decides, not the item in the notice, since moving the selection also
    // sends a notice for the item that loses it. With nothing selected the button is disabled, and
    // the entry's attributes are read only after GetEntry has succeeded.
    const int item = m_list.GetSelectedIndex();
    const BOOL writable = item >= 0 && m_list.GetEntry(int(m_list.GetItemData(item)), &entry) &&
                          !(entry.attributes & FILE_ATTRIBUTE_READONLY);
    m_toolBar.EnableButton(kDeleteCommand, writable);
}

HBRUSH CDlgRepFileOpen::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
    // A check box asks for its background with the message for static controls, hence
    // CTLCOLOR_STATIC. The dialog keeps ownership of the brush it returns.
    if (control && control->GetDlgCtrlID() == kReadOnlyBox && kind == CTLCOLOR_STATIC && sysIsThemeAvailable() &&
        m_themedCheckBrush.GetSafeHandle())
        return HBRUSH(m_themedCheckBrush.GetSafeHandle());
    return CDlgRepFile::OnCtlColor(dc, control, kind);
}

void CDlgRepFileOpen::OnDestroy() {
    // The brush objects must be empty before OnInitDialog can create brushes in them again.
    m_checkBrush.DeleteObject();
    m_themedCheckBrush.DeleteObject();
    CDlgRepFile::OnDestroy();
}
