/*
 * Lets the user pick a directory, starting from the one in an edit control, which stays unchanged
 * on cancel.
 */
#include "directory_field.h"

#include <cstring>
#include <string>

#include "move_dialog.h"
#include "util.h"
#include "zylutil/directory_dialog.h"

bool arcBrowseDirectoryField(HWND dialog, int edit) {
    char folder[MAX_PATH] = {};
    ::GetDlgItemText(dialog, edit, folder, sizeof folder);
    std::string start = folder;
    CArcUtil::AddBackslashIfDrive(&start);
    // The last byte is left alone, so the text stays terminated.
    std::strncpy(folder, start.c_str(), sizeof folder - 1);
    if (dlgGetDir(dialog, folder, sizeof folder, nullptr) != 1) return false;
    ::SetDlgItemText(dialog, edit, arcWithoutTrailingSeparator(folder).c_str());
    return true;
}
