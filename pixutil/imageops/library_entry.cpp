// The library's entry and exit: its module instance for resource lookups,
// its registration as an extension library, and its document templates,
// made at once when the host application runs, else when the host raises
// its registration event; removed when the host announces the end. The
// curve control's window class lives as long as the library.
#include <afx/extension.h>
#include <hosa/hooks.h>
#include <hosa/hosa.h>
#include <pixutil/geometric_measurement.h>
#include <pixutil/line_width_measurement.h>

#include "curve_handler.h"
#include "library.h"
#include "templates.h"

namespace pixutil {
namespace {

constexpr UINT kRegisterFunctionsEvent = 14005;
constexpr UINT kDocTemplatesEvent = 14060;
constexpr DWORD kRemoveTemplatesCode = 20;

HINSTANCE gInstance = nullptr;
AFX_EXTENSION_MODULE gExtension;
HHOSAHOOK gRegisterHook = nullptr;
HHOSAHOOK gTemplatesHook = nullptr;

LRESULT CALLBACK onDocTemplates(LPARAM argument)
{
    const LRESULT next = menuCallNextHook(gTemplatesHook, argument);
    const auto* code = reinterpret_cast<const DWORD*>(argument);
    if (code && *code == kRemoveTemplatesCode) removeTemplates();
    return next;
}

bool createTemplatesAndJoin()
{
    if (!createTemplates()) return false;
    if (!gTemplatesHook) gTemplatesHook = menuSetHook(kDocTemplatesEvent, &onDocTemplates);
    return true;
}

LRESULT CALLBACK onRegisterFunctions(LPARAM argument)
{
    createTemplatesAndJoin();
    return menuCallNextHook(gRegisterHook, argument);
}

void leave(HHOSAHOOK& hook)
{
    if (hook) menuRemoveHook(hook);
    hook = nullptr;
}

BOOL libraryEntry(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        if (attachLibrary(instance)) return TRUE;
        detachLibrary();
        return FALSE;
    }
    if (reason == DLL_PROCESS_DETACH) detachLibrary();
    return TRUE;
}

DLL_ENTRY_POINT(libraryEntry)

}  // namespace

HINSTANCE moduleInstance() { return gInstance; }

bool attachLibrary(HINSTANCE instance)
{
    gInstance = instance;
    if (!AfxInitExtensionModule(gExtension, instance)) return false;
    new CDynLinkLibrary(gExtension);  // the chain deletes it
    registerCurveControlClass(instance);
    if (HOSAGetState() >= HOSA_STATE_RUNNING) return createTemplatesAndJoin();
    gRegisterHook = menuSetHook(kRegisterFunctionsEvent, &onRegisterFunctions);
    return gRegisterHook != nullptr;
}

void detachLibrary()
{
    AfxTermExtensionModule(gExtension);
    unregisterCurveControlClass(gInstance);
    // The measurements' windows and objects go before the library does.
    bmpxCloseGeometricMeasurement();
    bmpxCloseLineWidthMeasurement();
    // The host must not call into a library that is gone.
    leave(gRegisterHook);
    leave(gTemplatesHook);
    removeTemplates();
}

}  // namespace pixutil
