/*
 * Maps Windows file attributes and times to what a Linux file system keeps. Read-only for a file
 * is the lack of all write permission bits; hidden, system and archive, and read-only for folders,
 * live in an extended attribute. Reading combines statx facts with the stored bits, and setting
 * splits the attributes the same way. The path functions expect '/' separators, so the exported
 * functions pass names through nativePath first.
 */
#include "kernel/last_error.h"
#include "kernel/file_facts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "win/files.h"
#include "win/kernel.h"

namespace orv_win_detail {
namespace {

constexpr const char* kAttributesName = "user.orvantix.attributes";
// Bits kept in the extended attribute for files; folders keep READONLY
// there as well, since their permission bits must stay as they are.
constexpr DWORD kStoredBits = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

FILETIME fileTime(const statx_timestamp& t) { return winFileTimeFromUnix(t.tv_sec, t.tv_nsec); }

// On failure errno is left for the caller to turn into an error. Where the file system reports no
// birth time, the last write stands in for the creation time.
bool statFacts(int dirfd, const char* path, int flags, FileFacts& facts) {
    struct statx sx {};
    if (statx(dirfd, path, flags, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) return false;
    facts.isDirectory = S_ISDIR(sx.stx_mode);
    facts.mode = sx.stx_mode;
    facts.size = sx.stx_size;
    facts.lastAccess = fileTime(sx.stx_atime);
    facts.lastWrite = fileTime(sx.stx_mtime);
    facts.creation = (sx.stx_mask & STATX_BTIME) ? fileTime(sx.stx_btime) : facts.lastWrite;
    return true;
}

// "a" gives ".", "/a" gives "/" and "/a/b" gives "/a".
std::string parentOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The current and parent folders "." and ".." do not count as hidden names.
bool isDotName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.size() > 1 && name[0] == '.' && name != "..";
}

// Writes the stored bits; a user extended attribute may need the owner's
// write permission, which is lent for the moment when missing.
bool writeStored(const std::string& path, DWORD bits, mode_t mode) {
    bool lend = !(mode & S_IWUSR);
    if (lend && chmod(path.c_str(), mode | S_IWUSR) != 0) return orv_win_detail::failWithErrno();
    int rc;
    if (bits) {
        char text[16];
        int n = snprintf(text, sizeof text, "0x%x", unsigned(bits));
        rc = setxattr(path.c_str(), kAttributesName, text, size_t(n), 0);
    } else {
        rc = removexattr(path.c_str(), kAttributesName);
        // Removing bits that were never stored succeeds, also where the file system has no
        // extended attributes.
        if (rc != 0 && (errno == ENODATA || errno == ENOTSUP)) rc = 0;
    }
    // Kept because the chmod that takes the lent permission back may change errno.
    int saved = errno;
    if (lend) chmod(path.c_str(), mode & 07777);
    if (rc == 0) return true;
    SetLastError(saved == ENOTSUP ? ERROR_NOT_SUPPORTED : winErrorFromErrno(saved));
    return false;
}

}  // namespace

std::string nativePath(const char* path) {
    std::string result = path ? path : "";
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

// ENOENT alone does not tell whether the file or its folder is missing, so the parent is looked up
// to choose between the two Windows errors.
void setPathError(const std::string& path, int err) {
    if (err == ENOENT) {
        struct stat st {};
        std::string parent = parentOf(path);
        bool folderThere = ::stat(parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        SetLastError(folderThere ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND);
        return;
    }
    SetLastError(winErrorFromErrno(err));
}

bool FileFacts::readOnly() const { return !isDirectory && !(mode & kWriteBits); }

bool pathFacts(const std::string& path, FileFacts& facts) { return statFacts(AT_FDCWD, path.c_str(), 0, facts); }

bool handleFacts(int fd, FileFacts& facts) { return statFacts(fd, "", AT_EMPTY_PATH, facts); }

DWORD storedAttributes(const std::string& path) {
    char text[16] = {};
    // One byte less than the zero-filled array, so that the text stays terminated for strtoul. A
    // missing or longer value reads as no bits.
    ssize_t n = getxattr(path.c_str(), kAttributesName, text, sizeof text - 1);
    if (n <= 0) return 0;
    return DWORD(strtoul(text, nullptr, 0)) & (kStoredBits | FILE_ATTRIBUTE_READONLY);
}

DWORD windowsAttributes(const std::string& path, const FileFacts& facts) {
    DWORD attributes = storedAttributes(path);
    // For a file the permission bits alone decide on read-only, whatever the stored value says.
    if (!facts.isDirectory) attributes &= ~DWORD(FILE_ATTRIBUTE_READONLY);
    if (facts.readOnly()) attributes |= FILE_ATTRIBUTE_READONLY;
    if (facts.isDirectory) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (isDotName(path)) attributes |= FILE_ATTRIBUTE_HIDDEN;
    // FILE_ATTRIBUTE_NORMAL is used only when no other attribute is set.
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

bool applyAttributes(const std::string& path, DWORD attributes) {
    FileFacts facts;
    if (!pathFacts(path, facts)) {
        setPathError(path, errno);
        return false;
    }
    DWORD stored = attributes & (facts.isDirectory ? kStoredBits | FILE_ATTRIBUTE_READONLY : kStoredBits);
    // Unchanged bits are not written, so a file system without extended attributes still accepts a
    // change of read-only alone. This goes before the chmod below, because writeStored works from
    // the mode just read and may put it back.
    if (stored != storedAttributes(path) && !writeStored(path, stored, facts.mode)) return false;
    if (facts.isDirectory) return true;
    mode_t mode = facts.mode & 07777;
    bool wantReadOnly = attributes & FILE_ATTRIBUTE_READONLY;
    if (wantReadOnly == facts.readOnly()) return true;
    // Clearing read-only gives write permission to the owner only: 0666 becomes 0444 and then
    // 0644.
    mode_t newMode = wantReadOnly ? (mode & ~kWriteBits) : (mode | S_IWUSR);
    return chmod(path.c_str(), newMode) == 0 || orv_win_detail::failWithErrno();
}

}  // namespace orv_win_detail

DWORD GetFileAttributes(LPCSTR fileName) {
    // A null name becomes an empty path, which fails in pathFacts like a missing file.
    std::string path = orv_win_detail::nativePath(fileName);
    orv_win_detail::FileFacts facts;
    if (!orv_win_detail::pathFacts(path, facts)) {
        orv_win_detail::setPathError(path, errno);
        return INVALID_FILE_ATTRIBUTES;
    }
    return orv_win_detail::windowsAttributes(path, facts);
}

BOOL SetFileAttributes(LPCSTR fileName, DWORD attributes) {
    return orv_win_detail::applyAttributes(orv_win_detail::nativePath(fileName), attributes) ? TRUE : FALSE;
}
