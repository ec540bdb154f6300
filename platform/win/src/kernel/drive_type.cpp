// The kind of storage a path lies on, from the mount that holds it.
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <climits>
#include <cstdlib>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "kernel/file_facts.h"
#include "win/files.h"
#include "win/mount_table.h"

namespace drive_type {
namespace {

std::map<std::string, UINT>& overrides() {
    static std::map<std::string, UINT> folders;
    return folders;
}

// True when `path` is `folder` or lies below it.
bool within(const std::string& path, const std::string& folder) {
    if (folder == "/") return true;
    return path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
}

// The mount point, file-system type and source of the mount holding
// `path` (the longest mount point above it), from the kernel's mount table.
struct Mount {
    std::string point, type, source;
};

Mount mountOf(const std::string& path) {
    Mount best;
    std::ifstream table("/proc/self/mountinfo");
    for (std::string line; std::getline(table, line);) {
        // id parent major:minor root point options [optional...] - type source options
        std::istringstream fields(line);
        std::string id, parent, device, root, point, options, word;
        fields >> id >> parent >> device >> root >> point >> options;
        while (fields >> word && word != "-") {
        }
        Mount mount;
        mount.point = winUnescapeMountField(point);
        fields >> mount.type >> mount.source;
        if (within(path, mount.point) && mount.point.size() >= best.point.size()) best = mount;
    }
    return best;
}

bool isRemote(const std::string& type) {
    static const char* const kinds[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "9p", "ceph",
                                        "glusterfs", "fuse.sshfs", "fuse.glusterfs", "lustre", "davfs", "fuse.davfs2"};
    for (const char* kind : kinds)
        if (type == kind) return true;
    return false;
}

// A block device the kernel marks removable (a disk, or the disk of a
// partition).
bool isRemovableDevice(const std::string& source) {
    if (source.compare(0, 5, "/dev/") != 0) return false;
    struct stat device {};
    if (::stat(source.c_str(), &device) != 0 || !S_ISBLK(device.st_mode)) return false;
    const std::string block = "/sys/dev/block/" + std::to_string(major(device.st_rdev)) + ":" +
                              std::to_string(minor(device.st_rdev));
    for (const char* file : {"/removable", "/../removable"}) {
        std::ifstream flag(block + file);
        int removable = 0;
        if (flag >> removable) return removable != 0;
    }
    return false;
}

}  // namespace
}  // namespace drive_type

std::string winUnescapeMountField(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        const bool octal = field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '7' &&
                           field[i + 2] >= '0' && field[i + 2] <= '7' && field[i + 3] >= '0' && field[i + 3] <= '7';
        if (octal) {
            out += char(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

UINT GetDriveType(LPCSTR rootPathName) {
    using drive_type::overrides;
    std::string path = orv_win_detail::nativePath(rootPathName && *rootPathName ? rootPathName : ".");
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved)) return DRIVE_NO_ROOT_DIR;
    path = resolved;
    const std::string* closest = nullptr;
    for (const auto& [folder, type] : overrides())
        if (drive_type::within(path, folder) && (!closest || folder.size() > closest->size())) closest = &folder;
    if (closest) return overrides()[*closest];
    const drive_type::Mount mount = drive_type::mountOf(path);
    if (mount.type.empty()) return DRIVE_UNKNOWN;
    if (drive_type::isRemote(mount.type)) return DRIVE_REMOTE;
    if (mount.type == "tmpfs" || mount.type == "ramfs") return DRIVE_RAMDISK;
    if (mount.type == "iso9660" || mount.type == "udf") return DRIVE_CDROM;
    if (drive_type::isRemovableDevice(mount.source)) return DRIVE_REMOVABLE;
    return DRIVE_FIXED;
}

UINT GetDriveTypeA(LPCSTR rootPathName) { return GetDriveType(rootPathName); }

void winSetDriveTypeOf(LPCSTR folder, UINT type) {
    if (!folder) return;
    char resolved[PATH_MAX];
    const std::string path = orv_win_detail::nativePath(folder);
    const std::string key = ::realpath(path.c_str(), resolved) ? resolved : path;
    if (type == DRIVE_UNKNOWN)
        drive_type::overrides().erase(key);
    else
        drive_type::overrides()[key] = type;
}
