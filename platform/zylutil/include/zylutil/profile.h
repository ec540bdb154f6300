#pragma once
// Profile settings of the application.
//
// The profile argument is either the path of a profile file (a workspace,
// a bar file; a name without a folder is a file in the configuration
// folder) or one of the small selectors below, passed as a number:
//
//   1  the user profile "orvantix.ini" only;
//   2  the machine-wide profile "orvantix-system.ini" only (settings an
//      administrator makes for every user of the installation);
//   0, 3  reading looks in the user profile first and then in the
//      machine-wide profile; writing goes to the user profile.
//
// So every value written with 0, 1 or 3 is read back with 0, 1 or 3, and
// machine-wide values show through until the user sets his own. Both files
// live in the configuration folder. Other selector numbers act as 3.
//
// A missing key yields the default. The last argument is reserved (the
// callers pass 0).
#include "win/kernel.h"
#include "win/profile.h"

extern "C" {

int appGetProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR profile, HINSTANCE reserved);
BOOL appWriteProfileInt(LPCSTR section, LPCSTR key, int value, LPCSTR profile, HINSTANCE reserved);

// As GetPrivateProfileString: the length copied; the value is cut to the
// buffer. A null key lists the section's keys, a null section the sections
// (of the first file the profile reads).
DWORD appGetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                          LPCSTR profile, HINSTANCE reserved);
// A null value deletes the key; a null key and value delete the section.
BOOL appWriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR profile, HINSTANCE reserved);

// A path or path list, kept as the caller gives it (it is also read back
// as a plain string by some callers).
DWORD appGetProfilePaths(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                         LPCSTR profile, HINSTANCE reserved);
BOOL appWriteProfilePaths(LPCSTR section, LPCSTR key, LPCSTR paths, LPCSTR profile, HINSTANCE reserved);

// The full path of the user profile; valid until the thread's next call.
LPCSTR appGetUserProfile(void);

}  // extern "C"

// The selector number as the profile argument.
inline LPCSTR appProfileSelector(int selector) {
    return reinterpret_cast<LPCSTR>(static_cast<UINT_PTR>(static_cast<UINT>(selector)));
}

// The same calls with the selector given as a number.
inline int appGetProfileInt(LPCSTR section, LPCSTR key, int defaultValue, int selector, HINSTANCE reserved = nullptr) {
    return appGetProfileInt(section, key, defaultValue, appProfileSelector(selector), reserved);
}
inline BOOL appWriteProfileInt(LPCSTR section, LPCSTR key, int value, int selector, HINSTANCE reserved = nullptr) {
    return appWriteProfileInt(section, key, value, appProfileSelector(selector), reserved);
}
inline DWORD appGetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                                 int selector, HINSTANCE reserved = nullptr) {
    return appGetProfileString(section, key, defaultValue, buffer, size, appProfileSelector(selector), reserved);
}
inline BOOL appWriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value, int selector, HINSTANCE reserved = nullptr) {
    return appWriteProfileString(section, key, value, appProfileSelector(selector), reserved);
}
inline DWORD appGetProfilePaths(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                                int selector, HINSTANCE reserved = nullptr) {
    return appGetProfilePaths(section, key, defaultValue, buffer, size, appProfileSelector(selector), reserved);
}
inline BOOL appWriteProfilePaths(LPCSTR section, LPCSTR key, LPCSTR paths, int selector, HINSTANCE reserved = nullptr) {
    return appWriteProfilePaths(section, key, paths, appProfileSelector(selector), reserved);
}
