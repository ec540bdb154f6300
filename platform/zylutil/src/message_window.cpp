// The message window: a text with one button, placed where the caller asks.
#include "zylutil/messages.h"

#include "afx/winapp.h"
#include "afx/wnd.h"

#include "zylutil/dialog_template.h"

#include <string>

namespace zylutil_message_window {

constexpr int kText = 1001;

// Lives on the stack of dlgShowMessage for as long as the modal dialog runs; rect stays the
// caller's and may be null.
struct Request {
    std::string text;
    const RECT* rect;  // client coordinates of the main window
};

// The text shown: the heading (when given) over the data.
std::string shownText(LPCSTR data, LPCSTR heading) {
    std::string text;
    // A heading pointer of -1 also means no heading, and it must be ruled out before the pointer
    // is read.
    if (heading != nullptr && heading != reinterpret_cast<LPCSTR>(-1) && *heading) text = std::string(heading) + "\r\n\r\n";
    return text + data;
}

// Only the corner is converted to screen coordinates. The rectangle's width and height become the
// outer size of the dialog, frame included.
void place(HWND dialog, const RECT& rect) {
    CWnd* main = AfxGetMainWnd();
    POINT corner{rect.left, rect.top};
    if (main != nullptr && main->m_hWnd != nullptr) ::ClientToScreen(main->m_hWnd, &corner);
    ::SetWindowPos(dialog, nullptr, corner.x, corner.y, rect.right - rect.left, rect.bottom - rect.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    // Read after the resize, because the controls are laid out from the new client area. At 300 by
    // 200 the text takes 284 by 152 from (8, 8), and the button starts at (212, 168), leaving 8
    // pixels to the right and below.
    RECT client{};
    ::GetClientRect(dialog, &client);
    // The text fills the window above the button row.
    ::MoveWindow(::GetDlgItem(dialog, kText), 8, 8, client.right - 16, client.bottom - 48, TRUE);
    ::MoveWindow(::GetDlgItem(dialog, IDOK), client.right - 88, client.bottom - 32, 80, 24, TRUE);
}

INT_PTR CALLBACK messageProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        const auto* request = reinterpret_cast<const Request*>(lParam);
        ::SetDlgItemText(dialog, kText, request->text.c_str());
        // A missing or empty rectangle leaves the dialog where the template put it.
        if (request->rect != nullptr && request->rect->right > request->rect->left &&
            request->rect->bottom > request->rect->top)
            place(dialog, *request->rect);
        return TRUE;
    }
    // Cancelling also ends with IDOK, since the window offers only one answer.
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        ::EndDialog(dialog, IDOK);
        return TRUE;
    }
    return FALSE;
}

}  // namespace zylutil_message_window

// Returns IDOK once the message is dismissed, and also when warnings are switched off and nothing
// is shown. Null data or a dialog that cannot be created gives 0.
int dlgShowMessage(LPCSTR data, LPCSTR heading, int, LPCSTR caption, DWORD, DWORD, LPCSTR buttonText, const RECT* rect) {
    using namespace zylutil_message_window;
    if (data == nullptr) return 0;
    if (!utlWarningsEnabled()) return IDOK;
    if (caption == nullptr || *caption == '\0') {
        CWinApp* app = AfxGetApp();
        caption = app && app->m_pszAppName ? app->m_pszAppName : "Orvantix";
    }
    zylutil_dialogs::TemplateWriter t;
    t.header(2, 240, 90, caption);
    // The text starts empty here, and messageProc fills it in from the request.
    t.item(SS_LEFT, 7, 7, 226, 56, kText, 0x0082, "");
    t.item(BS_DEFPUSHBUTTON | WS_TABSTOP, 183, 69, 50, 14, IDOK, 0x0080,
           buttonText != nullptr && *buttonText ? buttonText : "OK");
    Request request{shownText(data, heading), rect};
    CWnd* main = AfxGetMainWnd();
    const INT_PTR answer = ::DialogBoxIndirectParam(nullptr, t.data(), main ? main->m_hWnd : nullptr, &messageProc,
                                                    reinterpret_cast<LPARAM>(&request));
    return answer == IDOK ? IDOK : 0;
}
