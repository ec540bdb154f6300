#pragma once
// The module's start and end.
#include <windows.h>

DWORD arcModuleInit(HINSTANCE instance);
void arcModuleExit();
// Registers the module's command table with the host.
BOOL arcRegisterCommands();
