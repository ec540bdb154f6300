#pragma once
// The plug-in host interface.
#include <windows.h>

// The resource type of macro prototype texts.
#define HOSA_RT_FUNCTIONS 4712

// The host's start-up stages (HOSAGetState), in the order the host passes
// them: a library that loads asks whether the application already runs.
#define HOSA_STATE_NOT_STARTED 0   // the host program has not started
#define HOSA_STATE_LOADING 100     // host events defined: libraries and modules load
#define HOSA_STATE_REGISTERING 200 // the registration events and the core's start run
#define HOSA_STATE_RUNNING 300     // the application runs: main window, document manager
// The same stages under the names the image utility library's entry uses.
#define HOSASTATE_STARTING HOSA_STATE_LOADING
#define HOSASTATE_RUNNING HOSA_STATE_RUNNING

extern "C" {

// The host's start-up stage (HOSA_STATE_*); at least HOSA_STATE_RUNNING
// once the application runs.
DWORD HOSAGetState(void);

// Registers a library's macro function group: the prototypes come from the
// text resource of type 4712 and the given id in the library's instance.
// FALSE when the resource is missing or declares no function.
BOOL HOSARegisterFunctionsGroup(LPCSTR moduleName, UINT resourceId, HINSTANCE instance, DWORD reserved1,
                                DWORD reserved2);
// Removes the group registered under that module name, or the group that
// declares a function of that name. FALSE when there is none.
BOOL HOSAUnregisterFunctionsGroup(LPCSTR name);

}
