/*
 * Finds the mount that holds a path and tells whether its device is removable. A lookup takes the
 * lock, brings the cached table up to date and then picks the longest mount point that contains
 * the path. The table file stays open between lookups, so that a poll can tell whether the mounts
 * have changed; only then, or after a fork or a failed read, is it parsed again. Answers about
 * removable devices are cached by source and last as long as the parsed table.
 */
#include "win/mount_table.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <sstream>


namespace orv_win_detail {
namespace {

// A block device the kernel marks removable (a disk, or the disk of a
// partition).
bool isRemovableBlockDevice(const std::string& source) {
    if (source.compare(0, 5, "/dev/") != 0) return false;
    struct stat device {};
    if (::stat(source.c_str(), &device) != 0 || !S_ISBLK(device.st_mode)) return false;
    const std::string block = "/sys/dev/block/" + std::to_string(major(device.st_rdev)) + ":" +
                              std::to_string(minor(device.st_rdev));
    // A partition has no flag of its own; its sysfs folder lies inside that of its disk, so ".."
    // reaches the disk's flag.
    for (const char* file : {"/removable", "/../removable"}) {
        std::ifstream flag(block + file);
        int removable = 0;
        if (flag >> removable) return removable != 0;
    }
    return false;
}

// Counted in the child of each fork; asking it costs no system call, which
// asking for the process id would at every lookup.
std::atomic<unsigned> g_forks{0};

unsigned forksSoFar() {
    // The static registers the handler once, on the first call; a second registration would count
    // each fork twice.
    static const bool counting = pthread_atfork(nullptr, nullptr, [] { ++g_forks; }) == 0;
    (void)counting;
    return g_forks.load(std::memory_order_relaxed);
}

}  // namespace

bool pathIsWithin(const std::string& path, const std::string& folder) {
    if (folder == "/") return true;
    // The character after the prefix must be a slash: /media/usb holds /media/usb/a but not
    // /media/usb2.
    return path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
}

std::vector<MountEntry> parseMountInfo(std::string_view text) {
    std::vector<MountEntry> entries;
    std::istringstream table{std::string(text)};
    for (std::string line; std::getline(table, line);) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point, options, word;
        if (!(fields >> id >> parent >> device >> root >> point >> options)) continue;
        // The optional fields vary in number and end at a lone "-"; type and source follow it.
        while (fields >> word && word != "-") {
        }
        MountEntry entry;
        entry.point = winUnescapeMountField(point);
        fields >> entry.type >> entry.source;
        entries.push_back(std::move(entry));
    }
    return entries;
}

MountTable::MountTable(std::string file) : file_(std::move(file)) {}

MountTable::~MountTable() {
    if (fd_ >= 0) ::close(fd_);
}

MountTable::Holder MountTable::holderOf(const std::string& path) {
    std::lock_guard lock(mutex_);
    refreshIfChanged();
    Holder best;
    // With >= the later of two entries for the same point wins, as a later mount covers the
    // earlier one.
    for (const MountEntry& entry : entries_)
        if (pathIsWithin(path, entry.point) && entry.point.size() >= best.mount.point.size()) best.mount = entry;
    // An empty type means that no entry matched, so there is no source to ask about.
    if (!best.mount.type.empty()) best.removable = removable(best.mount.source);
    return best;
}

void MountTable::refreshIfChanged() {
    // A descriptor inherited through fork shares its read offset with the parent, so the child
    // opens the file for itself.
    if (fd_ >= 0 && openedAfterForks_ != forksSoFar()) {
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ < 0) {
        fd_ = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
        openedAfterForks_ = forksSoFar();
        reread();
        return;
    }
    pollfd watch{fd_, POLLPRI, 0};
    // The kernel signals a changed mount table as an exceptional condition, not as readable data;
    // the zero timeout keeps the lookup from waiting.
    if (::poll(&watch, 1, 0) > 0 && (watch.revents & (POLLPRI | POLLERR))) reread();
}

// Reads the table from the start of the open file; on failure the table is
// empty and the file is opened again by the next call.
void MountTable::reread() {
    entries_.clear();
    // After a change the same source name may stand for another device.
    removableBySource_.clear();
    std::string text;
    bool ok = fd_ >= 0 && ::lseek(fd_, 0, SEEK_SET) == 0;
    char chunk[8192];
    while (ok) {
        const ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n > 0)
            text.append(chunk, size_t(n));
        else if (n == 0)
            break;
        else
            ok = errno == EINTR;
    }
    if (ok) {
        entries_ = parseMountInfo(text);
    } else if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool MountTable::removable(const std::string& source) {
    auto known = removableBySource_.find(source);
    if (known == removableBySource_.end())
        known = removableBySource_.emplace(source, isRemovableBlockDevice(source)).first;
    return known->second;
}

}  // namespace orv_win_detail

std::string winUnescapeMountField(const std::string& field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        // A space is written as \040, which gives 0 << 6 | 4 << 3 | 0 = 32. A backslash without
        // three octal digits after it is copied unchanged.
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
