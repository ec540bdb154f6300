// The library entry point of the module: it joins the framework's chain of
// extension libraries, lets the base library accept the module and starts
// it when the host loads it.
#include <afx/extension.h>

#include "module.h"
#include "zylbase/application.h"

namespace archive_entry {

AFX_EXTENSION_MODULE g_extension;

BOOL entry(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(g_extension, instance)) return FALSE;
        new CDynLinkLibrary(g_extension);
        if (appCheckDllVersion(0, 0, instance, 0, ZYLBASE_INTERFACE_VERSION) && arcModuleInit(instance)) return TRUE;
        arcModuleExit();
        AfxTermExtensionModule(g_extension);
        return FALSE;
    }
    if (reason == DLL_PROCESS_DETACH) {
        arcModuleExit();
        AfxTermExtensionModule(g_extension);
    }
    return TRUE;
}

}  // namespace archive_entry

DLL_ENTRY_POINT(archive_entry::entry)

DWORD RequiredResourceDllVersion(void) { return 0x10005; }
