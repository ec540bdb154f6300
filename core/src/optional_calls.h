#pragma once
// Functions of other libraries that the core calls only when they are
// there: each is looked up by name in its library at the call, and the
// call does nothing (or answers 0) when the library or function is absent.
#include <windows.h>

namespace zylmain {

// The viewport library: the main frame moved.
void notifyViewportsMoved();
// The base library: changes the label and button image of a host command.
void setCommandLabel(UINT id, const char* text, UINT bitmap, UINT image);
// The base library: the command id of a named menu command; 0 when none.
UINT commandOfMenuName(UINT menuId, const char* name);
// The base library: shows or hides the status bar's size gripper.
void showStatusGripper(BOOL show);

}  // namespace zylmain
