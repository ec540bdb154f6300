#pragma once
// The module whose resources the framework loads from: dialogs, menus and
// strings are looked up there. Libraries switch it around their own dialogs.
#include <windows.h>

HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE instance);
