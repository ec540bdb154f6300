// Open files: CreateFile and the calls on its handles, and the 16-bit style
// file numbers.
#include "kernel/last_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "kernel/file_facts.h"
#include "kernel/kernel_object.h"
#include "win/files.h"
#include "win/kernel.h"

using orv_win_detail::FileFacts;
using orv_win_detail::KernelObject;

namespace {

class FileObject : public KernelObject {
public:
    // Takes over the open descriptor: the destructor closes it, so nothing else may close fd while
    // this object lives, or a later file that is given the same number would be closed in its
    // place.
    explicit FileObject(int fd) : fd(fd) {}
    ~FileObject() override { ::close(fd); }
    const int fd;
};

// Translates the access and disposition into open(2) flags, or gives -1 for an unknown
// disposition. GENERIC_ALL counts as both read and write, so it yields O_RDWR. An access with
// neither bit falls to O_RDONLY, which is enough to ask for size or times.
int openFlags(DWORD access, DWORD disposition) {
    bool read = access & (GENERIC_READ | GENERIC_ALL);
    bool write = access & (GENERIC_WRITE | GENERIC_ALL);
    int flags = O_CLOEXEC | (write ? (read ? O_RDWR : O_WRONLY) : O_RDONLY);
    switch (disposition) {
        case CREATE_NEW: return flags | O_CREAT | O_EXCL;
        case CREATE_ALWAYS: return flags | O_CREAT | O_TRUNC;
        case OPEN_ALWAYS: return flags | O_CREAT;
        case TRUNCATE_EXISTING: return flags | O_TRUNC;
        case OPEN_EXISTING: return flags;
        default: return -1;
    }
}

// Repeats read until count bytes are in or the file ends, since one call may give fewer. The end
// of the file is a success with a smaller done: asking for 100 bytes with 60 left reads 60, then
// 0, and returns true with done at 60. On failure done still holds what arrived before it.
bool readAll(int fd, void* buffer, size_t count, size_t& done) {
    done = 0;
    while (done < count) {
        ssize_t n = ::read(fd, static_cast<char*>(buffer) + done, count - done);
        // A signal that interrupts the call before any byte has moved is no failure, so the same
        // read is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        done += size_t(n);
    }
    return true;
}

// The counterpart of readAll for writing: a short write continues from done, so true means that
// all count bytes were accepted.
bool writeAll(int fd, const void* buffer, size_t count, size_t& done) {
    done = 0;
    while (done < count) {
        ssize_t n = ::write(fd, static_cast<const char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        done += size_t(n);
    }
    return true;
}

// Opens like CreateFile; -1 with the last error set on failure.
int openFile(const std::string& path, DWORD access, DWORD disposition, DWORD flagsAndAttributes) {
    int flags = openFlags(access, disposition);
    if (flags < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    // Examined before the open, because open may create the file and afterwards a new file could
    // not be told from an old one. Both the refusals below and the attribute step depend on this.
    FileFacts before;
    bool existed = orv_win_detail::pathFacts(path, before);
    // Windows refuses to write or truncate a read-only file for anyone.
    if (existed && before.readOnly() && (flags & (O_WRONLY | O_RDWR | O_TRUNC))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    // A folder opens only when the caller passes FILE_FLAG_BACKUP_SEMANTICS, as Windows demands.
    if (existed && before.isDirectory && !(flagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        // EEXIST comes from O_EXCL, that is from CREATE_NEW on a name already taken.
        if (errno == EEXIST) SetLastError(ERROR_FILE_EXISTS);
        else orv_win_detail::setPathError(path, errno);
        return -1;
    }
    // The low 16 bits hold the attributes and the FILE_FLAG_ values lie above them. NORMAL means
    // no attributes, so it is dropped: HIDDEN with NORMAL is 0x82 and leaves 0x02.
    DWORD attributes = flagsAndAttributes & 0xFFFF & ~DWORD(FILE_ATTRIBUTE_NORMAL);
    // Only a file created here gets the attributes; an existing one keeps its own. As the
    // descriptor is already open, a read-only attribute does not stop the caller from writing
    // through it. If the attributes cannot be set, the new file is removed again.
    if (!existed && attributes && !orv_win_detail::applyAttributes(path, attributes)) {
        // Read before the cleanup and set again after it, so the caller sees why the attributes
        // failed.
        DWORD error = GetLastError();
        ::close(fd);
        ::unlink(path.c_str());
        SetLastError(error);
        return -1;
    }
    // Opening an existing file where creating was allowed says so.
    SetLastError(existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                       : ERROR_SUCCESS);
    return fd;
}

// Gives null when the handle does not lead to a file object. The callers then return FALSE without
// touching the last error themselves.
FileObject* fileFrom(HANDLE file) { return KernelObject::from<FileObject>(file); }

}  // namespace

// The share mode, security attributes and template handle are ignored. Failure is
// INVALID_HANDLE_VALUE, not NULL, and openFile has already set the last error by then.
HANDLE CreateFile(LPCSTR fileName, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD creationDisposition,
                  DWORD flagsAndAttributes, HANDLE) {
    int fd = openFile(orv_win_detail::nativePath(fileName), access, creationDisposition, flagsAndAttributes);
    if (fd < 0) return INVALID_HANDLE_VALUE;
    return (new FileObject(fd))->handle();
}

// The count is zeroed before any check, so it is defined on every failure. Reaching the end of the
// file returns TRUE with a smaller count, and after a read error the count still tells how many
// bytes arrived. Overlapped calls are refused.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPVOID overlapped) {
    if (read) *read = 0;
    FileObject* f = fileFrom(file);
    if (!f) return FALSE;
    // A null buffer is allowed only together with a length of zero.
    if (overlapped || (!buffer && toRead)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    size_t done = 0;
    bool ok = readAll(f->fd, buffer, toRead, done);
    if (read) *read = DWORD(done);
    return ok ? TRUE : orv_win_detail::failWithErrno();
}

// Follows the same pattern as ReadFile, but TRUE here means that the whole length was written.
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPVOID overlapped) {
    if (written) *written = 0;
    FileObject* f = fileFrom(file);
    if (!f) return FALSE;
    if (overlapped || (!buffer && toWrite)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    size_t done = 0;
    bool ok = writeAll(f->fd, buffer, toWrite, done);
    if (written) *written = DWORD(done);
    return ok ? TRUE : orv_win_detail::failWithErrno();
}

BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER newPosition, DWORD moveMethod) {
    FileObject* f = fileFrom(file);
    if (!f) return FALSE;
    // Any other method also maps to SEEK_END here, so the range check that follows must come
    // before whence is used.
    int whence = moveMethod == FILE_BEGIN ? SEEK_SET : moveMethod == FILE_CURRENT ? SEEK_CUR : SEEK_END;
    if (moveMethod > FILE_END) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The move is turned into an absolute target, base plus distance, so that a target before the
    // start gets its own error: from FILE_CURRENT at 10, a distance of -20 gives -10 and
    // ERROR_NEGATIVE_SEEK.
    off_t base = whence == SEEK_SET ? 0 : ::lseek(f->fd, 0, whence);
    if (base < 0) return orv_win_detail::failWithErrno();
    if (distance.QuadPart < 0 && base + distance.QuadPart < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return FALSE;
    }
    off_t position = ::lseek(f->fd, base + distance.QuadPart, SEEK_SET);
    if (position < 0) return orv_win_detail::failWithErrno();
    if (newPosition) newPosition->QuadPart = position;
    return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD moveMethod) {
    LARGE_INTEGER move;
    // With a high part the two halves form one signed 64-bit distance, and the low half must go
    // through uint32_t or its sign would overwrite the high bits: high 1 and low 0 move by
    // 4294967296. Without it the 32-bit distance keeps its own sign, so -1 steps back one byte.
    move.QuadPart = distanceHigh ? LONGLONG((uint64_t(uint32_t(*distanceHigh)) << 32) | uint32_t(distance))
                                 : LONGLONG(distance);
    LARGE_INTEGER position;
    if (!SetFilePointerEx(file, move, &position, moveMethod)) return INVALID_SET_FILE_POINTER;
    if (distanceHigh) *distanceHigh = position.HighPart;
    // A low part equal to INVALID_SET_FILE_POINTER is told apart by the last error.
    SetLastError(ERROR_SUCCESS);
    return position.LowPart;
}

BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER size) {
    FileObject* f = fileFrom(file);
    if (!f) return FALSE;
    FileFacts facts;
    if (!orv_win_detail::handleFacts(f->fd, facts)) return orv_win_detail::failWithErrno();
    size->QuadPart = LONGLONG(facts.size);
    return TRUE;
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size)) return INVALID_FILE_SIZE;
    if (sizeHigh) *sizeHigh = DWORD(size.HighPart);
    // A size whose low part equals INVALID_FILE_SIZE is valid, and only the cleared last error
    // tells it from a failure.
    SetLastError(ERROR_SUCCESS);
    return size.LowPart;
}

BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite) {
    FileObject* f = fileFrom(file);
    if (!f) return FALSE;
    FileFacts facts;
    if (!orv_win_detail::handleFacts(f->fd, facts)) return orv_win_detail::failWithErrno();
    if (creation) *creation = facts.creation;
    if (lastAccess) *lastAccess = facts.lastAccess;
    if (lastWrite) *lastWrite = facts.lastWrite;
    return TRUE;
}

// The creation time is ignored, as futimens takes only the access and modification times. A null
// time becomes UTIME_OMIT, which leaves that time of the file as it is.
BOOL SetFileTime(HANDLE file, const FILETIME*, const FILETIME* lastAccess, const FILETIME* lastWrite) {
    FileObject* f = fileFrom(file);
    if (!f) return FALSE;
    auto toTimespec = [](const FILETIME* t) {
        timespec ts{0, UTIME_OMIT};
        if (t) {
            int64_t ticks = int64_t((uint64_t(t->dwHighDateTime) << 32) | t->dwLowDateTime);
            ts.tv_sec = time_t(winUnixFromFileTime(*t));
            // A FILETIME counts steps of 100 ns, 10000000 to the second. A remainder of 5000007
            // steps becomes 500000700 ns.
            ts.tv_nsec = long((ticks % 10000000) * 100);
        }
        return ts;
    };
    timespec times[2] = {toTimespec(lastAccess), toTimespec(lastWrite)};
    return futimens(f->fd, times) == 0 ? TRUE : orv_win_detail::failWithErrno();
}

BOOL FlushFileBuffers(HANDLE file) {
    FileObject* f = fileFrom(file);
    if (!f) return FALSE;
    return fsync(f->fd) == 0 ? TRUE : orv_win_detail::failWithErrno();
}

// The number returned is the bare descriptor, not a handle to a FileObject, so it belongs to the
// _l calls and must be closed with _lclose. An existing file is emptied but keeps its attributes.
HFILE _lcreat(LPCSTR fileName, int attribute) {
    int fd = openFile(orv_win_detail::nativePath(fileName), GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS,
                      DWORD(attribute) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    return fd < 0 ? HFILE_ERROR : fd;
}

// Returns fewer bytes than asked at the end of the file and 0 once there. An error gives
// HFILE_ERROR even if some bytes were already read.
UINT _lread(HFILE file, LPVOID buffer, UINT bytes) {
    size_t done = 0;
    if (!readAll(file, buffer, bytes, done)) {
        orv_win_detail::failWithErrno();
        return UINT(HFILE_ERROR);
    }
    return UINT(done);
}

// A count of zero writes nothing and returns 0.
UINT _lwrite(HFILE file, LPCSTR buffer, UINT bytes) {
    size_t done = 0;
    if (!writeAll(file, buffer, bytes, done)) {
        orv_win_detail::failWithErrno();
        return UINT(HFILE_ERROR);
    }
    return UINT(done);
}

HFILE _lclose(HFILE file) {
    if (::close(file) != 0) {
        orv_win_detail::failWithErrno();
        return HFILE_ERROR;
    }
    return 0;
}
