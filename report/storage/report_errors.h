#pragma once
// The report module's exceptions are the utility library's module
// exceptions (`CZylException`) with the report's facility: an error number
// (1001 to 1078; with bit 15 set a stop that shows no message), the location
// where it was raised (source file number times 10000 plus a position) and
// the text to show. They are thrown as pointers; the catcher calls Delete().
#include <afx/exception.h>
#include <zylutil/exceptions.h>
#include <windows.h>

constexpr DWORD kReportErrorBase = 0xE12C0000;
constexpr int kReportErrorSilent = 0x8000;
constexpr int kReportErrorDatabase = 1039;

// The report error number of a caught exception (with the silent bit); 0
// for an exception that is not the report module's.
int repErrorNumber(const CException* exception);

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
