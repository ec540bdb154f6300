#pragma once
// Polling the keyboard from long operations.
#include <windows.h>

extern "C" {

// TRUE when the key went down since the last call for it (or is down
// now); each call clears what it reported.
BOOL utlKeyPressed(int virtualKey);

}  // extern "C"
