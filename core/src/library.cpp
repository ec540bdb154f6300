// The library's entry: the core joins the framework as an extension
// library, and the printer-change message is registered as it loads.
#include "app_internal.h"
#include "core_internal.h"
#include "zylmain/app.h"

namespace {

AFX_EXTENSION_MODULE coreModule;
HINSTANCE coreModuleInstance = nullptr;

BOOL libraryEntry(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        coreModuleInstance = instance;
        AfxInitExtensionModule(coreModule, instance);
    } else if (reason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(coreModule);
    }
    return TRUE;
}

}  // namespace

DLL_ENTRY_POINT(libraryEntry)

int CZylApp::m_nPrinterChangedMsg = int(::RegisterWindowMessage("ZylPrinterChanged"));

namespace zylmain {

HINSTANCE coreInstance() { return coreModuleInstance; }

AFX_EXTENSION_MODULE& coreExtensionModule() { return coreModule; }

}  // namespace zylmain
