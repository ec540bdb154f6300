#pragma once
// Framework exceptions caught by the libraries' callers.
#include "afx/exception.h"
#include "afx/string.h"

// An error a module raises: a 32-bit error code (the module's prefix and
// its error number), a 32-bit location number and the message to show.
// Thrown as a pointer; the catcher calls Delete().
class CZylException : public CException {
    DECLARE_DYNAMIC(CZylException)
public:
    CZylException(DWORD code, LONG location, const CString& message);
    DWORD GetErrorCode() const { return m_code; }
    LONG GetErrorLocation() const { return m_location; }
    const CString& GetErrorText() const { return m_message; }
    void SetErrorMessage(LPCSTR message) { m_message = message ? message : ""; }
    // The message; FALSE while it is empty.
    BOOL GetErrorMessage(LPSTR error, UINT maxError, PUINT helpContext = nullptr) override;

private:
    DWORD m_code;
    LONG m_location;
    CString m_message;
};

extern "C" {

// Reports a caught framework exception to the user (its description in a
// warning box, under the warnings switch) and frees it. The box's answer;
// 0 for no exception.
int appHandleException(CException* exception);

}  // extern "C"
