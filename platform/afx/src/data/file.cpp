/*
 * Wraps one POSIX file descriptor as a CFile. m_fd is negative while nothing is open; Open sets
 * it, and Close, Abort or the destructor gives it up. Open reports failure by its result, while
 * the constructor and the read, write and seek calls throw a CFileException that carries errno.
 */
#include "afx/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

IMPLEMENT_DYNAMIC(CFile, CObject)

CFile::CFile(const char* fileName, UINT openFlags) {
    CFileException error;
    if (!Open(fileName, openFlags, &error)) AfxThrowFileException(error.m_cause, error.m_lOsError, fileName);
}

CFile::~CFile() {
    // A failed close is ignored here, since an exception leaving a destructor would end the
    // program. Call Close first when the error matters.
    if (m_fd >= 0) close(m_fd);
}

BOOL CFile::Open(const char* fileName, UINT openFlags, CFileException* error) {
    if (m_fd >= 0) Abort();
    int access = O_RDONLY;
    if ((openFlags & 3) == modeWrite) access = O_WRONLY;
    if ((openFlags & 3) == modeReadWrite) access = O_RDWR;
    int flags = access | O_CLOEXEC;
    // modeNoTruncate counts only together with modeCreate: an existing file then keeps its
    // contents, otherwise it is emptied.
    if (openFlags & modeCreate) flags |= O_CREAT | ((openFlags & modeNoTruncate) ? 0 : O_TRUNC);
    m_strFileName = fileName ? fileName : "";
    m_fd = fileName ? open(fileName, flags, 0666) : -1;
    if (m_fd < 0) {
        // A null name never reaches open, so errno would be stale; the failure is reported as
        // ENOENT, which maps to fileNotFound.
        const int err = fileName ? errno : ENOENT;
        if (error) {
            error->m_cause = CFileException::OsErrorToException(err);
            error->m_lOsError = err;
            error->m_strFileName = m_strFileName;
        }
        return FALSE;
    }
    return TRUE;
}

void CFile::Close() {
    if (m_fd < 0) return;
    const int fd = m_fd;
    // Cleared before close, so that after an exception the destructor does not close the same
    // number again, which may by then belong to another file.
    m_fd = -1;
    if (close(fd) != 0) throwErrno(errno);
}

void CFile::Abort() {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
}

// One read call may deliver less than asked, so it is repeated until count bytes are in or the end
// is reached. A result below count therefore means end of file, not an error.
UINT CFile::Read(void* buffer, UINT count) {
    size_t done = 0;
    while (done < count) {
        ssize_t n = read(m_fd, static_cast<char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throwErrno(errno);
        if (n == 0) break;
        done += size_t(n);
    }
    return UINT(done);
}

void CFile::Write(const void* buffer, UINT count) {
    size_t done = 0;
    while (done < count) {
        ssize_t n = write(m_fd, static_cast<const char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throwErrno(errno);
        done += size_t(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
    const int whence = from == begin ? SEEK_SET : (from == current ? SEEK_CUR : SEEK_END);
    off_t pos = lseek(m_fd, off_t(offset), whence);
    if (pos < 0) AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    return ULONGLONG(pos);
}

ULONGLONG CFile::GetPosition() const {
    off_t pos = lseek(m_fd, 0, SEEK_CUR);
    if (pos < 0) throwErrno(errno);
    return ULONGLONG(pos);
}

ULONGLONG CFile::GetLength() const {
    struct stat st {};
    if (fstat(m_fd, &st) != 0) throwErrno(errno);
    return ULONGLONG(st.st_size);
}

void CFile::SetLength(ULONGLONG newLength) {
    if (ftruncate(m_fd, off_t(newLength)) != 0) throwErrno(errno);
}

void CFile::Flush() {
    // EINVAL is what fsync gives for a descriptor that cannot be synchronised, such as a pipe, so
    // it does not count as a failure.
    if (m_fd >= 0 && fsync(m_fd) != 0 && errno != EINVAL) throwErrno(errno);
}

CString CFile::GetFileName() const {
    // Starting at -1 makes Mid begin at 0 when there is no separator. For a/b.txt slash ends as 1
    // and Mid(2) gives b.txt.
    int slash = -1;
    for (int i = 0; i < m_strFileName.GetLength(); ++i)
        if (m_strFileName[i] == '/' || m_strFileName[i] == '\\') slash = i;
    return m_strFileName.Mid(slash + 1);
}

void CFile::Rename(const char* oldName, const char* newName) {
    if (rename(oldName, newName) != 0)
        AfxThrowFileException(CFileException::OsErrorToException(errno), errno, oldName);
}

void CFile::Remove(const char* fileName) {
    if (unlink(fileName) != 0) AfxThrowFileException(CFileException::OsErrorToException(errno), errno, fileName);
}

void CFile::throwErrno(int err) const {
    AfxThrowFileException(CFileException::OsErrorToException(err), err, m_strFileName);
}
