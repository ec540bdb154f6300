/*
 * Shows the archive's settings and takes over the edited values. The caller fills in thumbnail
 * size, file type, subtype, quality and directory before DoModal, while OnInitDialog rereads the
 * volume size, naming and limit from the archive. OnOK checks the directory, the file type and the
 * number fields before it copies the controls into the public members, and a failed check leaves
 * the dialog open. The caller then stores those members, except the volume size, which OnOK writes
 * itself.
 */
#include "settings_dialog.h"

#include <cstring>

#include "directory_field.h"
#include "document.h"
#include "move_dialog.h"
#include "storage_options.h"
#include "zylbase/file_types.h"
#include "texts.h"
#include "util.h"
#include "volumes.h"
#include "zylutil/numeric_fields.h"
#include "zylutil/profile.h"

IMPLEMENT_DYNAMIC(CArcDlgDbSettings, CDialog)

BEGIN_MESSAGE_MAP(CArcDlgDbSettings, CDialog)
ON_BN_CLICKED(1001, &CArcDlgDbSettings::OnBrowse)
ON_CBN_SELCHANGE(1002, &CArcDlgDbSettings::OnStorageChange)
ON_CBN_SELCHANGE(1003, &CArcDlgDbSettings::OnStorageChange)
ON_BN_CLICKED(1008, &CArcDlgDbSettings::OnNameByFormat)
ON_BN_CLICKED(1009, &CArcDlgDbSettings::OnResetFormat)
ON_BN_CLICKED(1011, &CArcDlgDbSettings::OnLimitMode)
ON_BN_CLICKED(1012, &CArcDlgDbSettings::OnLimitMode)
ON_BN_CLICKED(1013, &CArcDlgDbSettings::OnLimitMode)
ON_BN_CLICKED(1015, &CArcDlgDbSettings::OnConfirmInsertion)
ON_BN_CLICKED(9, &CArcDlgDbSettings::OnHelp)
END_MESSAGE_MAP()

CArcDlgDbSettings::CArcDlgDbSettings(CWnd* parent) : CDialog(125u, parent) {}

bool CArcDlgDbSettings::Checked(int id) const {
    return ::SendDlgItemMessage(m_hWnd, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CArcDlgDbSettings::Enable(int id, bool on) { ::EnableWindow(::GetDlgItem(m_hWnd, id), on); }

BOOL CArcDlgDbSettings::OnInitDialog() {
    CDialog::OnInitDialog();
    // A document set by the caller wins over the active one. With neither, the dialog ends as
    // cancelled, so OnOK can rely on doc.
    if (!doc) doc = CArcUtil::GetValidActiveDoc();
    if (!doc) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    CArcDbSettings& settings = doc->Settings();
    arcInitStorageOptions(m_hWnd, 1005, thumbnailSize, 1002, fileType, 1003, fileSubType, 1004, &quality);
    settings.RereadVolumeSize();
    volumeSizeField_ = volumeSize = settings.GetVolumeSize();
    // The number fields are given the addresses of members, so these must live as long as the
    // dialog. The volume size is edited through a separate double and copied back to the int in
    // OnOK.
    nedInit(::GetDlgItem(m_hWnd, 1006), &volumeSizeField_, 0, 100000);
    nedUpdate(::GetDlgItem(m_hWnd, 1006));
    SetDlgItemText(1000, imageDirectory.c_str());
    // Remembered so that OnOK can tell an edited directory from the one given.
    givenImageDirectory_ = imageDirectory;
    settings.RereadNaming();
    nameByFormat = settings.GetColumn3687();
    nameFormat = settings.GetNameFormat();
    switch3691 = settings.GetColumn3691();
    switch3693 = settings.GetColumn3693();
    ::SendDlgItemMessage(m_hWnd, 1008, BM_SETCHECK, nameByFormat ? BST_CHECKED : BST_UNCHECKED, 0);
    SetDlgItemText(1007, nameFormat.c_str());
    ::SendDlgItemMessage(m_hWnd, 1014, BM_SETCHECK, switch3691 ? BST_CHECKED : BST_UNCHECKED, 0);
    ::SendDlgItemMessage(m_hWnd, 1015, BM_SETCHECK, switch3693 ? BST_CHECKED : BST_UNCHECKED, 0);
    // Setting a check mark by message sends no click notification, so the dependent controls are
    // brought into line by a direct call.
    OnNameByFormat();
    settings.RereadLimit();
    limitMode = settings.GetColumn3689();
    recordLimit = settings.GetColumn3690();
    // The three buttons have consecutive ids, so mode 2 checks 1013. A stored mode above 2, say 7,
    // falls back to 1011.
    CheckRadioButton(1011, 1013, 1011 + (limitMode > 2 ? 0 : limitMode));
    nedInit(::GetDlgItem(m_hWnd, 1010), &recordLimit, 0, 100);
    nedUpdate(::GetDlgItem(m_hWnd, 1010));
    OnLimitMode();
    // Must follow OnNameByFormat and OnLimitMode, which could enable controls again. A read-only
    // archive has every setting disabled. One that is writable but not open exclusively still
    // allows its directory to be changed, if its volumes may be chosen freely.
    if (doc->IsReadOnly() || !doc->IsExclusive()) {
        for (int id = 1002; id <= 1015; ++id) Enable(id, false);
        if (!(!doc->IsReadOnly() && arcCheckVolumePathMode(&settings))) {
            Enable(1000, false);
            Enable(1001, false);
        }
    }
    return TRUE;
}

void CArcDlgDbSettings::OnStorageChange() { arcApplyStorageRules(m_hWnd, 1002, 1003, 1004); }

void CArcDlgDbSettings::OnNameByFormat() {
    const bool on = Checked(1008);
    Enable(1007, on);
    Enable(1009, on);
}

void CArcDlgDbSettings::OnResetFormat() { SetDlgItemText(1007, "%n %i"); }

// The number field is off while the first mode is chosen. It also takes its state from that
// button, so it stays off when the whole group is disabled.
void CArcDlgDbSettings::OnLimitMode() { Enable(1010, !Checked(1011) && ::IsWindowEnabled(::GetDlgItem(m_hWnd, 1011))); }

void CArcDlgDbSettings::OnConfirmInsertion() {
    // The message appears only when the box is cleared, and the box stays cleared.
    if (!Checked(1015)) {
        arc::ResourceScope resources;
        arcMessageBox(4056, nullptr, MB_ICONEXCLAMATION, IDOK);
    }
}

void CArcDlgDbSettings::OnBrowse() { arcBrowseDirectoryField(m_hWnd, 1000); }

void CArcDlgDbSettings::OnHelp() { arcShowHelp(32076); }

void CArcDlgDbSettings::OnOK() {
    arc::ResourceScope resources;
    char typed[MAX_PATH + 1] = {};
    ::GetDlgItemText(m_hWnd, 1000, typed, sizeof typed);
    std::string directory = typed;
    // A directory inside another archive's volume is refused.
    if (!appGetProfileInt("Database", "AllowVolumesFromOtherDbs", 0, 2)) {
        // Checks the directory and then each parent, because the marker may lie further up.
        // "D:\a\b" is followed by "D:\a" and "D:", where no separator is left and the loop ends.
        // One of the archive's own volumes does not end the search.
        for (std::string at = arcWithoutTrailingSeparator(directory); !at.empty();) {
            std::string markerName, markerLabel;
            if (CArcVolumes::ReadMarker(at, &markerName, &markerLabel) && !doc->Volumes().IsOwnVolume(at)) {
                arcMessageBox(3830, nullptr, MB_ICONSTOP, IDOK);
                return;
            }
            const size_t cut = at.find_last_of("/\\");
            if (cut == std::string::npos || cut == 0) break;
            at.erase(cut);
        }
    }
    // An unchanged or empty directory is not validated, so the other settings can be saved even if
    // the old directory can't be reached.
    if (directory != givenImageDirectory_ && !directory.empty() && !arcUtil().ValidateDirectoryField(m_hWnd, 1000))
        return;
    CArcUtil::AddBackslashIfDrive(&directory);
    char typeName[64] = {};
    ::GetDlgItemText(m_hWnd, 1002, typeName, sizeof typeName);
    const WORD type = sysGetFileType(typeName);
    // The type is found by the text of the combo box. An unknown name puts the focus back there
    // and keeps the dialog open.
    if (!type) {
        arcMessageBox(3966, nullptr, MB_ICONSTOP, IDOK);
        ::SetFocus(::GetDlgItem(m_hWnd, 1002));
        return;
    }
    // Has to succeed before the bound members are used, as volumeSizeField_ is below.
    if (!nedUpdate(::GetDlgItem(m_hWnd, 1004), TRUE) || !nedUpdate(::GetDlgItem(m_hWnd, 1006), TRUE) ||
        !nedUpdate(::GetDlgItem(m_hWnd, 1010), TRUE))
        return;
    thumbnailSize = arcComboSelection(m_hWnd, 1005, thumbnailSize);
    fileType = type;
    fileSubType = static_cast<WORD>(arcComboSelection(m_hWnd, 1003, fileSubType));
    volumeSize = static_cast<int>(volumeSizeField_);
    // The command that opens this dialog does not store the volume size, so it is written here.
    doc->Settings().SetVolumeSize(volumeSize);
    nameByFormat = Checked(1008) ? 1 : 0;
    char format[261] = {};
    ::GetDlgItemText(m_hWnd, 1007, format, sizeof format);
    nameFormat = format;
    switch3691 = Checked(1014) ? 1 : 0;
    switch3693 = Checked(1015) ? 1 : 0;
    imageDirectory = directory;
    const int mode = GetCheckedRadioButton(1011, 1013);
    // No checked button gives 0 and so mode 0. Button 1012 gives mode 1.
    limitMode = static_cast<WORD>(mode ? mode - 1011 : 0);
    EndDialog(IDOK);
}
