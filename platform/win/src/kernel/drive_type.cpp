// The kind of storage a path lies on, from the mount that holds it.
#include <climits>
#include <cstdlib>

#include <map>
#include <string>

#include "kernel/file_facts.h"
#include "win/files.h"
#include "win/mount_table.h"

namespace drive_type {
namespace {

// Types set by winSetDriveTypeOf, keyed by folder; they go before what the mount table says.
std::map<std::string, UINT>& overrides() {
    static std::map<std::string, UINT> folders;
    return folders;
}

bool isRemote(const std::string& type) {
    static const char* const kinds[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "9p", "ceph",
                                        "glusterfs", "fuse.sshfs", "fuse.glusterfs", "lustre", "davfs", "fuse.davfs2"};
    for (const char* kind : kinds)
        if (type == kind) return true;
    return false;
}

}  // namespace
}  // namespace drive_type

UINT GetDriveType(LPCSTR rootPathName) {
    using drive_type::overrides;
    std::string path = orv_win_detail::nativePath(rootPathName && *rootPathName ? rootPathName : ".");
    char resolved[PATH_MAX];
    // Links are resolved first, so that the path is compared in the same form as the override
    // keys. A path that does not exist ends here.
    if (!::realpath(path.c_str(), resolved)) return DRIVE_NO_ROOT_DIR;
    path = resolved;
    const std::string* closest = nullptr;
    // The longest folder wins: with overrides for /mnt and /mnt/usb, a path below /mnt/usb gets
    // the type of the latter.
    for (const auto& [folder, type] : overrides())
        if (orv_win_detail::pathIsWithin(path, folder) && (!closest || folder.size() > closest->size())) closest = &folder;
    if (closest) return overrides()[*closest];
    static orv_win_detail::MountTable mounts;
    const orv_win_detail::MountTable::Holder holder = mounts.holderOf(path);
    const orv_win_detail::MountEntry& mount = holder.mount;
    if (mount.type.empty()) return DRIVE_UNKNOWN;
    // The order decides between kinds: the file system type is asked before the removable flag, so
    // a disc with iso9660 in a removable drive is a CD-ROM.
    if (drive_type::isRemote(mount.type)) return DRIVE_REMOTE;
    if (mount.type == "tmpfs" || mount.type == "ramfs") return DRIVE_RAMDISK;
    if (mount.type == "iso9660" || mount.type == "udf") return DRIVE_CDROM;
    if (holder.removable) return DRIVE_REMOVABLE;
    return DRIVE_FIXED;
}

UINT GetDriveTypeA(LPCSTR rootPathName) { return GetDriveType(rootPathName); }

void winSetDriveTypeOf(LPCSTR folder, UINT type) {
    if (!folder) return;
    char resolved[PATH_MAX];
    const std::string path = orv_win_detail::nativePath(folder);
    // A folder that cannot be resolved is kept as written, with its separators converted.
    const std::string key = ::realpath(path.c_str(), resolved) ? resolved : path;
    // DRIVE_UNKNOWN removes the override, so the mount decides again.
    if (type == DRIVE_UNKNOWN)
        drive_type::overrides().erase(key);
    else
        drive_type::overrides()[key] = type;
}
