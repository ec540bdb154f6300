// The handler that answers modal dialogs.
#include "win/modal_answers.h"

#include "win/user.h"

namespace {

WinModalDialogHandler g_modalHandler = nullptr;
void* g_modalContext = nullptr;

}  // namespace

void winSetModalDialogHandler(WinModalDialogHandler handler, void* context) {
    g_modalHandler = handler;
    g_modalContext = context;
}

void winAnswerModalDialog(HWND dialog) {
    if (!g_modalHandler || !IsWindow(dialog)) return;
    const int button = g_modalHandler(dialog, g_modalContext);
    // Posted, not sent, so the dialog sees the click when its queue is read, after this function
    // returns. A handler that returns 0 leaves the dialog unanswered.
    if (button) PostMessage(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}
