// The exports the host asks every module for.
#include <windows.h>

extern "C" DWORD RequiredResourceDllVersion()
{
    return REQUIRED_RESOURCE_VERSION;
}

extern "C" LRESULT OnUpdateConfiguration(LPARAM)
{
    return 1;
}
