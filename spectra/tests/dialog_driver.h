#pragma once
// Modal dialogs in tests: a thread timer that, once the dialog is up,
// runs a step on it (fill a control, pick an entry) and then presses a
// button.
#include <windows.h>

#include <functional>
#include <string>

struct tagHOSACMD;

namespace spectratest {

// The next modal dialog gets `step` (its window) and then the button.
void pressWhenShown(int button, std::function<void(HWND)> step = {});

// A control's text replaced as a user types it (with its change notification).
void typeInto(HWND dialog, int id, const char* text);
std::string textOf(HWND dialog, int id);

// A command handler run as a menu would (or asked for its state).
LRESULT runCommand(LRESULT(CALLBACK* handler)(tagHOSACMD*), bool stateQuery = false);

}  // namespace spectratest
