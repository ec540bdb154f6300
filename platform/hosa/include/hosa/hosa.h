#pragma once
// The plug-in host interface.
#include <windows.h>

// The resource type of macro prototype texts.
#define HOSA_RT_FUNCTIONS 4712

// Start-up states of the host (HOSAGetState).
#define HOSASTATE_STARTING 100  // modules load and register
#define HOSASTATE_RUNNING 300   // the host application runs: its main window exists

extern "C" {

// Registers a library's macro function group: the prototypes come from the
// text resource of type 4712 and the given id in the library's instance.
// FALSE when the resource is missing or declares no function.
BOOL HOSARegisterFunctionsGroup(LPCSTR moduleName, UINT resourceId, HINSTANCE instance, DWORD reserved1,
                                DWORD reserved2);
// Removes the group registered under that module name, or the group that
// declares a function of that name. FALSE when there is none.
BOOL HOSAUnregisterFunctionsGroup(LPCSTR name);

// The host's start-up state: HOSASTATE_RUNNING once the host has told the
// interface its main window, HOSASTATE_STARTING before.
DWORD HOSAGetState(void);

}
