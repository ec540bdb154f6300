// The base library's open dialog over the framework's file dialog.
#include "zylbase/open_files.h"

#include <cstring>
#include <string>

#include "zylbase/file_filters.h"
#include "zylbase/file_types.h"
#include "zylutil/file_name_dialogs.h"

namespace {

// The folder of a path ("" when it names none).
std::string folderOf(LPCSTR path) {
    // Only '/' separates here: "/data/a.tif" gives "/data", while "/a.tif" gives "" just like a
    // bare name.
    const char* slash = std::strrchr(path, '/');
    return slash ? std::string(path, size_t(slash - path)) : std::string();
}

}  // namespace

extern "C" int docOpenFiles(LPSTR path, WORD* fileType, int count, DWORD flags, HWND owner, LPCSTR title, DWORD) {
    // -1 stands for unusable arguments or a missing filter, 0 for a dialog that was not confirmed.
    if (path == nullptr || fileType == nullptr || count != 1) return -1;
    LPSTR filter = sysGetFileFilterString(nullptr, 0, SYSFF_IMAGE_FILES);
    if (filter == nullptr) return -1;
    // Kept because *fileType is overwritten below, and the folder must be stored under the type it
    // was read for.
    const WORD requested = *fileType;
    char folder[MAX_PATH] = "";
    if (folderOf(path).empty()) sysGetDlgDir(requested, 0, folder, sizeof folder);
    char chosen[MAX_PATH] = "";
    // A path that does not fit with its terminator is left out, and the dialog starts with an
    // empty name.
    if (std::strlen(path) < sizeof chosen) std::strcpy(chosen, path);
    OPENFILENAME request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = filter;
    request.nFilterIndex = 1;
    request.lpstrFile = chosen;
    request.nMaxFile = sizeof chosen;
    request.lpstrInitialDir = folder[0] ? folder : nullptr;
    request.lpstrTitle = title;
    request.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | ((flags & DOCOPEN_MUST_EXIST) ? OFN_FILEMUSTEXIST : 0);
    const BOOL confirmed = GetOpenFileNameNew(&request);
    // The request points into the filter string, so it is freed only after the dialog has
    // returned, and before either exit.
    sysFileFilterFree(filter);
    if (!confirmed) return 0;
    // The size of path is not passed in, so the caller must provide room for MAX_PATH characters.
    std::memcpy(path, chosen, std::strlen(chosen) + 1);
    *fileType = sysGetFileType(path);
    const std::string chosenFolder = folderOf(path);
    if (!chosenFolder.empty()) sysSetDlgDir(requested, 0, chosenFolder.c_str());
    return 1;
}
