// A plug-in module for the tests of the host program, built beside the
// program only in a folder of its own (testmodules) so that ordinary runs
// never find it. It joins the registration events from its entry point,
// registers a command with a menu and a short-cut key, and says on the
// standard output what the host asked of it; with HOST_TEST_MODULE_REFUSES
// set in the environment it refuses to register. Built twice: once asking for
// resources of the product's version, once for a newer one.
#include <cstdio>
#include <cstdlib>

#include "hosa/commands.h"
#include "hosa/hooks.h"
#include "hosa/ui.h"

namespace {

constexpr UINT kCountCommand = 40100;
constexpr UINT kMenu = 100;
constexpr UINT kMenuTitle = 101;
constexpr UINT kBar = 7500;
constexpr UINT kBarTitle = 102;

HINSTANCE g_instance = nullptr;
HHOSAHOOK g_funcs = nullptr, g_ui = nullptr, g_menus = nullptr;

void say(const char* text) {
    std::printf("module: %s\n", text);
    std::fflush(stdout);
}

LRESULT CALLBACK onCount(tagHOSACMD* command) {
    if (command->nFlags & HOSACMD_QUERYSTATE) return HOSASTATE_ENABLED;
    MessageBox(nullptr, "Counted 3 cells.", "Sample", MB_OK);
    return 1;
}

LRESULT CALLBACK onRegisterFuncs(LPARAM argument) {
    // A module that cannot start says so by answering 0.
    if (std::getenv("HOST_TEST_MODULE_REFUSES")) return 0;
    static const tagHOSAFUNC table[] = {{kCountCommand, 0, 0, 0, 0x7A10, onCount}};
    if (!HOSARegisterFuncs(nullptr, table, 1, 0)) return 0;
    say("commands registered");
    return menuCallNextHook(g_funcs, argument);
}

LRESULT CALLBACK onRegisterUI(LPARAM argument) {
    const tagHOSAMENU menu{kMenu, -1, kMenuTitle, 0};
    const tagHOSAACCEL key{kCountCommand, 'K', HOSAACCEL_CTRL};
    // A bar shown on a first start: the command with the host's images.
    static tagHOSABUTTON buttons[] = {{120, 3, kCountCommand}, {0, 0, 0}, {120, 5, kCountCommand}};
    const tagHOSABAR bar{kBar, kBarTitle, HOSABAR_SHOWN, kBar, 3, buttons};
    if (!HOSARegisterMenus(g_instance, &menu, 1) || !HOSARegisterAccels(&key, 1) || !HOSARegisterBars(g_instance, &bar, 1))
        return 0;
    say("menus registered");
    return menuCallNextHook(g_ui, argument);
}

LRESULT CALLBACK onRegisterMenus(LPARAM argument) {
    const auto* words = reinterpret_cast<const DWORD_PTR*>(argument);
    if (words[0] == reinterpret_cast<DWORD_PTR>(g_instance) && words[7] == words[0] && words[1]) say("menu stage");
    return menuCallNextHook(g_menus, argument);
}

BOOL entry(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_instance = instance;
        g_funcs = menuSetHook(14005, onRegisterFuncs);
        g_ui = menuSetHook(14006, onRegisterUI);
        g_menus = menuSetHook(14057, onRegisterMenus);
        say(g_funcs && g_ui && g_menus ? "loaded, events joined" : "loaded, events missing");
    } else {
        for (HHOSAHOOK hook : {g_funcs, g_ui, g_menus})
            if (hook) menuRemoveHook(hook);
    }
    return TRUE;
}

}  // namespace

DLL_ENTRY_POINT(entry)

extern "C" DWORD RequiredResourceDllVersion() { return REQUIRED_RESOURCE_VERSION; }

extern "C" LRESULT OnUpdateConfiguration(LPARAM) {
    say("configuration handed over");
    return 1;
}
