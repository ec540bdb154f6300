#pragma once
// The manager's windows built on a system control (the buffer list on a
// list box, the information tree on a tree control): the object's
// procedure goes in front of the control's, the object found through a
// window property.
#include <windows.h>

namespace zylgal {

// Puts `proc` in front of the control's procedure, with `object` kept
// under the property `name`; answers the control's own procedure.
WNDPROC subclassControl(HWND control, const char* name, void* object, WNDPROC proc);
// The object kept with the control.
void* subclassedObject(HWND control, const char* name);
// Leaves the drag service, gives the control its procedure back and
// destroys it.
void destroySubclassedControl(HWND control, const char* name, WNDPROC original);

}  // namespace zylgal
