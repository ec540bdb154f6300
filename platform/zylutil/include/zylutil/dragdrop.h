#pragma once
// The drag-and-drop control of frame windows.
#include <windows.h>

extern "C" {

// Code 0 registers `window` for files dropped from other programs (they
// open as documents; one window at a time: a window registered before is
// let go); code 1 ends the registration (`window` is not used). FALSE for
// another code or a window that does not exist.
BOOL ddControl(int code, HWND window);
// TRUE while a drag of the utility library's drag service is going on
// (zylutil/drag_service.h).
BOOL dragIsGoingOn(void);

}  // extern "C"
