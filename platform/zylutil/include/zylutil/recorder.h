#pragma once
// The macro recorder.
#include <windows.h>

extern "C" {

// The window of the macro recorder (the text control that macro lines go
// to); NULL while none is open.
HWND recGetWindow(void);

}  // extern "C"
