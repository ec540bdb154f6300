// The handler that answers modal dialogs.
#include "win/modal_answers.h"

#include "win/user.h"

namespace {

WinModalDialogHandler g_handler = nullptr;
void* g_context = nullptr;

}  // namespace

void winSetModalDialogHandler(WinModalDialogHandler handler, void* context) {
    g_handler = handler;
    g_context = context;
}

void winAnswerModalDialog(HWND dialog) {
    if (!g_handler || !IsWindow(dialog)) return;
    const int button = g_handler(dialog, g_context);
    if (button) PostMessage(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}
