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
#include <memory>

namespace {

constexpr int kErrorNoSource = 1028;
constexpr int kErrorNoTarget = 1030;
constexpr int kErrorCopy = 1036;

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};
using Dir = std::unique_ptr<DIR, DirCloser>;

// The folder below `parent` (or the path itself with AT_FDCWD) opened
// without following a link; -1 when it is none.
int openFolder(int parent, const char* name) {
    return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool isDot(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

int deleteEntries(int folderFd, bool clearReadOnly) {
    Dir dir(fdopendir(folderFd));
    if (!dir) {
        ::close(folderFd);
        return 1;
    }
    int failures = 0;
    while (const dirent* entry = readdir(dir.get())) {
        if (isDot(entry->d_name)) continue;
        struct stat st {};
        if (fstatat(dirfd(dir.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ++failures;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            const int sub = openFolder(dirfd(dir.get()), entry->d_name);
            failures += sub < 0 ? 1 : deleteEntries(sub, clearReadOnly);
            if (unlinkat(dirfd(dir.get()), entry->d_name, AT_REMOVEDIR) != 0) ++failures;
            continue;
        }
        // A write-protected file stays unless asked otherwise, for every
        // user alike.
        if (!S_ISLNK(st.st_mode) && (st.st_mode & 0222) == 0 && !clearReadOnly) {
            ++failures;
            continue;
        }
        if (unlinkat(dirfd(dir.get()), entry->d_name, 0) != 0) ++failures;
    }
    return failures;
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
    Dir dir(fdopendir(sourceFd));
    if (!dir) {
        ::close(sourceFd);
        return kErrorCopy;
    }
    while (const dirent* entry = readdir(dir.get())) {
        if (isDot(entry->d_name)) continue;
        struct stat st {};
        if (fstatat(dirfd(dir.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return kErrorCopy;
        if (S_ISDIR(st.st_mode)) {
            if (mkdirat(targetFd, entry->d_name, 0777) != 0 && errno != EEXIST) return kErrorNoTarget;
            const int subTarget = openFolder(targetFd, entry->d_name);
            if (subTarget < 0) return kErrorNoTarget;
            const int subSource = openFolder(dirfd(dir.get()), entry->d_name);
            const int result = subSource < 0 ? kErrorCopy : copyEntries(subSource, subTarget, clearReadOnly);
            ::close(subTarget);
            if (result) return result;
        } else if (S_ISREG(st.st_mode)) {
            if (!copyFile(dirfd(dir.get()), targetFd, entry->d_name, st.st_mode, clearReadOnly)) return kErrorCopy;
        }
    }
    return 0;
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
    if (::mkdir(target.c_str(), 0777) != 0 && errno != EEXIST) {
        ::close(sourceFd);
        return kErrorNoTarget;
    }
    const int targetFd = openFolder(AT_FDCWD, target.c_str());
    if (targetFd < 0) {
        ::close(sourceFd);
        return kErrorNoTarget;
    }
    const int result = copyEntries(sourceFd, targetFd, clearReadOnly);
    ::close(targetFd);
    return result;
}

uint64_t CZylFolderSize::GetSize(const std::string& folder) {
    m_total = 0;
    m_complete = true;
    const int fd = openFolder(AT_FDCWD, folder.c_str());
    if (fd < 0 || !Scan(fd)) {
        m_total = 0;
        m_complete = false;
    }
    return m_total;
}

bool CZylFolderSize::Scan(int folderFd) {
    Dir dir(fdopendir(folderFd));
    if (!dir) {
        ::close(folderFd);
        return false;
    }
    while (const dirent* entry = readdir(dir.get())) {
        if (isDot(entry->d_name)) continue;
        struct stat st {};
        if (fstatat(dirfd(dir.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
        if (S_ISREG(st.st_mode)) {
            m_total += uint64_t(st.st_size);
        } else if (S_ISDIR(st.st_mode)) {
            const int sub = openFolder(dirfd(dir.get()), entry->d_name);
            if (sub < 0 || !Scan(sub)) return false;
        }
    }
    return true;
}
