/*
 * Lets the user pick the target folder and whether attached documents go along, and shows how many
 * files and kilobytes that choice comes to. It works on its own copy of the settings, which OnOK
 * fills from the controls. IDOK is returned only after the limit question and the target check
 * have passed, so the caller reads Settings() after that.
 */
#include "export_dialog.h"

#include "move_dialog.h"
#include "util.h"
#include "zylutil/directory_dialog.h"

IMPLEMENT_DYNAMIC(CArcDlgExport, CDialog)

BEGIN_MESSAGE_MAP(CArcDlgExport, CDialog)
ON_BN_CLICKED(1002, &CArcDlgExport::OnBrowse)
ON_BN_CLICKED(1001, &CArcDlgExport::OnDocumentsSwitch)
ON_BN_CLICKED(9, &CArcDlgExport::OnHelp)
END_MESSAGE_MAP()

CArcDlgExport::CArcDlgExport(const ArcExportSettings& settings, const ArcExportTotals totals[2])
    : CDialog(143u), settings_(settings), totals_{totals[0], totals[1]} {}

BOOL CArcDlgExport::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(1000, settings_.folder.c_str());
    // Records without image files can give only their documents.
    if (totals_[0].files == 0) {
        settings_.includeDocuments = true;
        ::EnableWindow(::GetDlgItem(m_hWnd, 1001), FALSE);
    }
    CheckDlgButton(1001, settings_.includeDocuments ? BST_CHECKED : BST_UNCHECKED);
    ShowTotal();
    CArcUtil::SelectAndFocus(m_hWnd, 1000);
    // FALSE tells the dialog manager that the focus is already set; TRUE would move it away from
    // the folder field.
    return FALSE;
}

void CArcDlgExport::ShowTotal() {
    const ArcExportTotals& total = totals_[settings_.includeDocuments ? 1 : 0];
    SetDlgItemText(1003, arcUtil().Format(4123, total.files, static_cast<unsigned long long>(total.bytes / 1024)).c_str());
}

void CArcDlgExport::OnDocumentsSwitch() {
    settings_.includeDocuments = IsDlgButtonChecked(1001) == BST_CHECKED;
    ShowTotal();
}

void CArcDlgExport::OnBrowse() {
    char folder[MAX_PATH] = {};
    ::GetDlgItemText(m_hWnd, 1000, folder, sizeof folder);
    if (dlgGetDir(m_hWnd, folder, sizeof folder, arcUtil().GetString(4122).c_str()) == 1)
        SetDlgItemText(1000, arcWithoutTrailingSeparator(folder).c_str());
}

void CArcDlgExport::OnHelp() { arcShowHelp(32111); }

void CArcDlgExport::OnOK() {
    char typed[MAX_PATH] = {};
    ::GetDlgItemText(m_hWnd, 1000, typed, sizeof typed);
    settings_.folder = arcWithoutTrailingSeparator(typed);
    settings_.includeDocuments = IsDlgButtonChecked(1001) == BST_CHECKED;
    // The limit is held against files here, not records: 10 records with 30 files pass the
    // command's earlier question at a limit of 20 but ask here.
    if (settings_.includeDocuments && !arcAskExportLimit(settings_.askLimit, static_cast<size_t>(totals_[1].files)))
        return;
    if (!arcExportTargetAccepted(settings_.folder, totals_[settings_.includeDocuments ? 1 : 0].bytes)) {
        CArcUtil::SelectAndFocus(m_hWnd, 1000);
        return;
    }
    EndDialog(IDOK);
}
