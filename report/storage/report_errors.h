#pragma once
// The report module's exceptions: an error number (1001 to 1078; with bit
// 15 set a stop that shows no message), the location where it was raised
// (source file number times 10000 plus a position) and the text to show.
// They are thrown as pointers; the catcher calls Delete().
#include <afx/exception.h>
#include <zylutil/exceptions.h>
#include <windows.h>

constexpr DWORD kReportErrorBase = 0xE12C0000;
constexpr int kReportErrorSilent = 0x8000;
constexpr int kReportErrorDatabase = 1039;

// The utility library's module exception, with the report module's prefix
// on its code and the access layer's code of a database error.
class CZylReportException : public CZylException {
    DECLARE_DYNAMIC(CZylReportException)
public:
    CZylReportException(int error, LONG location, const CString& text, int databaseCode = 0);
    int Error() const { return int(GetErrorCode() - kReportErrorBase); }

    int m_databaseCode;  // the access layer's code of a database error, else 0
};

// `message` is null for the error number's own string, a string id made
// with MAKEINTRESOURCE, or a text; either is a printf format for the values
// that follow.
[[noreturn]] void repThrowError(int error, LONG location, LPCSTR message = nullptr, ...);
[[noreturn]] void repThrowErrorText(LPCSTR text, int error, LONG location);
// Error 1039 with the access layer's last error text and code.
[[noreturn]] void repThrowDatabaseError(LONG location);
[[noreturn]] void repThrowSilent(LONG location);
[[noreturn]] void repThrowFileError(int cause, LONG location, LPCSTR fileName);

// The text that reporting the exception shows: its own text; for a report
// exception without one `message` (a text or a string id) or the text that
// names its source file, location and error; empty for a silent one.
CString repExceptionMessage(CException* exception, LPCSTR message);
// Where every catch block of the module ends: shows the exception (nothing
// for a silent one) and deletes it. Never throws.
void repReportException(CException* exception, LPCSTR message = nullptr, int unused = 0);
