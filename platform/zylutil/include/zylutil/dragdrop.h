#pragma once
// The drag-and-drop control of frame windows.
#include <windows.h>

extern "C" {

// Code 0 registers `window` for files dropped from other programs (they
// open as documents); code 1 ends the registration. FALSE on failure.
BOOL ddControl(int code, HWND window);
// TRUE while a drag of the utility library's drag service is going on.
BOOL dragIsGoingOn(void);

}  // extern "C"
