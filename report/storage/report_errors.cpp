/*
 * Builds, throws and reports the report module's exceptions. The throw functions for report errors
 * put the error number into the low word of a code whose high word marks it as the module's, and a
 * catcher gets the number back through repErrorNumber. A catch block hands the exception to
 * repReportException, which asks repExceptionMessage for the text, stores it in the exception and
 * then shows it.
 */
#include "report_errors.h"

#include "report_module.h"

#include <zyldb.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

int repErrorNumber(const CException* exception) {
    auto* own = dynamic_cast<const CZylException*>(exception);
    // The high word must match exactly: 0xE12C040F passes and gives 1039, while a code with
    // another high word gives 0.
    if (!own || (own->GetErrorCode() & 0xFFFF0000) != kReportErrorBase) return 0;
    return int(own->GetErrorNumber());
}

void repThrowError(int error, LONG location, LPCSTR message, ...) {
    CString format;
    // The mask drops the silent bit, so 0x8405 looks up string 0x0405.
    if (!message)
        format = repLoadString(UINT(error & 0x7FFF));
    else if (IS_INTRESOURCE(message))
        format = repLoadString(UINT(reinterpret_cast<UINT_PTR>(message)));
    else
        format = message;
    va_list values;
    va_start(values, message);
    appThrowException(kReportErrorBase | DWORD(error), location, nullptr, format, &values);
}

void repThrowErrorText(LPCSTR text, int error, LONG location) {
    appThrowException(kReportErrorBase | DWORD(error), location, text, text, nullptr);
}

void repThrowDatabaseError(LONG location) {
    char detail[512] = "";
    const int code = dbGetLastError(detail, sizeof detail);
    char text[640];
    // The loaded string serves as the format here, so its placeholders must take an int and then a
    // text, in that order.
    std::snprintf(text, sizeof text, repLoadString(kReportErrorDatabase), code & 0xFFFF, detail);
    char plain[640];
    std::snprintf(plain, sizeof plain, "Unexpected file access error %d:\n%s", code & 0xFFFF, detail);
    appThrowException(kReportErrorBase | kReportErrorDatabase, location, plain, text, nullptr);
}

// The empty text matters: a null message would look up string 0 instead.
void repThrowSilent(LONG location) { repThrowError(kReportErrorSilent, location, ""); }

void repThrowFileError(int cause, LONG, LPCSTR fileName) { appThrowFileError(cause, 0, fileName); }

namespace {

CString messageText(LPCSTR message) {
    if (IS_INTRESOURCE(message)) return CString(repLoadString(UINT(reinterpret_cast<UINT_PTR>(message))));
    return CString(message);
}

}  // namespace

namespace {

bool isSilent(CException* exception) {
    auto* utility = dynamic_cast<CZylException*>(exception);
    // Tests the bit and not the whole number, so 0x8405 is as silent as 0x8000.
    return utility && utility->GetFacility() != 0 && (utility->GetErrorNumber() & kReportErrorSilent);
}

}  // namespace

CString repExceptionMessage(CException* exception, LPCSTR message) {
    char own[1024] = "";
    const BOOL hasText = exception->GetErrorMessage(own, sizeof own);
    auto* utility = dynamic_cast<CZylException*>(exception);
    // Other exceptions, and those that carry a text, are shown as they are.
    if (!utility || hasText) return CString(own);
    if (isSilent(exception)) return CString();
    if (message) return messageText(message);
    const UINT location = UINT(utility->GetErrorLocation());
    char text[1024];
    if (utility->GetFacility() == 0) {
        std::snprintf(text, sizeof text, "Caught Exception. Unexpected error.\nCode: %u\nLocation: %u.",
                      UINT(utility->GetErrorCode()), location);
        return CString(text);
    }
    const int error = int(utility->GetErrorNumber());
    // Location 5000385 gives string 500, the name of the source file.
    const CString file = repLoadString(location / 10000);
    const CString errorText = error == 0 || error == 1000 ? CString() : CString(repLoadString(UINT(error)));
    std::snprintf(text, sizeof text,
                  "An unexpected error has occured in the file '%s' at the location '%u'.\nThe errormessage is '%s'.",
                  static_cast<LPCSTR>(file), location, static_cast<LPCSTR>(errorText));
    return CString(text);
}

void repReportException(CException* exception, LPCSTR message, int) {
    if (!exception) return;
    if (!isSilent(exception)) {
        const CString text = repExceptionMessage(exception, message);
        // The text goes into the exception first because appReportException is handed only the
        // exception.
        if (auto* utility = dynamic_cast<CZylException*>(exception); utility && !text.IsEmpty())
            utility->SetErrorMessage(text);
        appReportException(exception);
    }
    exception->Delete();
}
