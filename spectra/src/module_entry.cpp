// The library entry point of the module: it joins the framework's chain of
// extension libraries and starts the module when the host loads it.
#include <afx/extension.h>

#include "commands.h"

namespace spectra_entry {

AFX_EXTENSION_MODULE g_extension;

BOOL entry(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(g_extension, instance)) return FALSE;
        new CDynLinkLibrary(g_extension);
        if (vurModuleInit(instance)) return TRUE;
        vurModuleExit();
        AfxTermExtensionModule(g_extension);
        return FALSE;
    }
    if (reason == DLL_PROCESS_DETACH) {
        vurModuleExit();
        AfxTermExtensionModule(g_extension);
    }
    return TRUE;
}

}  // namespace spectra_entry

DLL_ENTRY_POINT(spectra_entry::entry)
