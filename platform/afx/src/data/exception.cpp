/*
 * Turns failures into exception objects, and these into text for the user. The AfxThrow functions
 * throw heap-allocated objects by pointer, so handlers catch a pointer and release it through
 * Delete. ReportError asks the object's GetErrorMessage for a sentence and passes it to the one
 * process-wide report handler, or to stderr when none is set. System error numbers are mapped to
 * CFileException causes, from which the message text is then chosen.
 */
#include "afx/exception.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)

namespace {

AfxReportHandler g_reportHandler = nullptr;

// The help context is cleared before the buffer check, so a caller that passes no buffer still
// gets a defined value. Text that does not fit is cut and terminated, and the result is still
// TRUE: with maxError 5, "Out of memory." becomes "Out ".
BOOL copyMessage(const char* text, LPSTR error, UINT maxError, PUINT helpContext) {
    if (helpContext) *helpContext = 0;
    if (!error || maxError == 0) return FALSE;
    // The text goes in as an argument and not as the format, because a file name in it may contain
    // percent signs.
    snprintf(error, maxError, "%s", text);
    return TRUE;
}

// Each text ends a sentence that starts with "The file" and the name, so it has no capital and no
// full stop. Causes without a case here, such as none and genericException, get the default.
const char* fileCauseText(int cause) {
    switch (cause) {
        case CFileException::fileNotFound: return "was not found";
        case CFileException::badPath: return "has a path that is not valid";
        case CFileException::tooManyOpenFiles: return "could not be opened: too many files are open";
        case CFileException::accessDenied: return "could not be accessed: access denied";
        case CFileException::invalidFile: return "is not valid";
        case CFileException::removeCurrentDir: return "is the current folder and cannot be removed";
        case CFileException::directoryFull: return "could not be created: the folder is full";
        case CFileException::badSeek: return "could not be positioned";
        case CFileException::hardIO: return "could not be read or written: device error";
        case CFileException::sharingViolation: return "is in use by another program";
        case CFileException::lockViolation: return "is locked";
        case CFileException::diskFull: return "could not be written: the disk is full";
        case CFileException::endOfFile: return "ended unexpectedly";
        default: return "could not be accessed";
    }
}

const char* archiveCauseText(int cause) {
    switch (cause) {
        case CArchiveException::readOnly: return "cannot be written: it was opened for reading";
        case CArchiveException::endOfFile: return "ended unexpectedly";
        case CArchiveException::writeOnly: return "cannot be read: it was opened for writing";
        case CArchiveException::badIndex: return "has an unexpected format";
        case CArchiveException::badClass: return "holds an object of an unexpected type";
        case CArchiveException::badSchema: return "was written by an incompatible version";
        default: return "could not be read or written";
    }
}

}  // namespace

void AfxSetReportHandler(AfxReportHandler handler) { g_reportHandler = handler; }

// An object with m_bAutoDelete unset is left alone, so a handler can call this without knowing how
// the object was made. Otherwise the object is gone on return and must not be touched again.
void CException::Delete() {
    if (m_bAutoDelete) delete this;
}

BOOL CException::GetErrorMessage(LPSTR error, UINT maxError, PUINT helpContext) {
    return copyMessage("An unexpected error occurred.", error, maxError, helpContext);
}

int CException::ReportError(UINT type, UINT messageId) {
    char text[512];
    // The buffer passed here is real, so FALSE comes from a class that declines to give a message.
    // Then the string resource messageId is tried, and the fixed sentence comes last.
    if (!GetErrorMessage(text, sizeof text)) {
        CString fallback;
        if (messageId == 0 || !fallback.LoadString(messageId)) fallback = "An unexpected error occurred.";
        snprintf(text, sizeof text, "%s", fallback.GetString());
    }
    // The handler's answer becomes the result; without a handler the caller is told 1, as if the
    // user had confirmed.
    if (g_reportHandler) return g_reportHandler(text, type);
    fprintf(stderr, "%s\n", text);
    return 1;  // IDOK
}

BOOL CMemoryException::GetErrorMessage(LPSTR error, UINT maxError, PUINT helpContext) {
    return copyMessage("Out of memory.", error, maxError, helpContext);
}

BOOL CNotSupportedException::GetErrorMessage(LPSTR error, UINT maxError, PUINT helpContext) {
    return copyMessage("The operation is not supported.", error, maxError, helpContext);
}

BOOL CResourceException::GetErrorMessage(LPSTR error, UINT maxError, PUINT helpContext) {
    return copyMessage("A resource could not be found or created.", error, maxError, helpContext);
}

// Offers no text and leaves the buffer unwritten, so callers must check the result before they use
// it. ReportError below is silent to match.
BOOL CUserException::GetErrorMessage(LPSTR, UINT, PUINT helpContext) {
    if (helpContext) *helpContext = 0;
    return FALSE;
}

int CUserException::ReportError(UINT, UINT) { return 1; }

// Several errno values share one cause, so the mapping cannot be reversed: EROFS and EISDIR both
// become accessDenied. Code that needs the exact error must read m_lOsError.
int CFileException::OsErrorToException(LONG osError) {
    switch (osError) {
        case 0: return none;
        case ENOENT: return fileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP: return badPath;
        case EMFILE:
        case ENFILE: return tooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR: return accessDenied;
        case EBADF: return invalidFile;
        case EBUSY:
        case ETXTBSY: return sharingViolation;
        case EAGAIN: return lockViolation;
        case ENOSPC:
        case EDQUOT: return diskFull;
        case ESPIPE:
        case EOVERFLOW: return badSeek;
        case EIO: return hardIO;
        default: return genericException;
    }
}

BOOL CFileException::GetErrorMessage(LPSTR error, UINT maxError, PUINT helpContext) {
    CString text;
    // An empty name would leave a hole in the sentence, so "(unnamed)" fills it. For fileNotFound
    // and a.txt the result is "The file a.txt was not found."
    text.Format("The file %s %s.", m_strFileName.IsEmpty() ? "(unnamed)" : m_strFileName.GetString(),
                fileCauseText(m_cause));
    return copyMessage(text, error, maxError, helpContext);
}

BOOL CArchiveException::GetErrorMessage(LPSTR error, UINT maxError, PUINT helpContext) {
    CString text;
    text.Format("The file %s %s.", m_strFileName.IsEmpty() ? "(unnamed)" : m_strFileName.GetString(),
                archiveCauseText(m_cause));
    return copyMessage(text, error, maxError, helpContext);
}

void AfxThrowMemoryException() { throw new CMemoryException; }
void AfxThrowNotSupportedException() { throw new CNotSupportedException; }
void AfxThrowResourceException() { throw new CResourceException; }
void AfxThrowUserException() { throw new CUserException; }
void AfxThrowFileException(int cause, LONG osError, const char* fileName) {
    throw new CFileException(cause, osError, fileName);
}
void AfxThrowArchiveException(int cause, const char* fileName) { throw new CArchiveException(cause, fileName); }
