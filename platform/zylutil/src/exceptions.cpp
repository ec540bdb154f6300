// Caught framework exceptions reported and freed.
#include "zylutil/exceptions.h"

#include "zylutil/messages.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CZylException, CException)

CZylException::CZylException(DWORD code, LONG location, const CString& message, const CString& plainText)
    : m_code(code), m_location(location), m_message(message), m_plainText(plainText) {}

// Cuts the message to the caller's buffer. An empty message gives FALSE, which makes
// appReportException show its general text instead.
BOOL CZylException::GetErrorMessage(LPSTR error, UINT maxError, PUINT helpContext) {
    if (helpContext) *helpContext = 0;
    if (!error || maxError == 0) return FALSE;
    std::snprintf(error, maxError, "%s", static_cast<LPCSTR>(m_message));
    return !m_message.IsEmpty();
}

void appThrowException(DWORD code, LONG location, LPCSTR plainText, LPCSTR messageFormat, va_list* arguments) {
    CString message;
    if (messageFormat && arguments) {
        char text[1024];
        va_list values;
        // Formatting uses up a va_list, so it works on a copy and the caller's list stays usable;
        // text beyond 1023 characters is cut.
        va_copy(values, *arguments);
        std::vsnprintf(text, sizeof text, messageFormat, values);
        va_end(values);
        message = text;
    } else if (messageFormat) {
        // Without arguments the format is the message itself, and a '%' in it stays as written.
        message = messageFormat;
    }
    // Thrown by pointer: whoever catches it must free it, as appHandleException does with Delete.
    throw new CZylException(code, location, message, CString(plainText ? plainText : ""));
}

void appThrowFileError(int cause, LONG osError, LPCSTR path) { throw new CFileException(cause, osError, path); }

int appReportException(CException* exception) {
    if (exception == nullptr) return 0;
    char text[1024] = "";
    if (!exception->GetErrorMessage(text, sizeof text)) std::snprintf(text, sizeof text, "An unexpected error occurred.");
    return utlWarningEx(0, nullptr, text, nullptr, MB_OK | MB_ICONEXCLAMATION, 0);
}

// Reports first and deletes afterwards, because the text comes from the exception; the caller must
// not use the pointer again.
int appHandleException(CException* exception) {
    const int answer = appReportException(exception);
    if (exception) exception->Delete();
    return answer;
}
