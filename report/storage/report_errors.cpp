#include "report_errors.h"

#include "report_module.h"

#include <zyldb.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

IMPLEMENT_DYNAMIC(CZylReportException, CZylException)

CZylReportException::CZylReportException(int error, LONG location, const CString& text, int databaseCode)
    : CZylException(kReportErrorBase + DWORD(error), location, text), m_databaseCode(databaseCode) {}

namespace {

CString formatted(LPCSTR format, va_list values) {
    char text[1024];
    std::vsnprintf(text, sizeof text, format, values);
    return CString(text);
}

}  // namespace

void repThrowError(int error, LONG location, LPCSTR message, ...) {
    CString format;
    if (!message)
        format = repLoadString(UINT(error & 0x7FFF));
    else if (IS_INTRESOURCE(message))
        format = repLoadString(UINT(reinterpret_cast<UINT_PTR>(message)));
    else
        format = message;
    va_list values;
    va_start(values, message);
    CString text = formatted(format, values);
    va_end(values);
    throw new CZylReportException(error, location, text);
}

void repThrowErrorText(LPCSTR text, int error, LONG location) {
    throw new CZylReportException(error, location, CString(text ? text : ""));
}

void repThrowDatabaseError(LONG location) {
    char detail[512] = "";
    const int code = dbGetLastError(detail, sizeof detail);
    char text[640];
    std::snprintf(text, sizeof text, repLoadString(kReportErrorDatabase), code & 0xFFFF, detail);
    throw new CZylReportException(kReportErrorDatabase, location, CString(text), code & 0xFFFF);
}

void repThrowSilent(LONG location) { repThrowError(kReportErrorSilent, location, ""); }

void repThrowFileError(int cause, LONG location, LPCSTR fileName) {
    (void)location;
    throw new CFileException(cause, -1, fileName);
}

namespace {

CString messageText(LPCSTR message) {
    if (IS_INTRESOURCE(message)) return CString(repLoadString(UINT(reinterpret_cast<UINT_PTR>(message))));
    return CString(message);
}

}  // namespace

CString repExceptionMessage(CException* exception, LPCSTR message) {
    char own[1024] = "";
    exception->GetErrorMessage(own, sizeof own);
    auto* report = dynamic_cast<CZylReportException*>(exception);
    if (report && (report->Error() & kReportErrorSilent)) return CString();
    if (own[0]) return CString(own);
    if (message) return messageText(message);
    char text[1024];
    if (!report) {
        std::snprintf(text, sizeof text, "Caught Exception. Unexpected error.\nCode: %u\nLocation: %u.", 0xFFFFFFFFu,
                      0xFFFFFFFFu);
        return CString(text);
    }
    const UINT location = UINT(report->GetErrorLocation());
    const int error = report->Error();
    const CString file = repLoadString(location / 10000);
    const CString errorText = error == 0 || error == 1000 ? CString() : CString(repLoadString(UINT(error)));
    std::snprintf(text, sizeof text,
                  "An unexpected error has occured in the file '%s' at the location '%u'.\nThe errormessage is '%s'.",
                  static_cast<LPCSTR>(file), location, static_cast<LPCSTR>(errorText));
    return CString(text);
}

void repReportException(CException* exception, LPCSTR message, int) {
    if (!exception) return;
    const CString text = repExceptionMessage(exception, message);
    if (!text.IsEmpty()) repMessageBox(0, text, MB_OK | MB_ICONEXCLAMATION, IDOK);
    exception->Delete();
}
