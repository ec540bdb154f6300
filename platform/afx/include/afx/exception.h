#pragma once
// Framework exceptions. They are thrown as pointers to heap objects and the
// catcher calls Delete(), so one handler can report any kind and free it.
#include "afx/object.h"
#include "afx/string.h"

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL autoDelete = TRUE) : m_bAutoDelete(autoDelete) {}
    // Frees the exception unless it was made on the stack.
    void Delete();
    // Copies the description into the buffer (truncated, zero-terminated).
    virtual BOOL GetErrorMessage(LPSTR error, UINT maxError, PUINT helpContext = nullptr);
    // Shows the description in a message box; returns the box's answer.
    virtual int ReportError(UINT type = 0x30 /* MB_ICONEXCLAMATION */, UINT messageId = 0);

protected:
    BOOL m_bAutoDelete;
};

class CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)
public:
    BOOL GetErrorMessage(LPSTR error, UINT maxError, PUINT helpContext = nullptr) override;
};

class CNotSupportedException : public CException {
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    BOOL GetErrorMessage(LPSTR error, UINT maxError, PUINT helpContext = nullptr) override;
};

class CResourceException : public CException {
    DECLARE_DYNAMIC(CResourceException)
public:
    BOOL GetErrorMessage(LPSTR error, UINT maxError, PUINT helpContext = nullptr) override;
};

// Thrown after the user has already been told; reporting it shows nothing.
class CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
public:
    BOOL GetErrorMessage(LPSTR error, UINT maxError, PUINT helpContext = nullptr) override;
    int ReportError(UINT type = 0, UINT messageId = 0) override;
};

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)
public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };
    explicit CFileException(int cause = none, LONG osError = -1, const char* fileName = nullptr)
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}
    // The cause for an errno value.
    static int OsErrorToException(LONG osError);
    BOOL GetErrorMessage(LPSTR error, UINT maxError, PUINT helpContext = nullptr) override;

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

class CArchiveException : public CException {
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };
    explicit CArchiveException(int cause = none, const char* fileName = nullptr)
        : m_cause(cause), m_strFileName(fileName) {}
    BOOL GetErrorMessage(LPSTR error, UINT maxError, PUINT helpContext = nullptr) override;

    int m_cause;
    CString m_strFileName;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowUserException();
[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, const char* fileName = nullptr);
[[noreturn]] void AfxThrowArchiveException(int cause, const char* fileName = nullptr);

// Hook through which ReportError shows its text; the window system installs
// the message box here. Without one the text goes to standard error.
using AfxReportHandler = int (*)(const char* text, UINT type);
void AfxSetReportHandler(AfxReportHandler handler);
