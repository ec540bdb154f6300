/*
 * Asks where a new page goes, starting from the choice stored in the profile, then stores the new
 * choice and adds the page to the current document.
 */
#include "new_page_dialog.h"

#include "report_accessors.h"
#include "report_doc.h"
#include "report_errors.h"

#include <zylutil/profile.h>

namespace {

constexpr DWORD kNewPageHelp = 44134;
constexpr const char* kSection = "Report";
constexpr const char* kAppendKey = "AppendPage";

}  // namespace

CRepNewPageDlg::CRepNewPageDlg(CWnd* parent) : CZylDialog(kNewPageDialog, parent, kNewPageHelp) {}

BOOL CRepNewPageDlg::OnInitDialog() {
    CZylDialog::OnInitDialog();
    const BOOL append = appGetProfileInt(kSection, kAppendKey, 1, 0) != 0;
    CheckDlgButton(kAppendPageButton, append ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(kInsertPageButton, append ? BST_UNCHECKED : BST_CHECKED);
    return TRUE;
}

void CRepNewPageDlg::OnOK() {
    // Append is the fallback: it is also taken when neither button is checked.
    const BOOL append = IsDlgButtonChecked(kInsertPageButton) != BST_CHECKED;
    CZylDialog::OnOK();
    // Stored before the page is made, so the choice is kept even when adding the page throws.
    appWriteProfileInt(kSection, kAppendKey, append ? 1 : 0, 0);
    try {
        CZylReportDoc* document = repGetCurrentDoc(FALSE);
        if (append) document->AppendPage(TRUE, -2);
        else document->InsertPage(-2);
    } catch (CException* e) {
        repReportException(e);
    }
}
