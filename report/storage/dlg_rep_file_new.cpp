// The new-report dialog: page templates to make a report or a template from.
#include "dlg_rep_file.h"

#include "report_errors.h"
#include "report_module.h"
#include "report_options.h"

#include <zylutil/paths.h>
#include <zylutil/profile.h>

namespace {

constexpr UINT kNewDialogTemplate = 1000;
constexpr UINT kNewDialogHelp = 44113;
constexpr UINT kStrGeneral = 250;
constexpr UINT kStrNewUserTemplates = 251;
constexpr UINT kStrWorkgroupTemplates = 252;
constexpr const char* kGeneralFolder = "Report/General";

}  // namespace

CDlgRepFileNew::CDlgRepFileNew(CWnd* parent) : CDlgRepFile(kNewDialogTemplate, parent, kNewDialogHelp) {}

void CDlgRepFileNew::DoDataExchange(CDataExchange* dx) {
    CDlgRepFile::DoDataExchange(dx);
    // DDX_Radio stores the zero-based place of the checked button in the group that starts at
    // 1004, so reordering the buttons changes what m_createKind means.
    DDX_Radio(dx, 1004, m_createKind);
}

BOOL CDlgRepFileNew::OnInitDialog() {
    CDlgRepFile::OnInitDialog();
    try {
        char general[MAX_PATH] = "";
        sysCvtToAbsPath(kGeneralFolder, general, sizeof general);
        AddGroup(CString(repLoadString(kStrGeneral)), general, kTemplates);
        AddOptionsFolderGroup(&CZylReportOptions::GetUserTemplateDirectory, kStrNewUserTemplates, kTemplates);
        AddOptionsFolderGroup(&CZylReportOptions::GetWorkgroupTemplateDirectory, kStrWorkgroupTemplates, kTemplates);
        LoadUserGroups(kNewDialog);

        // The dialog opens on the first tab that holds the default template.
        bool found = false;
        for (int tab = 0; tab < int(m_groupCount) && !found; ++tab) {
            // Each tab is really selected and filled, because m_itemToSelect is read only after
            // FillList. A hit on tab 1 leaves tab 1 and its list showing.
            m_tabs.SetCurSel(tab);
            FillList();
            found = m_itemToSelect >= 0;
        }
        if (found) {
            SelectItem(m_itemToSelect);
        } else {
            // The failed search ends on the last tab, so the first is selected and its list filled
            // again.
            m_tabs.SetCurSel(0);
            FillList();
        }

        char last[MAX_PATH] = "";
        appGetProfileString("Report", "LastTemplate", LastTemplateName(), last, sizeof last, 0);
        LastTemplateName() = last;
        LVFINDINFO find{};
        find.flags = LVFI_STRING;
        find.psz = last;
        // The search begins at the first item (-1) and covers just the list now showing; an empty
        // name skips it. A hit replaces the selection of the default template.
        const int item = last[0] ? int(m_list.Send(LVM_FINDITEM, WPARAM(-1), reinterpret_cast<LPARAM>(&find))) : -1;
        if (item >= 0) {
            SetRememberedItem(item);
            SelectItem(item);
        }
        EnableButtons(m_list.GetSelectedIndex() >= 0);
    } catch (CException* e) {
        repReportException(e);
    }
    return TRUE;
}

void CDlgRepFileNew::OnOK() {
    // Moves the radio choice into m_createKind; if that fails, OnOK ends here and no template name
    // is stored.
    if (!UpdateData(TRUE)) return;
    CDlgRepFile::OnOK();
    const int item = RememberedItem();
    // Without a valid remembered item the earlier template name stays stored.
    if (item < 0 || item >= m_list.GetItemCount()) return;
    LastTemplateName() = m_list.GetItemText(item, 0);
    appWriteProfileString("Report", "LastTemplate", LastTemplateName(), 0);
}
