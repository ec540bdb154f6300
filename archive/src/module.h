#pragma once
// The module's start and end.
#include <windows.h>

DWORD arcModuleInit(HINSTANCE instance);
void arcModuleExit();
