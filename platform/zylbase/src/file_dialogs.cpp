// The folders of the file dialogs, loading the files a dialog chose, and
// the slot a multiple-file load names.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "afx/commdlg.h"
#include "zylbase/documents.h"
#include "zylbase/file_types.h"
#include "zylutil/profile.h"

namespace zylbase_dialogs {

// Remembers a folder per file type in the profile, opens the files named in a dialog's buffer, and
// holds the slot number for multiple-file loads. The slot and the switch that freezes the folders
// are process-wide state, and their setters return the old value so that a caller can restore it.
WORD g_multiLoadSlot = 0;

std::string keyOf(WORD fileType) { return "Dir" + std::to_string(fileType); }

}  // namespace zylbase_dialogs

DWORD sysGetDlgDir(WORD fileType, DWORD, LPSTR folder, DWORD size) {
    if (!folder || size == 0) return 0;
    appGetProfileString("FileDialogs", zylbase_dialogs::keyOf(fileType).c_str(), "", folder, size, 1);
    // A stored folder wins; the current directory is used only when the profile yields none.
    if (!*folder && !GetCurrentDirectory(size, folder)) folder[0] = 0;
    return static_cast<DWORD>(std::strlen(folder));
}

namespace {
bool g_dialogDirsFixed = false;  // sysDisableSetDlgDir
}  // namespace

BOOL sysDisableSetDlgDir(BOOL disable) {
    const BOOL previous = g_dialogDirsFixed ? TRUE : FALSE;
    g_dialogDirsFixed = disable != FALSE;
    return previous;
}

BOOL sysSetDlgDir(WORD fileType, DWORD, LPCSTR folder) {
    if (!folder) return FALSE;
    // While folders are fixed, the request reports success but writes nothing.
    if (g_dialogDirsFixed) return TRUE;
    return appWriteProfileString("FileDialogs", zylbase_dialogs::keyOf(fileType).c_str(), folder, 1);
}

// Works in place and returns the same pointer: "C:\temp\" becomes "C:/temp". A lone "/" is kept.
LPSTR sysMakeCommdlgDir(LPSTR folder) {
    if (!folder) return folder;
    for (char* c = folder; *c; ++c)
        if (*c == '\\') *c = '/';
    size_t n = std::strlen(folder);
    while (n > 1 && folder[n - 1] == '/') folder[--n] = 0;
    return folder;
}

int dlgLoadFiles(LPCSTR buffer, DWORD) {
    if (!buffer || !*buffer) return 0;
    std::vector<std::string> parts;
    // The buffer is a run of zero-ended strings closed by an empty one. A single string is a
    // complete path; with several, the first is the folder, so "/a", "x", "y" open /a/x and /a/y.
    for (const char* at = buffer; *at; at += std::strlen(at) + 1) parts.emplace_back(at);
    std::vector<std::string> paths;
    if (parts.size() == 1) {
        paths = parts;
    } else {
        for (size_t i = 1; i < parts.size(); ++i) paths.push_back(parts[0] + "/" + parts[i]);
    }
    int result = 1;
    for (const std::string& path : paths)
        if (!baseOpenDocumentFile(path.c_str(), 0)) result = 0;
    return result;
}

BOOL vurGetMultiLoadBuffer(WORD* number) {
    // Slot 0 means none is set, and number is then left unwritten.
    if (!zylbase_dialogs::g_multiLoadSlot) return FALSE;
    if (number) *number = zylbase_dialogs::g_multiLoadSlot;
    return TRUE;
}

WORD sysSetMultiLoadBuffer(WORD number) {
    const WORD previous = zylbase_dialogs::g_multiLoadSlot;
    zylbase_dialogs::g_multiLoadSlot = number;
    return previous;
}

DWORD dlgGetOpenFileNameSize(void) { return DWORD(sizeof(OPENFILENAME)); }
