// The application's profile settings over the Windows profile calls.
#include <cstdio>
#include <string>
#include <vector>

#include "zylutil/profile.h"

namespace {

constexpr const char* kUserProfile = "orvantix.ini";
constexpr const char* kMachineProfile = "orvantix-system.ini";

// Small values of the profile argument are selectors, larger ones paths.
UINT_PTR selectorOf(LPCSTR profile) { return reinterpret_cast<UINT_PTR>(profile); }
bool isSelector(LPCSTR profile) { return selectorOf(profile) < 0x10000; }

// The files a read looks in, in order.
std::vector<LPCSTR> filesToRead(LPCSTR profile) {
    if (!isSelector(profile)) return {profile};
    switch (selectorOf(profile)) {
        case 1: return {kUserProfile};
        case 2: return {kMachineProfile};
        default: return {kUserProfile, kMachineProfile};
    }
}

LPCSTR fileToWrite(LPCSTR profile) {
    if (!isSelector(profile)) return profile;
    return selectorOf(profile) == 2 ? kMachineProfile : kUserProfile;
}

// Reads from the first file of the profile that has the key; the profile
// calls leave ERROR_FILE_NOT_FOUND as the last error for a missing key.
// Lists come from the first file.
template <typename Read>
auto readFirst(LPCSTR profile, bool list, Read read) {
    std::vector<LPCSTR> files = filesToRead(profile);
    for (size_t i = 0;; ++i) {
        bool last = list || i + 1 == files.size();
        SetLastError(ERROR_SUCCESS);
        auto result = read(files[i], last);
        if (last || GetLastError() != ERROR_FILE_NOT_FOUND) return result;
    }
}

}  // namespace

extern "C" {

int appGetProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR profile, HINSTANCE) {
    return readFirst(profile, false, [&](LPCSTR file, bool) {
        return int(GetPrivateProfileInt(section, key, defaultValue, file));
    });
}

BOOL appWriteProfileInt(LPCSTR section, LPCSTR key, int value, LPCSTR profile, HINSTANCE) {
    char text[16];
    snprintf(text, sizeof text, "%d", value);
    return WritePrivateProfileString(section, key, text, fileToWrite(profile));
}

DWORD appGetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                          LPCSTR profile, HINSTANCE) {
    return readFirst(profile, !section || !key, [&](LPCSTR file, bool last) {
        return GetPrivateProfileString(section, key, last ? defaultValue : "", buffer, size, file);
    });
}

BOOL appWriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR profile, HINSTANCE) {
    return WritePrivateProfileString(section, key, value, fileToWrite(profile));
}

DWORD appGetProfilePaths(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                         LPCSTR profile, HINSTANCE reserved) {
    return appGetProfileString(section, key, defaultValue, buffer, size, profile, reserved);
}

BOOL appWriteProfilePaths(LPCSTR section, LPCSTR key, LPCSTR paths, LPCSTR profile, HINSTANCE reserved) {
    return appWriteProfileString(section, key, paths, profile, reserved);
}

LPCSTR appGetUserProfile(void) {
    // Not thread_local: the library is loaded by name, and LeakSanitizer's
    // scan of such a library's dynamic thread storage crashes at exit. Only
    // the user-interface thread asks.
    static std::string path;
    path = std::string(winConfigFolder()) + "/" + kUserProfile;
    return path.c_str();
}

}  // extern "C"
