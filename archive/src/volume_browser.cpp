/*
 * Runs the directory dialog and tells the user, for each directory selected, whether it holds the
 * wanted volume. arcBrowseVolumeDirectory puts the wanted name and label into globals, since the
 * hook gets no other context, and clears them when the dialog is closed. The hook passes each
 * selection to the marker check, whose result sets the text, the icon, the OK button and the found
 * flag. The state is shared, so two browsers must not run at the same time.
 */
#include "volume_browser.h"

#include <cstring>

#include "texts.h"
#include "util.h"
#include "volume_dialogs.h"
#include "volumes.h"
#include "zylutil/dialog_store.h"
#include "zylutil/directory_dialog_hook.h"
#include "zylutil/system.h"

namespace arc_volume_browser {

// The volume the open browser looks for, and whether it saw it last.
std::string g_wantedName, g_wantedLabel;
// Holds the result for the last selection only; the caller reads it after the dialog has closed.
bool g_found = false;
// Where the browser was when it closed last.
tagDLGPOS g_position{};

void showStatus(HWND dialog, const std::string& text, bool found) {
    ::SetDlgItemText(dialog, 1281, text.c_str());
    const HICON icon = ::LoadIcon(arc::resourceInstance(), MAKEINTRESOURCE(found ? 98 : 97));
    ::SendDlgItemMessage(dialog, 1282, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    // Without a wanted volume any directory may be chosen.
    ::EnableWindow(::GetDlgItem(dialog, IDOK), found || g_wantedLabel.empty());
    g_found = found;
}

// Three results are shown: the wanted volume, another volume with its name, or no volume. With an
// empty wanted label the first cannot occur, so the found flag stays false although OK is enabled.
void onSelection(HWND dialog, const char* directory) {
    std::string other;
    if (arcCheckVolumeMarker(directory, g_wantedLabel, &other))
        showStatus(dialog, arcUtil().GetString(3948), true);
    else if (!other.empty())
        showStatus(dialog, arcUtil().GetString(3948) + ": '" + other + "'", false);
    else
        showStatus(dialog, arcUtil().GetString(3949), false);
}

// Searches below the typed directory; a find is put into the edit and
// taken as if Enter was pressed in it.
void searchBelow(HWND dialog) {
    char typed[MAX_PATH] = {};
    ::GetDlgItemText(dialog, DLGDIR_PATHEDIT, typed, sizeof typed);
    const HCURSOR before = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    // Without a wanted label there is nothing to search for, and the edit is left alone.
    const std::string found = g_wantedLabel.empty() ? "" : arcFindVolumeBelow(typed, g_wantedLabel);
    ::SetCursor(before);
    if (found.empty()) return;
    ::SetDlgItemText(dialog, DLGDIR_PATHEDIT, found.c_str());
    ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
}

// What was typed becomes a full path ending in a separator.
void completeTypedPath(HWND dialog) {
    char typed[MAX_PATH] = {};
    ::GetDlgItemText(dialog, DLGDIR_PATHEDIT, typed, sizeof typed);
    char full[MAX_PATH] = {};
    const DWORD length = sysCvtToLongFileName(typed, full, sizeof full);
    if (length == 0) return;
    // The slash is added only if there is room for it and the terminator. "/mnt/a" has length 6,
    // so it goes to index 6, and index 7 is still zero from the initialisation.
    if (full[length - 1] != '/' && length + 1 < sizeof full) full[length] = '/';
    ::SetDlgItemText(dialog, DLGDIR_PATHEDIT, full);
}

// Saves the position on destruction and restores it once the dialog reports that it is ready, so
// the browser reopens where it was closed.
UINT_PTR CALLBACK hook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        dlgSavePos(dialog, &g_position);
        return 0;
    case WM_NOTIFY:
        if (reinterpret_cast<const NMHDR*>(lParam)->code == static_cast<UINT>(DLGDIR_INITDONE))
            dlgRestorePos(dialog, &g_position);
        return 0;
    case DLGDIR_SELCHANGED:
        onSelection(dialog, reinterpret_cast<const char*>(lParam));
        return 1;
    case WM_COMMAND:
        if (LOWORD(wParam) == DLGDIR_PATHLEFT) {
            completeTypedPath(dialog);
            return 1;
        }
        if (LOWORD(wParam) != 1000) return 0;
        searchBelow(dialog);
        return 1;
    default:
        return 0;
    }
}

}  // namespace arc_volume_browser

bool arcCheckVolumeMarker(const std::string& directory, const std::string& wantedLabel, std::string* otherName) {
    std::string name, label;
    // Without a readable marker otherName is not touched. Callers pass in an empty string and can
    // so tell "no volume" from "another volume".
    if (!CArcVolumes::ReadMarker(directory, &name, &label)) return false;
    if (!wantedLabel.empty() && label == wantedLabel) return true;
    if (otherName) *otherName = name;
    return false;
}

int arcBrowseVolumeDirectory(HWND parent, std::string* directory, const std::string& wantedName,
                             const std::string& wantedLabel, bool* found) {
    using namespace arc_volume_browser;
    g_wantedName = wantedName;
    g_wantedLabel = wantedLabel;
    g_found = false;
    std::string title = arcUtil().GetString(3947);
    if (!wantedName.empty()) title += " '" + wantedName + "'";
    char folder[MAX_PATH] = {};
    // The buffer starts zeroed and its last byte is never written, so a longer path is cut but
    // still terminated.
    std::strncpy(folder, directory->c_str(), sizeof folder - 1);
    const int answer = dlgGetDir(folder, title.c_str(), parent, arc::resourceInstance(), 135, &hook, 32103);
    if (answer == 1) *directory = folder;
    // Both conditions are needed, as the user can cancel while the wanted volume is selected.
    if (found) *found = answer == 1 && g_found;
    g_wantedName.clear();
    g_wantedLabel.clear();
    return answer;
}
