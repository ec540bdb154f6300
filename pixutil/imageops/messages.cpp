// The messages the library reports through: a language text, captioned
// "Information" with the place of the report.
#include <pixutil/frame.h>
#include <zylutil/messages.h>
#include <zylutil/windows.h>

#include <cstdio>
#include <cstring>

#include "message_format.h"
#include "resource.h"

namespace {

// Shows the library's reports: a text is loaded by its id, filled with arguments where there are
// any, and put in a message box. The functions with one to four arguments pack them into an array
// for formatAndShow, while bmpxErrorMessage shows its text unformatted. Both ways meet in
// showReport, which adds the caption and ends in bmpxMessageBox.
constexpr size_t kReportTextSize = 260;
constexpr size_t kReportMessageSize = 700;

// "Information", then ": L<line>" unless there is no line.
void composeCaption(DWORD line, char (&caption)[kReportTextSize]) {
    std::snprintf(caption, sizeof caption, "%s", bmpxLoadString(IDS_PIX_INFORMATION));
    if (line == BMPX_NO_LINE) return;
    const size_t used = std::strlen(caption);
    std::snprintf(caption + used, sizeof caption - used, ": L%u", unsigned(line));
}

int showReport(LPCSTR message, DWORD line, UINT style) {
    char caption[kReportTextSize];
    composeCaption(line, caption);
    // A style of 0 stands for the information icon.
    return bmpxMessageBox(utlGetActiveFrameChild(), message, caption, style ? style : MB_ICONINFORMATION);
}

int formatAndShow(UINT baseId, const DWORD_PTR* arguments, size_t count, DWORD line, UINT style) {
    char format[kReportTextSize];
    // Copied through "%s" so that the percent signs in the text reach formatMessage untouched.
    std::snprintf(format, sizeof format, "%s", bmpxLoadString(baseId));
    char message[kReportMessageSize];
    pixutil::formatMessage(format, arguments, count, message, sizeof message);
    return showReport(message, line, style);
}

}  // namespace

extern "C" {

// The window argument is not used; dlgOutput gets only the text, the caption and the style.
int bmpxMessageBox(HWND, LPCSTR text, LPCSTR caption, UINT style) { return dlgOutput(text, caption, style); }

int bmpxErrorMessage(UINT baseId, DWORD line, UINT style) {
    char message[kReportTextSize];
    std::snprintf(message, sizeof message, "%s", bmpxLoadString(baseId));
    return showReport(message, line, style);
}

int bmpxFormatErrorMessage(UINT baseId, DWORD_PTR argument, DWORD line, UINT style) {
    const DWORD_PTR arguments[] = {argument};
    return formatAndShow(baseId, arguments, 1, line, style);
}

int bmpxFormatErrorMessage2(UINT baseId, DWORD_PTR argument1, DWORD_PTR argument2, DWORD line, UINT style) {
    const DWORD_PTR arguments[] = {argument1, argument2};
    return formatAndShow(baseId, arguments, 2, line, style);
}

int bmpxFormatErrorMessage3(UINT baseId, DWORD_PTR argument1, DWORD_PTR argument2, DWORD_PTR argument3, DWORD line,
                            UINT style) {
    const DWORD_PTR arguments[] = {argument1, argument2, argument3};
    return formatAndShow(baseId, arguments, 3, line, style);
}

int bmpxFormatErrorMessage4(UINT baseId, DWORD_PTR argument1, DWORD_PTR argument2, DWORD_PTR argument3,
                            DWORD_PTR argument4, DWORD line, UINT style) {
    const DWORD_PTR arguments[] = {argument1, argument2, argument3, argument4};
    return formatAndShow(baseId, arguments, 4, line, style);
}

int bmpxInvalidParamMessage(LPCSTR functionName, DWORD line) {
    // Without a function name no box appears and the answer is 0.
    if (!functionName) return 0;
    // The name travels as a pointer inside a DWORD_PTR, so it must stay valid until the box has
    // closed.
    return bmpxFormatErrorMessage(IDS_PIX_INVALID_PARAMETERS, reinterpret_cast<DWORD_PTR>(functionName), line,
                                  MB_ICONINFORMATION);
}

int bmpxGeneralExceptionMessage(LPCSTR functionName, DWORD line) {
    if (!functionName) return 0;
    return bmpxFormatErrorMessage(IDS_PIX_GENERAL_EXCEPTION, reinterpret_cast<DWORD_PTR>(functionName), line,
                                  MB_ICONINFORMATION);
}

// Takes the unformatted way, which composes its text in stack buffers and not in the std::string
// that formatMessage builds.
int bmpxNoMem(DWORD line) { return bmpxErrorMessage(IDS_PIX_OUT_OF_MEMORY, line, 0); }

}  // extern "C"
