// Messages to the user through the message box of the window system, with
// the host's warnings switch and the alert switch.
#include "zylutil/messages.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "afx/winapp.h"
#include "afx/wnd.h"
#include "win/error_texts.h"
#include "zylutil/windows.h"

namespace {

// The two switches are independent: this one suppresses the boxes themselves, the other only the
// beep before them.
bool g_warningsOn = true;
bool g_alertsAllowed = true;

// The name the boxes carry when the caller gives no caption.
constexpr const char* kProductName = "Orvantix";

HWND mainWindow() {
    CWnd* main = AfxGetMainWnd();
    return main ? main->m_hWnd : nullptr;
}

// Measures first, then formats into a buffer of that size, so the text is not cut. If measuring
// fails, the raw pattern is returned.
std::string format(const char* pattern, va_list args) {
    va_list count;
    va_copy(count, args);
    const int length = std::vsnprintf(nullptr, 0, pattern, count);
    va_end(count);
    if (length < 0) return pattern;
    std::vector<char> text(static_cast<size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), pattern, args);
    return text.data();
}

}  // namespace

// Uses a string resource as the printf pattern, so the arguments after style must match its
// placeholders. A missing string shows no box and returns 0, leaving only a debug note.
int utlWarning(HINSTANCE instance, HWND owner, UINT stringId, UINT style, ...) {
    char pattern[1024];
    if (LoadString(instance, stringId, pattern, sizeof pattern) <= 0) {
        char note[96];
        std::snprintf(note, sizeof note, "utlWarning: no string %u in the given module\n", stringId);
        OutputDebugString(note);
        return 0;
    }
    va_list args;
    va_start(args, style);
    const std::string text = format(pattern, args);
    va_end(args);
    return utlWarningEx(0, owner, text.c_str(), nullptr, style, 0);
}

// The other message functions here end in this call, so the warnings switch governs them all. When
// it is off, no box appears and the caller gets the default answer for the style, so code that
// waits for a choice still continues.
int utlWarningEx(DWORD, HWND owner, LPCSTR text, LPCSTR caption, UINT style, DWORD) {
    if (!g_warningsOn) return winMessageBoxDefaultAnswer(style);
    if (!caption) {
        CWinApp* app = AfxGetApp();
        caption = app && app->m_pszAppName ? app->m_pszAppName : kProductName;
    }
    // With alerts off the box still appears, only without this beep.
    if (g_alertsAllowed) MessageBeep(style & MB_ICONMASK);
    return MessageBox(owner ? owner : mainWindow(), text ? text : "", caption, style);
}

BOOL utlWarningsEnabled(void) { return g_warningsOn; }

// Returns the previous state, so a caller can silence warnings for a while and then restore it.
BOOL utlEnableWarnings(BOOL on) {
    const BOOL previous = g_warningsOn;
    g_warningsOn = on != FALSE;
    return previous;
}

BOOL appAllowAlert(BOOL allow) {
    const BOOL previous = g_alertsAllowed;
    g_alertsAllowed = allow != FALSE;
    return previous;
}

int dlgMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    return utlWarningEx(0, owner, text, caption, style, 0);
}

// Uses the active frame child as owner; if that is null, utlWarningEx falls back to the main
// window.
int dlgOutput(LPCSTR text, LPCSTR caption, UINT style) {
    return dlgMessageBox(utlGetActiveFrameChild(), text, caption, style);
}

int dlgMessage(LPCSTR text, LPCSTR caption, UINT buttons, UINT icon) { return dlgOutput(text, caption, buttons | icon); }

void utlDisplayErrorMsg(DWORD error) {
    char number[64];
    std::snprintf(number, sizeof number, "The operation failed: system error %lu.", static_cast<unsigned long>(error));
    std::string text = number;
    char reason[256] = "";
    // Inserts are ignored because no arguments are passed for them. If the system has no text for
    // the error, the message with the number stands alone.
    if (FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, reason,
                      sizeof reason, nullptr))
        text += std::string("\n") + reason;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    utlWarningEx(0, nullptr, text.c_str(), nullptr, MB_OK | MB_ICONSTOP, 0);
}

// Puts the path in place of the first "%s", or on a line of its own when there is none: "Cannot
// open %s" with a.txt gives "Cannot open a.txt". The text is not run through printf, so percent
// signs in a path do no harm.
int utlFileWarning(HWND owner, LPCSTR text, LPCSTR path, UINT style) {
    std::string message = text ? text : "";
    const std::string name = path ? path : "";
    const size_t at = message.find("%s");
    if (at != std::string::npos)
        message.replace(at, 2, name);
    else if (!name.empty())
        message += "\n" + name;
    return utlWarningEx(0, owner, message.c_str(), nullptr, style, 0);
}

void utlFunctionNotImplemented(void) {
    utlWarningEx(0, nullptr, "This function is not available.", nullptr, MB_OK | MB_ICONINFORMATION, 0);
}

// The text is fixed and needs no string resource or formatting.
void OutOfMemoryError(void) {
    utlWarningEx(0, nullptr, "There is not enough memory to complete the operation.", nullptr,
                 MB_OK | MB_ICONSTOP, 0);
}
