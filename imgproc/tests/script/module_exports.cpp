// The exports the host asks every module for, and the registration of the
// module's commands when the host asks for functions (event 14005).
#include <windows.h>

#include "hosa/hooks.h"
#include "module_support.h"

extern "C" DWORD RequiredResourceDllVersion()
{
    return REQUIRED_RESOURCE_VERSION;
}

extern "C" LRESULT OnUpdateConfiguration(LPARAM)
{
    return 1;
}

namespace {

HHOSAHOOK g_functionsHook = nullptr;

LRESULT CALLBACK registerModuleCommands(LPARAM argument)
{
    int count = 0;
    const tagHOSAFUNC* table = scriptmodule::commandTable(&count);
    HOSARegisterFuncs(nullptr, table, count, 0);
    return menuCallNextHook(g_functionsHook, argument);
}

BOOL moduleEntry(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_functionsHook = menuSetHook(14005, registerModuleCommands);
    } else {
        if (g_functionsHook != nullptr)
            menuRemoveHook(g_functionsHook);
        scriptmodule::releaseModule();
    }
    return TRUE;
}

}  // namespace

DLL_ENTRY_POINT(moduleEntry)
