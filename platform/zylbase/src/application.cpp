// The base library's part in the application's life.
#include "zylbase/application.h"

#include <cctype>
#include <string>

#include "afx/exception.h"
#include "afx/winapp.h"
#include "base_module.h"
#include "text_document.h"
#include "zylbase/documents.h"
#include "zylutil/messages.h"

using namespace zylbase;

BOOL baseInit(HINSTANCE, HINSTANCE, LPSTR, int, LPCSTR* title) {
    CWinApp* app = AfxGetApp();
    if (!app) return FALSE;
    bool registered = false;
    for (POSITION pos = app->GetFirstDocTemplatePosition(); pos && !registered;)
        registered = isTextDocTemplate(app->GetNextDocTemplate(pos));
    if (!registered) app->AddDocTemplate(newTextDocTemplate());  // the document manager owns it
    if (title) *title = kProductName;
    return TRUE;
}

// baseInit leaves nothing to end: the text template belongs to the
// application's document manager.
void baseExit(HINSTANCE, HINSTANCE) {}

// The base library has no keys or idle work of its own.
BOOL basePreTranslateMessage(MSG*) { return FALSE; }

BOOL baseOnIdle(LONG) { return FALSE; }

// Understands [open("path")], one or more in a row, as the file manager
// sends it; TRUE when every command was understood (a file that does not
// open has been reported by the opening).
BOOL baseOnDDECommand(LPSTR command) {
    if (!command) return FALSE;
    const std::string text = command;
    const std::string head = "[open(\"";
    const std::string tail = "\")]";
    size_t at = 0;
    bool any = false;
    while (at < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[at]))) {
            ++at;
            continue;
        }
        std::string start = text.substr(at, head.size());
        for (char& c : start) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (start != head) return FALSE;
        const size_t end = text.find(tail, at + head.size());
        if (end == std::string::npos) return FALSE;
        baseOpenDocumentFile(text.substr(at + head.size(), end - at - head.size()).c_str(), 0);
        at = end + tail.size();
        any = true;
    }
    return any;
}

void baseDoWaitCursor(int code) {
    // The framework's own cursor handling: the application's DoWaitCursor
    // (and every BeginWaitCursor) leads here through the core.
    if (CWinApp* app = AfxGetApp()) app->CWinApp::DoWaitCursor(code);
}

LRESULT baseProcessWndProcException(CException* exception, const MSG* message) {
    // A user exception has been reported where it was thrown.
    if (exception && !exception->IsKindOf(RUNTIME_CLASS(CUserException))) exception->ReportError(MB_ICONSTOP);
    if (!message) return 0;
    if (message->message == WM_CREATE) return -1;  // the window is not made
    if (message->message == WM_PAINT) ::ValidateRect(message->hwnd, nullptr);  // no endless repaints
    return 0;
}

LPCSTR appGetName(void) { return kProductName; }

DWORD appGetLanguage(void) { return locGetOrvLang() & 0xFFFF; }

namespace {

BOOL CALLBACK redrawTopLevel(HWND window, LPARAM) {
    ::RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    return TRUE;
}

}  // namespace

void appRedrawIfNecessary(void) { ::EnumWindows(&redrawTopLevel, 0); }
