#pragma once
// The framework's OLE start-up. There is no OLE on this platform: no
// component is embedded in or served to other programs, so there are no
// class factories. Start-up code still runs its OLE steps; they succeed and
// change nothing.
#include <windows.h>

// Prepares OLE for the application; TRUE (there is nothing to prepare).
BOOL AfxOleInit();
// Lets windows host OLE controls; there are none to host.
void AfxEnableControlContainer();

// The class factories of the application's OLE servers: none exist.
class COleObjectFactory {
public:
    COleObjectFactory() = delete;
    // Registers every factory with the system; TRUE (all of none).
    static BOOL RegisterAll();
    // Writes every factory's registry entries; nothing to write.
    static void UpdateRegistryAll(BOOL registerThem = TRUE);
};
