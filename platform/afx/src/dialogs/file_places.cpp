// The file chooser's places.
#include "afx/file_places.h"

#include <windows.h>
#include <win/mount_table.h>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace file_places {

// Kept in the configuration folder, apart from the application's profile.
constexpr const char* kPlacesProfile = "filechooser.ini";
constexpr const char* kRecentSection = "Recent Folders";
// Highest number among the keys Folder1 to Folder8, where Folder1 is the folder used last.
constexpr int kRecentFolders = 8;

// HOME wins when it is set and not empty; then comes the user's passwd entry, and "/" when that
// gives no folder.
std::string homeFolder() {
    const char* home = getenv("HOME");
    if (home && *home) return home;
    const passwd* pw = getpwuid(getuid());
    return pw && pw->pw_dir ? pw->pw_dir : "/";
}

std::vector<std::string> recentFolders() {
    std::vector<std::string> folders;
    for (int i = 1; i <= kRecentFolders; ++i) {
        char value[MAX_PATH] = "";
        std::string key = "Folder" + std::to_string(i);
        GetPrivateProfileString(kRecentSection, key.c_str(), "", value, sizeof value, kPlacesProfile);
        // Blank or absent keys are skipped, so a gap in the numbering closes up in the result.
        if (*value) folders.emplace_back(value);
    }
    return folders;
}

std::string labelOf(const std::string& path) {
    if (path == "/") return "/";
    std::string name = fs::path(path).lexically_normal().filename().string();
    // A trailing slash leaves filename() empty: for "/media/usb/" the name comes from the parent
    // path, "/media/usb", and is "usb".
    if (name.empty()) name = fs::path(path).lexically_normal().parent_path().filename().string();
    return name.empty() ? path : name;
}

}  // namespace file_places

std::vector<AfxMountEntry> AfxParseMountTable(const std::string& text) {
    std::vector<AfxMountEntry> entries;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        AfxMountEntry e;
        // A line with fewer than three fields is dropped. The split comes before the unescaping,
        // so an escaped space in a mount point does not break its field in two.
        if (!(fields >> e.device >> e.mountPoint >> e.type)) continue;
        e.device = winUnescapeMountField(e.device);
        e.mountPoint = winUnescapeMountField(e.mountPoint);
        e.type = winUnescapeMountField(e.type);
        // Unescaping can yield a NUL, at which a C string would end early, so such a path is
        // dropped along with empty and relative ones.
        if (e.mountPoint.empty() || e.mountPoint[0] != '/' || e.mountPoint.find('\0') != std::string::npos) continue;
        entries.push_back(std::move(e));
    }
    return entries;
}

bool AfxIsFileVolume(const AfxMountEntry& entry) {
    static const char* const network[] = {"nfs", "nfs4", "cifs", "smb3", "fuse.sshfs", "9p"};
    bool block = entry.device.rfind("/dev/", 0) == 0 && entry.device.rfind("/dev/loop", 0) != 0;
    bool remote = std::find(std::begin(network), std::end(network), entry.type) != std::end(network);
    static const char* const systemFolders[] = {"/boot", "/proc", "/sys", "/dev", "/snap", "/var", "/usr", "/etc"};
    for (const char* folder : systemFolders) {
        std::string f = folder;
        // The added slash keeps the match to whole names: "/boot/efi" is refused, "/bootcamp" is
        // not.
        if (entry.mountPoint == f || entry.mountPoint.rfind(f + "/", 0) == 0) return false;
    }
    // Desktops mount removable drives under /run/media, so that part of /run stays in.
    if (entry.mountPoint.rfind("/run/", 0) == 0 && entry.mountPoint.rfind("/run/media/", 0) != 0) return false;
    return block || remote;
}

std::vector<AfxFilePlace> AfxFilePlaces() {
    std::vector<AfxFilePlace> places{{"Home", file_places::homeFolder()}};
    std::error_code error;
    // Paths are compared as text and the first entry keeps its label, so a recent folder that is
    // also a mount point is listed once. With the error code, a path that can't be examined is
    // left out instead of throwing.
    auto add = [&](const std::string& label, const std::string& path) {
        bool known = std::any_of(places.begin(), places.end(), [&](const AfxFilePlace& p) { return p.path == path; });
        if (!known && fs::is_directory(path, error)) places.push_back({label, path});
    };
    for (const std::string& folder : file_places::recentFolders()) add(file_places::labelOf(folder), folder);
    // If the table can't be opened, the text stays empty and no volumes are added.
    std::ifstream mounts("/proc/self/mounts");
    std::ostringstream text;
    text << mounts.rdbuf();
    for (const AfxMountEntry& e : AfxParseMountTable(text.str()))
        if (AfxIsFileVolume(e)) add(file_places::labelOf(e.mountPoint), e.mountPoint);
    return places;
}

void AfxRememberFolder(const std::string& folder) {
    if (folder.empty()) return;
    std::vector<std::string> folders = file_places::recentFolders();
    // Taking the folder out before putting it in front avoids a duplicate: with A, B, C stored,
    // remembering C writes C, A, B.
    folders.erase(std::remove(folders.begin(), folders.end(), folder), folders.end());
    folders.insert(folders.begin(), folder);
    if (folders.size() > size_t(file_places::kRecentFolders)) folders.resize(file_places::kRecentFolders);
    for (size_t i = 0; i < folders.size(); ++i)
        WritePrivateProfileString(file_places::kRecentSection, ("Folder" + std::to_string(i + 1)).c_str(), folders[i].c_str(),
                                  file_places::kPlacesProfile);
}
