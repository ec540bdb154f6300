// The library entry and the module's start and end: the framework's
// extension chain, the base library's version check, the module object's
// start, and the send event that lives as long as the module does.
#include "picture_blocks.h"
#include "report_shell.h"

#include "report_module.h"
#include "send_reports.h"

#include <afx/extension.h>
#include <afx/module_state.h>
#include <afx/winapp.h>
#include <hosa/hosa.h>

namespace {

struct ModuleState {
    HINSTANCE instance = nullptr;
    AFX_EXTENSION_MODULE extension{};
    bool extensionInitialised = false;
    CWinApp* hostApp = nullptr;
    UINT openMessage = 0;
    REPCHECKDLLVERSIONPROC checkDllVersion = nullptr;
};

ModuleState& state() {
    static ModuleState s;
    return s;
}

BOOL entry(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        // Registered once for the library, whether or not it starts as a module.
        state().openMessage = RegisterWindowMessage("ZylReportOpenMessage");
        // A program that is no host (a tool, a test) links the library
        // without starting it as a module.
        if (HOSAGetState() < HOSA_STATE_LOADING) return TRUE;
        return repStartModule(instance, repFindCheckDllVersion());
    }
    if (reason == DLL_PROCESS_DETACH && state().instance) repEndModule();
    return TRUE;
}

}  // namespace

DLL_ENTRY_POINT(entry)

REPCHECKDLLVERSIONPROC repFindCheckDllVersion() {
    ModuleState& s = state();
    if (!s.checkDllVersion) {
        if (HMODULE base = GetModuleHandle("zylbase.dll"))
            s.checkDllVersion = reinterpret_cast<REPCHECKDLLVERSIONPROC>(GetProcAddress(base, "appCheckDllVersion"));
    }
    return s.checkDllVersion;
}

BOOL repStartModule(HINSTANCE instance, REPCHECKDLLVERSIONPROC checkDllVersion) {
    ModuleState& s = state();
    s.instance = instance;
    repGetModule().SetModuleHandle(instance);
    BOOL started = FALSE;
    if (AfxInitExtensionModule(s.extension, instance)) {
        s.extensionInitialised = true;
        // The module loads its resources under its own resource handle
        // only: its ids overlap those of other modules, whose look-ups
        // through the chain must not find the module's texts.
        s.extension.hResource = nullptr;
        new CDynLinkLibrary(s.extension);
        s.hostApp = AfxGetApp();
        if (checkDllVersion && checkDllVersion(0, 0, instance, 0, 260) && s.hostApp) {
            CAfxResourceScope resources(repGetResourceHandle());
            started = repGetModule().Init();
            repJoinSendHook();
        }
    }
    if (!started) repEndModule();
    return started;
}

void repEndModule() {
    ModuleState& s = state();
    if (s.hostApp) repGetModule().Exit();
    s.hostApp = nullptr;
    if (s.extensionInitialised) AfxTermExtensionModule(s.extension);
    s.extensionInitialised = false;
    repLeaveSendHook();
    // The picture file library is bound on first use and goes with the module.
    repFreeFileToolbox();
    s.instance = nullptr;
    repGetModule().SetModuleHandle(nullptr);
}

HINSTANCE repGetModuleHandle() { return state().instance; }

HINSTANCE repGetResourceHandle() { return repGetModule().GetResourceHandle(); }

UINT repGetOpenMessage() { return state().openMessage; }

DWORD RequiredResourceDllVersion(void) { return 0x10003; }
