#pragma once
// The main frame's status bar as the base library keeps it.
#include <windows.h>

extern "C" {

// Shows or hides the size gripper at the right end of the main frame's
// status bar.
void statusShowGripper(BOOL show);

}  // extern "C"
