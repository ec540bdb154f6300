// Message boxes. A test (or a silent run) answers them through a handler;
// with a real display they are shown as Qt message boxes; otherwise the
// default button answers and the text goes to stderr.
#include "user/user_internal.h"
#include "user/user_qt.h"

#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Set together with its context, which is handed back on each call. While this is null, boxes go
// to the display or to the default answer.
WinMessageBoxHandler g_handler = nullptr;
void* g_context = nullptr;

// The ids in display order, which is also the order MB_DEFBUTTONn counts in. An unknown type falls
// back to a lone OK, so the list is never empty and callers may use element 0 unchecked.
std::vector<int> buttonsOf(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: return {IDOK, IDCANCEL};
        case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
        case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
        case MB_YESNO: return {IDYES, IDNO};
        case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
        case MB_CANCELTRYCONTINUE: return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
        default: return {IDOK};
    }
}

const char* buttonText(int id) {
    switch (id) {
        case IDOK: return "OK";
        case IDCANCEL: return "Cancel";
        case IDABORT: return "&Abort";
        case IDRETRY: return "&Retry";
        case IDIGNORE: return "&Ignore";
        case IDYES: return "&Yes";
        case IDNO: return "&No";
        case IDTRYAGAIN: return "&Try Again";
        case IDCONTINUE: return "&Continue";
        default: return "?";
    }
}

// Shown over its owner's window, with the buttons' mnemonics; Escape
// answers Cancel where there is a Cancel button (OK in a box with only OK).
int showQt(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    // The owner may be a child control, so the box is attached to the top-level window above it,
    // which is also the one disabled below.
    HWND top = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
    QMessageBox box(orv_user::peerWidget(orv_user::fromHandle(top)));
    box.setWindowTitle(QString::fromUtf8(caption ? caption : "Error"));
    box.setText(QString::fromUtf8(text ? text : ""));
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
        case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
        case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
        case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
        default: break;
    }
    std::vector<std::pair<QPushButton*, int>> buttons;
    for (int id : buttonsOf(type))
        buttons.emplace_back(box.addButton(QString::fromUtf8(buttonText(id)), QMessageBox::ActionRole), id);
    box.setDefaultButton(buttons[0].first);
    // The default-button bits become an index: MB_DEFBUTTON2 is 0x100 and gives 1, the No of a
    // Yes/No box. MB_DEFBUTTON4 gives 3, past the end there, so the first button set above stays
    // the default.
    size_t def = (type & MB_DEFMASK) >> 8;
    if (def < buttons.size()) box.setDefaultButton(buttons[def].first);
    for (auto& [button, id] : buttons)
        if (id == IDCANCEL || buttons.size() == 1) box.setEscapeButton(button);
    // An owner that was already disabled, say by an outer modal dialog, is left alone, so closing
    // this box does not enable it too early.
    bool reenable = top && IsWindowEnabled(top);
    if (reenable) EnableWindow(top, FALSE);
    box.exec();
    if (reenable) EnableWindow(top, TRUE);
    // The answer comes from the clicked button, because exec() does not return a Windows id for
    // buttons added by hand.
    for (auto& [button, id] : buttons)
        if (box.clickedButton() == button) return id;
    return (type & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
}

}  // namespace

void winSetMessageBoxHandler(WinMessageBoxHandler handler, void* context) {
    g_handler = handler;
    g_context = context;
}

// The buffer is the caller's and its size is not checked: it needs room for three ids, the longest
// set.
int winMessageBoxButtons(UINT type, int* buttons) {
    const std::vector<int> ids = buttonsOf(type);
    std::copy(ids.begin(), ids.end(), buttons);
    return int(ids.size());
}

// MB_YESNOCANCEL with MB_DEFBUTTON3 gives IDCANCEL; an index past the last button gives the first
// one.
int winMessageBoxDefaultAnswer(UINT type) {
    std::vector<int> buttons = buttonsOf(type);
    size_t def = (type & MB_DEFMASK) >> 8;
    return def < buttons.size() ? buttons[def] : buttons[0];
}

// The handler is asked first, so it answers even when there is a real display.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    if (g_handler) return g_handler(owner, text, caption, type, g_context);
    if (orv_user::realDisplay()) return showQt(owner, text, caption, type);
    int answer = winMessageBoxDefaultAnswer(type);
    std::fprintf(stderr, "[message box] %s: %s -> %d\n", caption ? caption : "Error", text ? text : "", answer);
    return answer;
}
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) { return MessageBox(owner, text, caption, type); }
