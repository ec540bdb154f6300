// Caught framework exceptions reported and freed.
#include "zylutil/exceptions.h"

#include "zylutil/messages.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CZylException, CException)

CZylException::CZylException(DWORD code, LONG location, const CString& message)
    : m_code(code), m_location(location), m_message(message) {}

BOOL CZylException::GetErrorMessage(LPSTR error, UINT maxError, PUINT helpContext) {
    if (helpContext) *helpContext = 0;
    if (!error || maxError == 0) return FALSE;
    std::snprintf(error, maxError, "%s", static_cast<LPCSTR>(m_message));
    return !m_message.IsEmpty();
}

int appHandleException(CException* exception) {
    if (exception == nullptr) return 0;
    char text[512] = "";
    if (!exception->GetErrorMessage(text, sizeof text)) std::snprintf(text, sizeof text, "An unexpected error occurred.");
    exception->Delete();
    return utlWarningEx(0, nullptr, text, nullptr, MB_OK | MB_ICONEXCLAMATION, 0);
}
