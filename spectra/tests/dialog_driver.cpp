/*
 * Drives modal dialogs and command handlers from test code. pressWhenShown stores a step and a
 * button and starts a thread timer, which the dialog's own message loop serves. The timer waits
 * for a visible active window, stops itself, runs the step and posts the button click. It
 * therefore has to be armed before the call that opens the dialog.
 */
#include "dialog_driver.h"

#include <hosa/records.h>

namespace spectratest {

namespace {

int g_button = 0;
std::function<void(HWND)> g_step;
UINT_PTR g_timer = 0;

void CALLBACK onTimer(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = GetActiveWindow();
    if (!dialog || !IsWindowVisible(dialog)) return;
    KillTimer(nullptr, g_timer);
    g_timer = 0;
    // The step may ask for the next dialog's button already.
    const int button = g_button;
    const std::function<void(HWND)> step = std::move(g_step);
    g_step = nullptr;
    if (step) step(dialog);
    // Posted, not sent, so the timer callback returns before the dialog handles the click.
    PostMessage(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}

}  // namespace

void pressWhenShown(int button, std::function<void(HWND)> step) {
    g_button = button;
    g_step = std::move(step);
    g_timer = SetTimer(nullptr, 0, 20, &onTimer);
}

void typeInto(HWND dialog, int id, const char* text) {
    SetWindowText(GetDlgItem(dialog, id), text);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

std::string textOf(HWND dialog, int id) {
    char text[128] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

LRESULT runCommand(LRESULT(CALLBACK* handler)(tagHOSACMD*), bool stateQuery) {
    tagHOSACMD command{};
    if (stateQuery) command.nFlags = HOSACMD_QUERYSTATE;
    return handler(&command);
}

}  // namespace spectratest
