// The load handler's open dialog and the last file chosen in it.
#include "pixutil/multi_load.h"

#include <pixutil/frame.h>
#include <zylbase/open_files.h>
#include <zylutil/profile.h>
#include <zylutil/system.h>
#include <zylutil/windows.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace multi_load_open_local {

constexpr LPCSTR kSection = "MultiLoadHandler";
constexpr LPCSTR kLastFileKey = "LastFilePath";
constexpr WORD kMultiFrameFileType = 40;  // the dialog's folder is remembered under this type

// The dialog's title: string 644 by default, a string id below 0x10000, or
// the caller's text.
std::string titleOf(LPCSTR title) {
    const uintptr_t value = reinterpret_cast<uintptr_t>(title);
    if (value == 0) return bmpxLoadString(MLH_IDS_OPEN_TITLE);
    if (value < 0x10000) return bmpxLoadString(UINT(value));
    return title;
}

}  // namespace multi_load_open_local

using namespace multi_load_open_local;

int CBmpxMultiLoadHandler::GetOpenFileNameA(LPCSTR title) {
    const std::string caption = titleOf(title);
    char path[MAX_PATH] = "";
    if (m_path[0] != '\0')
        std::strcpy(path, m_path);
    else
        LoadLastFilePath(path);
    WORD fileType = kMultiFrameFileType;
    if (docOpenFiles(path, &fileType, 1, DOCOPEN_MUST_EXIST, utlGetActiveFrameChild(), caption.c_str(), 0) != 1)
        return 0;
    if (!sysCvtToLongFileName(path, path, sizeof path) || !SetFilePath(path, -1, 0)) return 0;
    SaveLastFilePath(path);
    return 1;
}

int CBmpxMultiLoadHandler::LoadLastFilePath(LPSTR buffer) {
    return appGetProfilePaths(kSection, kLastFileKey, "", buffer, MAX_PATH, 3, nullptr) != 0 ? 1 : 0;
}

void CBmpxMultiLoadHandler::SaveLastFilePath(LPCSTR path) {
    appWriteProfilePaths(kSection, kLastFileKey, path, 1, nullptr);
}
