#pragma once
// The busy light control (window class "ZylBusyLight"): a round lamp that
// is on or off; a job that runs switches it on and off to show it lives.
#include <windows.h>

#define BUSYLIGHT_SETSTATE 0x501  // wParam: 1 on, 0 off
#define BUSYLIGHT_GETSTATE 0x502  // answers 1 on, 0 off

extern "C" {

// Registers the window class (once); dialogs that hold the control call it first.
BOOL utlRegisterBusyLight(void);

}  // extern "C"
