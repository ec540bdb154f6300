// The room left on the disk that holds a path, and the test hook that
// makes a folder a small drive of its own.
#include <sys/statvfs.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "kernel/file_facts.h"
#include "win/files.h"
#include "win/mount_table.h"

namespace free_space {
namespace {

std::map<std::string, ULONGLONG>& capacities() {
    static std::map<std::string, ULONGLONG> folders;
    return folders;
}

std::string resolvedOrGiven(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? resolved : path;
}

// The bytes of the files below folder (links not followed; what cannot be
// read counts nothing).
ULONGLONG usedBelow(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    ULONGLONG used = 0;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code sizeError;
        if (!it->is_symlink(sizeError) && it->is_regular_file(sizeError)) {
            const uintmax_t size = it->file_size(sizeError);
            if (!sizeError) used += size;
        }
    }
    return used;
}

// The folder given to the hook that holds path most closely, or none.
const std::pair<const std::string, ULONGLONG>* simulatedDrive(const std::string& path) {
    const std::pair<const std::string, ULONGLONG>* closest = nullptr;
    for (const auto& entry : capacities())
        if (orv_win_detail::pathIsWithin(path, entry.first) && (!closest || entry.first.size() > closest->first.size()))
            closest = &entry;
    return closest;
}

}  // namespace
}  // namespace free_space

BOOL GetDiskFreeSpaceEx(LPCSTR directory, PULARGE_INTEGER freeToCaller, PULARGE_INTEGER totalBytes,
                        PULARGE_INTEGER totalFree) {
    using namespace free_space;
    std::string path = directory && *directory ? orv_win_detail::nativePath(directory) : ".";
    struct statvfs fs {};
    if (statvfs(path.c_str(), &fs) != 0) {
        orv_win_detail::setPathError(path, errno);
        return FALSE;
    }
    ULONGLONG available = ULONGLONG(fs.f_bavail) * fs.f_frsize;
    ULONGLONG total = ULONGLONG(fs.f_blocks) * fs.f_frsize;
    ULONGLONG free = ULONGLONG(fs.f_bfree) * fs.f_frsize;
    const auto* drive = simulatedDrive(resolvedOrGiven(path));
    if (!drive) drive = simulatedDrive(path);
    if (drive) {
        const ULONGLONG used = usedBelow(drive->first);
        total = drive->second;
        available = free = used < total ? total - used : 0;
    }
    if (freeToCaller) freeToCaller->QuadPart = available;
    if (totalBytes) totalBytes->QuadPart = total;
    if (totalFree) totalFree->QuadPart = free;
    return TRUE;
}

void winSetFreeSpaceOf(LPCSTR folder, ULONGLONG capacity) {
    if (!folder) return;
    const std::string key = free_space::resolvedOrGiven(orv_win_detail::nativePath(folder));
    if (capacity == WIN_REAL_FREE_SPACE)
        free_space::capacities().erase(key);
    else
        free_space::capacities()[key] = capacity;
}
