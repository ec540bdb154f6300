// A plug-in module for the tests of the host program, built beside the
// program only in a folder of its own (testmodules) so that ordinary runs
// never find it. It joins the registration events from its entry point,
// registers a command with a menu and a short-cut key, and says on the
// standard output what the host asked of it; with HOST_TEST_MODULE_REFUSES
// set in the environment it refuses to register. Built twice: once asking for
// resources of the product's version, once for a newer one.
#include <cstdio>
#include <cstdlib>

#include <string>

#include "hosa/arguments.h"
#include "hosa/commands.h"
#include "hosa/hooks.h"
#include "hosa/ui.h"
#include "zylutil/exceptions.h"

namespace {

constexpr UINT kCountCommand = 40100;
constexpr UINT kSettingsCommand = 40101;
constexpr UINT kArgumentsCommand = 40102;
constexpr UINT kSettingsDialog = 200;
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

// The sample settings: an edit, a list of three stains (clicks said as
// they come), a check box, and a button that opens the dialog once more.
// What the dialog held at OK is said on the standard output.
INT_PTR CALLBACK settingsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            HWND list = GetDlgItem(dialog, 1002);
            for (const char* row : {"eosin", "hematoxylin", "methylene blue"})
                SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
            // Where the list's rows are in the dialog's picture, for clicks.
            RECT window{}, item{};
            GetWindowRect(dialog, &window);
            SendMessage(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
            POINT centre{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
            ClientToScreen(list, &centre);
            std::printf("module: third row at %ld,%ld\n", long(centre.x - window.left), long(centre.y - window.top));
            std::fflush(stdout);
            return TRUE;
        }
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            if (id == 1002 && HIWORD(wParam) == LBN_SELCHANGE) {
                std::printf("module: row %d chosen\n", int(SendDlgItemMessage(dialog, 1002, LB_GETCURSEL, 0, 0)));
                std::fflush(stdout);
            } else if (id == 1004) {
                const INT_PTR inner = DialogBox(g_instance, MAKEINTRESOURCE(kSettingsDialog), dialog, settingsProc);
                std::printf("module: the inner dialog ended with %d\n", int(inner));
                std::fflush(stdout);
            } else if (id == IDOK || id == IDCANCEL) {
                char text[64] = "";
                GetDlgItemText(dialog, 1001, text, sizeof text);
                std::printf("module: %s with \"%s\", row %d, stained %d\n", id == IDOK ? "OK" : "Cancel", text,
                            int(SendDlgItemMessage(dialog, 1002, LB_GETCURSEL, 0, 0)),
                            int(IsDlgButtonChecked(dialog, 1003)));
                std::fflush(stdout);
                EndDialog(dialog, id);
            }
            return TRUE;
        }
        default: return FALSE;
    }
}

LRESULT CALLBACK onSettings(tagHOSACMD* command) {
    if (command->nFlags & HOSACMD_QUERYSTATE) return HOSASTATE_ENABLED;
    return DialogBox(g_instance, MAKEINTRESOURCE(kSettingsDialog), nullptr, settingsProc) == IDOK ? 1 : 2;
}

// Says the macro arguments it was called with.
LRESULT CALLBACK onArguments(tagHOSACMD* command) {
    if (command->nFlags & HOSACMD_QUERYSTATE) return HOSASTATE_ENABLED;
    std::string said = "module: " + std::to_string(HOSAGetArgCount(command)) + " arguments";
    for (UINT i = 0; i < HOSAGetArgCount(command); ++i) {
        LONG_PTR value = 0;
        if (LPCSTR text = HOSAGetArgText(command, i))
            said += std::string(" \"") + text + "\"";
        else if (HOSAGetArgInt(command, i, &value))
            said += " " + std::to_string(value);
    }
    say(said.c_str() + 8);
    return 1;
}

LRESULT CALLBACK onRegisterFuncs(LPARAM argument) {
    // A module that cannot start says so by answering 0.
    if (std::getenv("HOST_TEST_MODULE_REFUSES")) return 0;
    static const tagHOSAFUNC table[] = {{kCountCommand, 0, 0, 0, 0x7A10, onCount},
                                        {kSettingsCommand, 0, 0, 0, 0x7A10, onSettings},
                                        {kArgumentsCommand, 0, 0, 0, 0x7A10, onArguments}};
    if (!HOSARegisterFuncs(nullptr, table, 3, 0)) return 0;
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

// Raises a module error (the report module's prefix with `error`) at
// `location`, as a module's export does when it fails.
extern "C" LRESULT sampleRaise(DWORD error, LONG location) {
    throw new CZylException(0xE12C0000 | error, location, "The sample failed.");
}

extern "C" LRESULT OnUpdateConfiguration(LPARAM) {
    say("configuration handed over");
    return 1;
}
