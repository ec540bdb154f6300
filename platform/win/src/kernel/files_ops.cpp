// Files and folders by name: delete, move, copy, create and remove.
#include "kernel/last_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "kernel/file_facts.h"
#include "win/files.h"
#include "win/kernel.h"

using orv_win_detail::FileFacts;

namespace {

// Reads errno, so it must be called straight after the failing call, before anything else can
// change it.
BOOL failPath(const std::string& path) {
    orv_win_detail::setPathError(path, errno);
    return FALSE;
}

// Copies the bytes, permission bits, kept attributes and the access and
// last-write times of a regular file.
BOOL copyRegularFile(const std::string& from, const std::string& to, bool failIfExists) {
    FileFacts source;
    if (!orv_win_detail::pathFacts(from, source)) return failPath(from);
    if (source.isDirectory) return orv_win_detail::failWith(ERROR_ACCESS_DENIED);
    FileFacts target;
    if (orv_win_detail::pathFacts(to, target)) {
        if (failIfExists) return orv_win_detail::failWith(ERROR_FILE_EXISTS);
        if (target.isDirectory || target.readOnly()) return orv_win_detail::failWith(ERROR_ACCESS_DENIED);
        struct stat a {}, b {};
        // Copying a file onto itself would truncate it before reading.
        if (::stat(from.c_str(), &a) == 0 && ::stat(to.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
            a.st_ino == b.st_ino)
            return orv_win_detail::failWith(ERROR_SHARING_VIOLATION);
    }
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return failPath(from);
    // O_EXCL repeats the check made above at the moment of creation, so a file that appeared in
    // between is not overwritten. The owner's write bit is only for the copying; fchmod sets the
    // final bits.
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (failIfExists ? O_EXCL : 0),
                     (source.mode & 07777) | S_IWUSR);
    if (out < 0) {
        // close may change errno, so the reason for the failed open is kept across it.
        int saved = errno;
        ::close(in);
        if (saved == EEXIST) return orv_win_detail::failWith(ERROR_FILE_EXISTS);
        errno = saved;
        return failPath(to);
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Zero is the end of the file, a negative count an error; only the first leaves the
            // copy good.
            ok = n == 0;
            break;
        }
        // A write may take only part of the buffer: if 40000 of 65536 bytes go out, the next round
        // sends the other 25536.
        for (ssize_t done = 0; ok && done < n;) {
            ssize_t w = ::write(out, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            ok = w > 0;
            done += w > 0 ? w : 0;
        }
        if (!ok) break;
    }
    struct stat st {};
    if (ok && ::fstat(in, &st) == 0) {
        // Must follow the last write, since writing sets a new modification time. The mode is set
        // again because open had it cut by the umask and given an extra write bit.
        timespec times[2] = {st.st_atim, st.st_mtim};
        ok = futimens(out, times) == 0 && fchmod(out, st.st_mode & 07777) == 0;
    }
    int saved = errno;
    ::close(in);
    // close stands first so that it runs even after a failure, and because some file systems
    // report a write error only there.
    ok = ::close(out) == 0 && ok;
    if (!ok) {
        ::unlink(to.c_str());
        SetLastError(winErrorFromErrno(saved));
        return FALSE;
    }
    // Without kept attributes the copied mode already says everything. Otherwise the read-only
    // state, which is read from the mode, is added, as the attributes are set as a whole.
    DWORD kept = orv_win_detail::storedAttributes(from);
    return kept == 0 || orv_win_detail::applyAttributes(to, kept | (source.readOnly() ? FILE_ATTRIBUTE_READONLY : 0));
}

}  // namespace

BOOL DeleteFile(LPCSTR fileName) {
    std::string path = orv_win_detail::nativePath(fileName);
    FileFacts facts;
    if (!orv_win_detail::pathFacts(path, facts)) return failPath(path);
    // unlink looks at the rights on the folder, not on the file, so the refusal of a read-only
    // file has to be made here.
    if (facts.isDirectory || facts.readOnly()) return orv_win_detail::failWith(ERROR_ACCESS_DENIED);
    return ::unlink(path.c_str()) == 0 ? TRUE : failPath(path);
}

BOOL MoveFile(LPCSTR existingName, LPCSTR newName) {
    std::string from = orv_win_detail::nativePath(existingName);
    std::string to = orv_win_detail::nativePath(newName);
    FileFacts source;
    // Examined first so that a missing source is reported for its own path; later rename errors
    // are reported for the target.
    if (!orv_win_detail::pathFacts(from, source)) return failPath(from);
    // The kernel checks for an existing target and renames in one step, so no file can slip in
    // between and be replaced.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return TRUE;
    if (errno == EEXIST) return orv_win_detail::failWith(ERROR_ALREADY_EXISTS);
    // Only a regular file is carried over to another file system; for a folder the move fails.
    if (errno != EXDEV || source.isDirectory) return failPath(to);
    // Another file system: copy, then remove the original.
    if (!copyRegularFile(from, to, true)) return FALSE;
    // If the original cannot be removed, the call fails although the copy is complete, and both
    // files remain.
    return ::unlink(from.c_str()) == 0 ? TRUE : failPath(from);
}

BOOL CopyFile(LPCSTR existingName, LPCSTR newName, BOOL failIfExists) {
    return copyRegularFile(orv_win_detail::nativePath(existingName), orv_win_detail::nativePath(newName),
                           failIfExists);
}

BOOL CopyFileA(LPCSTR existingName, LPCSTR newName, BOOL failIfExists) {
    return CopyFile(existingName, newName, failIfExists);
}

BOOL CreateDirectory(LPCSTR pathName, LPSECURITY_ATTRIBUTES) {
    std::string path = orv_win_detail::nativePath(pathName);
    if (::mkdir(path.c_str(), 0777) == 0) return TRUE;
    if (errno == EEXIST) return orv_win_detail::failWith(ERROR_ALREADY_EXISTS);
    // mkdir gives ENOENT when a parent folder is missing, since the last part is not expected to
    // exist; setPathError is therefore bypassed.
    if (errno == ENOENT) return orv_win_detail::failWith(ERROR_PATH_NOT_FOUND);
    return failPath(path);
}

BOOL RemoveDirectory(LPCSTR pathName) {
    std::string path = orv_win_detail::nativePath(pathName);
    // rmdir removes only an empty folder, so contents are never deleted along with it.
    return ::rmdir(path.c_str()) == 0 ? TRUE : failPath(path);
}
