#pragma once
// Modal dialogs in tests: a thread timer that, once the dialog is up,
// runs a step on it (fill a control, pick an entry) and then presses a
// button.
#include <windows.h>

#include <functional>

namespace spectratest {

// The next modal dialog gets `step` (its window) and then the button.
void pressWhenShown(int button, std::function<void(HWND)> step = {});

}  // namespace spectratest
