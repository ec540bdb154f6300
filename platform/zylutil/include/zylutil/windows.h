#pragma once
// Windows of the application that dialogs and messages are shown over.
#include <windows.h>

extern "C" {

// The active document window of the main frame; the main window when no
// document is open; NULL without a main window.
HWND utlGetActiveFrameChild(void);

}  // extern "C"
