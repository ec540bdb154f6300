/*
 * Implements three dialogs that ask for a volume's directory, for a new volume's name and for
 * where files should go, together with the search for a volume below a directory. Each dialog
 * copies its members into the controls at the start and takes the user's input back in OnOK, so
 * callers read the result after the dialog has ended with IDOK. The directory dialog goes further:
 * its Browse button runs the volume browser, then the search, and closes the dialog itself once
 * the wanted volume turns up.
 */
#include "volume_dialogs.h"

#include <cstdio>
#include <filesystem>

#include "move_dialog.h"
#include "util.h"
#include "volume_browser.h"
#include "volumes.h"
#include "window_text.h"

IMPLEMENT_DYNAMIC(CArcDlgVolume, CDialog)
IMPLEMENT_DYNAMIC(CArcDlgVolumeName, CDialog)
IMPLEMENT_DYNAMIC(CArcDlgVolumeChoice, CDialog)

BEGIN_MESSAGE_MAP(CArcDlgVolume, CDialog)
ON_BN_CLICKED(1002, &CArcDlgVolume::OnBrowse)
ON_BN_CLICKED(9, &CArcDlgVolume::OnHelp)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CArcDlgVolumeName, CDialog)
ON_EN_CHANGE(1000, &CArcDlgVolumeName::OnNameChange)
ON_BN_CLICKED(9, &CArcDlgVolumeName::OnHelp)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CArcDlgVolumeChoice, CDialog)
ON_BN_CLICKED(9, &CArcDlgVolumeChoice::OnHelp)
END_MESSAGE_MAP()

std::string arcFindVolumeBelow(const std::string& directory, const std::string& label) {
    // Errors end the walk quietly: a start directory that cannot be opened gives an empty result.
    // The start directory itself is not tested, only what lies below it.
    std::error_code ec;
    const auto options = std::filesystem::directory_options::skip_permission_denied;
    for (auto it = std::filesystem::recursive_directory_iterator(directory, options, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // Linked directories are neither entered nor tested, which keeps the walk from running in
        // circles.
        if (it->is_symlink(ec)) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_directory(ec)) continue;
        // ReadMarker can write through this pointer, so each directory gets a fresh copy of the
        // label.
        std::string wanted = label;
        if (CArcVolumes::ReadMarker(it->path().string(), nullptr, &wanted)) return it->path().string();
    }
    return "";
}

// ---- the directory of a volume ----------------------------------------------------

CArcDlgVolume::CArcDlgVolume(const std::string& caption, const std::string& message, const std::string& directory,
                             bool allowEdit)
    : CDialog(109u), caption_(caption), message_(message), directory_(directory), allowEdit_(allowEdit) {}

BOOL CArcDlgVolume::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!caption_.empty()) SetWindowText(caption_.c_str());
    SetDlgItemText(1001, message_.c_str());
    SetDlgItemText(1000, directory_.c_str());
    // The path can then be changed only through Browse.
    if (!allowEdit_) ::EnableWindow(::GetDlgItem(m_hWnd, 1000), FALSE);
    CArcUtil::SelectAndFocus(m_hWnd, 1000);
    // FALSE tells the dialog manager that the focus is already set; TRUE would move it to the
    // default control.
    return FALSE;
}

void CArcDlgVolume::OnBrowse() {
    std::string folder = arcItemText(m_hWnd, 1000);
    bool found = false;
    if (arcBrowseVolumeDirectory(m_hWnd, &folder, wantedName, wantedLabel, &found) != 1) return;
    const std::string chosen = arcWithoutTrailingSeparator(folder);
    // The edit must be filled before OnOK is called, because OnOK reads the directory from there.
    SetDlgItemText(1000, chosen.c_str());
    // The wanted volume seen by the browser, or found below the chosen
    // directory, ends the dialog at once.
    if (found) {
        OnOK();
        return;
    }
    if (wantedLabel.empty()) return;
    const HCURSOR before = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    const std::string below = arcFindVolumeBelow(chosen, wantedLabel);
    ::SetCursor(before);
    // If nothing is found, the dialog stays open with the chosen directory in the edit, and the
    // user decides.
    if (below.empty()) return;
    SetDlgItemText(1000, below.c_str());
    OnOK();
}

void CArcDlgVolume::OnOK() {
    std::string text = arcItemText(m_hWnd, 1000);
    CArcUtil::AddBackslashIfDrive(&text);
    // Directory() changes only here, so after a cancel it still returns the initial path.
    directory_ = text;
    EndDialog(IDOK);
}

void CArcDlgVolume::OnHelp() { arcShowHelp(32100); }

// ---- the name of a new volume ---------------------------------------------------

CArcDlgVolumeName::CArcDlgVolumeName(const std::string& message, const std::string& name)
    : CDialog(108u), message_(message), name_(name) {}

BOOL CArcDlgVolumeName::OnInitDialog() {
    CDialog::OnInitDialog();
    ::SendDlgItemMessage(m_hWnd, 1000, EM_LIMITTEXT, 20, 0);
    SetDlgItemText(1001, message_.c_str());
    SetDlgItemText(1000, name_.c_str());
    // Called directly so that the OK button also fits the initial name, which may be empty.
    OnNameChange();
    CArcUtil::SelectAndFocus(m_hWnd, 1000);
    return FALSE;
}

void CArcDlgVolumeName::OnNameChange() {
    ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), !arcItemText(m_hWnd, 1000).empty());
}

void CArcDlgVolumeName::OnOK() {
    name_ = arcItemText(m_hWnd, 1000);
    // An empty name keeps the dialog open, even if OK is triggered without its button.
    if (name_.empty()) return;
    EndDialog(IDOK);
}

void CArcDlgVolumeName::OnHelp() { arcShowHelp(32098); }

// ---- where the files of new records go ---------------------------------------------

CArcDlgVolumeChoice::CArcDlgVolumeChoice(const std::string& directory, int choice, bool allowOther)
    : CDialog(119u), directory_(directory), choice_(choice), allowOther_(allowOther) {}

BOOL CArcDlgVolumeChoice::OnInitDialog() {
    CDialog::OnInitDialog();
    char format[256] = {}, text[600] = {};
    ::GetDlgItemText(m_hWnd, 1000, format, sizeof format);
    // The control's template text is the format and needs exactly one %s for the directory. The
    // result is cut at 599 characters.
    std::snprintf(text, sizeof text, format, directory_.c_str());
    SetDlgItemText(1000, text);
    if (choice_ < 1 || choice_ > 3) choice_ = 1;
    if (!allowOther_) {
        ::EnableWindow(::GetDlgItem(m_hWnd, 1002), FALSE);
        // A disabled button must not be preselected, so choice 2 becomes 3.
        if (choice_ == 2) choice_ = 3;
    }
    // The button ids are 1000 plus the choice: choice 3 checks 1003, and OnOK subtracts 1000
    // again.
    CheckRadioButton(1001, 1003, 1000 + choice_);
    ::SetFocus(::GetDlgItem(m_hWnd, 1000 + choice_));
    return FALSE;
}

void CArcDlgVolumeChoice::OnOK() {
    const int checked = GetCheckedRadioButton(1001, 1003);
    // Zero means that no button is checked; the earlier choice then stays.
    if (checked) choice_ = checked - 1000;
    EndDialog(IDOK);
}

void CArcDlgVolumeChoice::OnHelp() { arcShowHelp(32099); }
