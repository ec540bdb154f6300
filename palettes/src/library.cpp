// The library's entry: it joins the framework as an extension library.
#include <afx/extension.h>

namespace zylpal {

namespace {

AFX_EXTENSION_MODULE paletteModule;

BOOL paletteLibraryEntry(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(paletteModule, instance)) return FALSE;
        new CDynLinkLibrary(paletteModule);  // joins the chain, which deletes it
    } else if (reason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(paletteModule);
    }
    return TRUE;
}

}  // namespace

}  // namespace zylpal

DLL_ENTRY_POINT(zylpal::paletteLibraryEntry)
