#pragma once
// Application properties of the base library and the host's repeat command.
#include <windows.h>

// Properties the modules test (their meaning is the host installation's).
#define APPPROP_LOCKED_SETTINGS 64975
#define APPPROP_NO_PROFILE 64982

extern "C" {

// A property's value; 0 for one never set.
DWORD_PTR appGetProp(UINT id);
// Sets a property; the previous value.
DWORD_PTR appSetProp(UINT id, DWORD_PTR value);

// The command that the host's Repeat command runs next; 0 none.
void menuSetRepeatID(UINT id);
UINT menuGetRepeatID(void);

}  // extern "C"
