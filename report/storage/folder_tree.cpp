// Folder trees of reports: deleting, copying and counting them. Symbolic
// links inside a tree are never followed: a link is deleted itself, and
// neither copied nor counted.
#include "folder_tree.h"

#include "rep_util.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

namespace {

constexpr int kErrorNoSource = 1028;
constexpr int kErrorTreeNoTarget = 1030;
constexpr int kErrorCopy = 1036;

// The folder below `parent` (or the path itself with AT_FDCWD) opened
// without following a link; -1 when it is none.
int openFolder(int parent, const char* name) {
    return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool isDot(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

// What a walk does with one entry of a folder (not "." or ".."): the open
// folder, the entry's name and what it is (a link as a link). A false
// answer ends the walk.
using EntryStep = std::function<bool(int folderFd, const char* name, const struct stat& st)>;

// Walks the entries of the open folder, which it takes over and closes.
// false when the folder could not be listed, an entry not be looked at, or
// a step said so.
bool walkFolder(int folderFd, const EntryStep& step) {
    DIR* dir = fdopendir(folderFd);
    if (!dir) {
        ::close(folderFd);
        return false;
    }
    bool ok = true;
    while (const dirent* entry = readdir(dir)) {
        if (isDot(entry->d_name)) continue;
        struct stat st {};
        ok = fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && step(dirfd(dir), entry->d_name, st);
        if (!ok) break;
    }
    closedir(dir);
    return ok;
}

int deleteEntries(int folderFd, bool clearReadOnly) {
    int failures = 0;
    const bool listed = walkFolder(folderFd, [&](int dir, const char* name, const struct stat& st) {
        if (S_ISDIR(st.st_mode)) {
            const int sub = openFolder(dir, name);
            failures += sub < 0 ? 1 : deleteEntries(sub, clearReadOnly);
            if (unlinkat(dir, name, AT_REMOVEDIR) != 0) ++failures;
        } else if (!S_ISLNK(st.st_mode) && (st.st_mode & 0222) == 0 && !clearReadOnly) {
            // A write-protected file stays unless asked otherwise, for
            // every user alike.
            ++failures;
        } else if (unlinkat(dir, name, 0) != 0) {
            ++failures;
        }
        return true;
    });
    return failures + (listed ? 0 : 1);
}

bool copyFile(int sourceDir, int targetDir, const char* name, mode_t mode, bool clearReadOnly) {
    const int in = ::openat(sourceDir, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0) return false;
    const mode_t made = (mode & 07777) | (clearReadOnly ? S_IWUSR : 0);
    const int out = ::openat(targetDir, name, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, made | S_IWUSR);
    bool ok = out >= 0;
    char buffer[65536];
    while (ok) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0) break;
        ok = n > 0 && ::write(out, buffer, size_t(n)) == n;
    }
    if (out >= 0) {
        ok = fchmod(out, made) == 0 && ok;
        ok = ::close(out) == 0 && ok;
    }
    ::close(in);
    return ok;
}

int copyEntries(int sourceFd, int targetFd, bool clearReadOnly) {
    int result = 0;
    const bool done = walkFolder(sourceFd, [&](int dir, const char* name, const struct stat& st) {
        if (S_ISDIR(st.st_mode)) {
            const int subTarget = mkdirat(targetFd, name, 0777) != 0 && errno != EEXIST ? -1 : openFolder(targetFd, name);
            if (subTarget < 0) {
                result = kErrorTreeNoTarget;
                return false;
            }
            const int subSource = openFolder(dir, name);
            result = subSource < 0 ? kErrorCopy : copyEntries(subSource, subTarget, clearReadOnly);
            ::close(subTarget);
        } else if (S_ISREG(st.st_mode) && !copyFile(dir, targetFd, name, st.st_mode, clearReadOnly)) {
            result = kErrorCopy;
        }
        return result == 0;
    });
    return result ? result : done ? 0 : kErrorCopy;
}

}  // namespace

int CRepUtil::DeleteFolderTree(const std::string& folder, bool keepFolder, bool clearReadOnly) {
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) return 0;
    if (!S_ISDIR(st.st_mode)) return 1;
    const int fd = openFolder(AT_FDCWD, folder.c_str());
    int failures = fd < 0 ? 1 : deleteEntries(fd, clearReadOnly);
    if (!keepFolder && ::rmdir(folder.c_str()) != 0) ++failures;
    return failures;
}

int CRepUtil::CopyFolderTree(const std::string& source, const std::string& target, bool clearReadOnly) {
    if (source.empty() || target.empty()) return kErrorCopy;
    const int sourceFd = openFolder(AT_FDCWD, source.c_str());
    if (sourceFd < 0) return kErrorNoSource;
    const int targetFd = ::mkdir(target.c_str(), 0777) != 0 && errno != EEXIST ? -1 : openFolder(AT_FDCWD, target.c_str());
    if (targetFd < 0) {
        ::close(sourceFd);
        return kErrorTreeNoTarget;
    }
    const int result = copyEntries(sourceFd, targetFd, clearReadOnly);
    ::close(targetFd);
    return result;
}

uint64_t CZylFolderSize::GetSize(const std::string& folder) {
    m_total = 0;
    const int fd = openFolder(AT_FDCWD, folder.c_str());
    m_complete = fd >= 0 && Scan(fd);
    if (!m_complete) m_total = 0;
    return m_total;
}

bool CZylFolderSize::Scan(int folderFd) {
    return walkFolder(folderFd, [&](int dir, const char* name, const struct stat& st) {
        if (S_ISREG(st.st_mode)) m_total += uint64_t(st.st_size);
        if (!S_ISDIR(st.st_mode)) return true;
        const int sub = openFolder(dir, name);
        return sub >= 0 && Scan(sub);
    });
}
