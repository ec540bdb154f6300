#pragma once
// The kernel's mount tables (/proc/self/mounts, mountinfo): their fields,
// and the table kept parsed between calls (the drive type asks it for every
// level of a path) and parsed again only when the kernel says it changed.
#include <sys/types.h>

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// A field with its octal escapes (\ooo, as the kernel writes blanks,
// tabs and backslashes in mount points) decoded.
std::string winUnescapeMountField(const std::string& field);

namespace orv_win_detail {

// True when `path` is `folder` or lies below it (both absolute).
bool pathIsWithin(const std::string& path, const std::string& folder);

struct MountEntry {
    std::string point, type, source;
};

// The entries of a mountinfo text ("id parent major:minor root point
// options [optional...] - type source options" a line), in table order.
std::vector<MountEntry> parseMountInfo(std::string_view text);

class MountTable {
public:
    struct Holder {
        MountEntry mount;  // empty type when no mount holds the path
        bool removable = false;
    };

    // `file` is a mountinfo file; the kernel's own signals a change to its
    // readers through poll (POLLPRI), any other file is read once.
    explicit MountTable(std::string file = "/proc/self/mountinfo");
    ~MountTable();
    MountTable(const MountTable&) = delete;
    MountTable& operator=(const MountTable&) = delete;

    // The mount holding the absolute, resolved `path` (the longest mount
    // point above it; of equal ones the later, which hides the earlier),
    // and whether the kernel marks its block device removable.
    Holder holderOf(const std::string& path);

private:
    void refreshIfChanged();
    void reread();
    bool removable(const std::string& source);

    std::mutex mutex_;
    const std::string file_;
    int fd_ = -1;
    // The forks the process had made when the file was opened: a child of
    // fork must not share the parent's change signal.
    unsigned openedAfterForks_ = 0;
    std::vector<MountEntry> entries_;
    std::map<std::string, bool> removableBySource_;  // filled on demand
};

}  // namespace orv_win_detail
