#pragma once
// The module's start and end, and its registration with the host.
#include <windows.h>

#include "hosa/module_calls.h"
#include "zylbase/recent_lists.h"

DWORD arcModuleInit(HINSTANCE instance);
void arcModuleExit();
// Registers the module's command table with the host.
BOOL arcRegisterCommands();

// The recent-database list ("DataBaseList"); ready after the host's
// registration of functions.
tagRECENTFILELIST* arcRecentDatabases();
// The easy menu switch as last read or written ("Database"/"EasyMenu").
bool arcEasyMenu();
void arcSetEasyMenu(bool on);
// The module record OnUpdateConfiguration hands the host: the easy list
// once registration built it and the switch is on, else the full table.
tagHOSAMERGE arcModuleRecord();
// True between a successful start and the exit.
bool arcModuleReady();

extern "C" {
// Hands the host the module record (HOSAMergeDLL's result).
LRESULT OnUpdateConfiguration(LPARAM unused);
DWORD RequiredResourceDllVersion(void);
}
