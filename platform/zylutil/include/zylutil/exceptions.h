#pragma once
// Framework exceptions caught by the libraries' callers.
#include "afx/exception.h"
#include "afx/string.h"

#include <cstdarg>

// An error a module raises: a 32-bit error code (the module's facility in
// bits 16 to 27 and its error number in the low 16 bits), a 32-bit location
// number, the message to show and a plain text for logs. Thrown as a
// pointer; the catcher calls Delete().
class CZylException : public CException {
    DECLARE_DYNAMIC(CZylException)
public:
    CZylException(DWORD code, LONG location, const CString& message, const CString& plainText = CString());
    DWORD GetErrorCode() const { return m_code; }
    LONG GetErrorLocation() const { return m_location; }
    // 0 for an exception of no module.
    UINT GetFacility() const { return UINT(m_code >> 16) & 0x0FFF; }
    UINT GetErrorNumber() const { return UINT(m_code & 0xFFFF); }
    const CString& GetErrorText() const { return m_message; }
    const CString& GetPlainText() const { return m_plainText; }
    void SetErrorMessage(LPCSTR message) { m_message = message ? message : ""; }
    // The message; FALSE while it is empty.
    BOOL GetErrorMessage(LPSTR error, UINT maxError, PUINT helpContext = nullptr) override;

private:
    DWORD m_code;
    LONG m_location;
    CString m_message;
    CString m_plainText;
};

// Throws a module exception. `messageFormat` (may be null) is a printf
// format for the values `arguments` points to (null: taken as it is).
[[noreturn]] void appThrowException(DWORD code, LONG location, LPCSTR plainText, LPCSTR messageFormat,
                                    va_list* arguments);
// Throws the framework's file exception for a cause, the system's error
// number and the file's path.
[[noreturn]] void appThrowFileError(int cause, LONG osError, LPCSTR path);

extern "C" {

// Shows a caught exception to the user (its description in a warning box,
// under the warnings switch) and leaves it to the caller to free. The box's
// answer; 0 for no exception.
int appReportException(CException* exception);
// Reports a caught framework exception to the user (its description in a
// warning box, under the warnings switch) and frees it. The box's answer;
// 0 for no exception.
int appHandleException(CException* exception);

}  // extern "C"
