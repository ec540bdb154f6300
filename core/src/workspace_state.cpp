// The active workspace, the last active one and the workspace options.
#include <strings.h>

#include <cstring>
#include <string>

#include <zylutil/profile.h>

#include "core_internal.h"
#include "workspace_internal.h"
#include "zylmain/workspaces.h"

namespace {

// Keeps the active workspace and the workspace options in variables shared by the functions below.
// The path and the `active` mark are separate, so ending a workspace still leaves its path for the
// question about the last one. findStartupWorkSpace builds on both: it takes the active workspace,
// or else the last one if the options allow it.
constexpr DWORD kDefaultOptions = 0xC0;

// The path of the last workspace made active in this run; it stays when
// the workspace ends.
std::string storedPath;
bool active = false;
DWORD options = 0;
bool optionsRead = false;

}  // namespace

BOOL appGetActiveWorkSpace(char* buffer, int size) {
    return zylmain::copyOut(active ? storedPath : std::string(), buffer, size);
}

BOOL appSetActiveWorkSpace(const char* path, BOOL remember) {
    if (path && *path) {
        storedPath = path;
        active = true;
    } else {
        active = false;
    }
    // Also runs when a workspace ends: the path written is then the one that was active last.
    if (remember && !storedPath.empty()) appWriteProfilePaths("System", "LastActiveWorkSpace", storedPath.c_str(), 0);
    return TRUE;
}

BOOL appGetLastActiveWorkSpace(char* buffer, int size) {
    // The path of this run goes before the profile, which is older if a workspace was set without
    // `remember`.
    if (!storedPath.empty()) return zylmain::copyOut(storedPath, buffer, size);
    char stored[MAX_PATH] = "";
    appGetProfilePaths("System", "LastActiveWorkSpace", "", stored, sizeof stored, 0);
    return zylmain::copyOut(stored, buffer, size);
}

BOOL appGetDefaultWorkSpace(char* buffer, int size) {
    std::string path = appGetUserProfile();
    // The length test comes first, so the comparison does not start before the text. "user.ini"
    // becomes "user.wos"; another ending gives an empty buffer and FALSE.
    if (path.size() < 4 || strcasecmp(path.c_str() + path.size() - 4, ".ini") != 0) {
        if (buffer && size > 0) buffer[0] = '\0';
        return FALSE;
    }
    path.replace(path.size() - 4, 4, ".wos");
    return zylmain::copyOut(path, buffer, size);
}

DWORD appGetWorkSpaceOptions() {
    if (!optionsRead) {
        options = DWORD(appGetProfileInt("GUI", "WorkSpaceOptions", int(kDefaultOptions), 0));
        optionsRead = true;
    }
    return options;
}

DWORD appSetWorkSpaceOptions(DWORD newOptions, BOOL write) {
    // This call also marks the options as read; otherwise the next query would replace the new
    // value with the one from the profile.
    const DWORD previous = appGetWorkSpaceOptions();
    options = newOptions;
    if (write) appWriteProfileInt("GUI", "WorkSpaceOptions", int(newOptions), 0);
    return previous;
}

DWORD appGetStoredWorkSpaceFlags(const char* path) {
    // A null profile would mean the user profile.
    if (!path || !*path) return appGetWorkSpaceOptions();
    return DWORD(appGetProfileInt("AppState", "WorkSpaceFlags", int(appGetWorkSpaceOptions()), path, nullptr));
}

namespace zylmain {

bool findStartupWorkSpace(std::string& path) {
    char buffer[MAX_PATH];
    if (appGetActiveWorkSpace(buffer, sizeof buffer)) {
        path = buffer;
        return true;
    }
    const DWORD opts = appGetWorkSpaceOptions();
    // WSOPT_NEVERREOPEN wins when both bits are set.
    if (!(opts & WSOPT_REOPENLAST) || (opts & WSOPT_NEVERREOPEN)) return false;
    if (!appGetLastActiveWorkSpace(buffer, sizeof buffer)) return false;
    appSetActiveWorkSpace(buffer, FALSE);
    path = buffer;
    return true;
}

}  // namespace zylmain
