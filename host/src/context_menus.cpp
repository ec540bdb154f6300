/*
 * Lets the user choose which commands a context menu shows, and keeps that choice in a profile
 * file. At start the kept ids are read and handed to the menu host for each known menu. The
 * command later lists the commands of one menu in a dialog built in memory, with the shown ones
 * selected. After OK the unselected ids are applied to the running program and written to the
 * profile.
 */
#include "context_menus.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "afx/wnd.h"
#include "afx/winapp.h"
#include "hosa/commands.h"
#include "hosa/host.h"
#include "hosa/records.h"
#include "host_commands.h"
#include "zylutil/dialog_template.h"

namespace host {
namespace {

constexpr UINT kDefineContextMenu = 7201;
constexpr UINT kImageManagerMenu = 5251;
constexpr WORD kContextMenuTag = 0x7A02;
constexpr int kShownList = 1001;
constexpr WORD kStaticAtom = 0x0082, kListAtom = 0x0083, kButtonAtom = 0x0080;
constexpr const char* kSection = "ContextMenus";
constexpr const char* kProfile = "orvantix.ini";
// Every context menu that has a definition, for the start.
constexpr UINT kDefinedMenus[] = {20008, 5251, 5252, 20010};

// Menu 5251 is kept under the key "Menu5251"; reading and writing both use this function, so they
// agree on the key.
std::string keyOf(UINT menuID) { return "Menu" + std::to_string(menuID); }

std::vector<UINT> keptHiddenItems(UINT menuID) {
    char text[512] = "";
    ::GetPrivateProfileString(kSection, keyOf(menuID).c_str(), "", text, sizeof text, kProfile);
    std::vector<UINT> ids;
    // Reads numbers separated by commas: "120,130" gives 120, steps over the comma, gives 130 and
    // ends at the terminator. Text that is not a number ends the reading, and the ids found so far
    // are kept.
    for (char* at = text; *at;) {
        char* end = nullptr;
        const unsigned long id = std::strtoul(at, &end, 10);
        if (end == at) break;
        // Command ids are 16 bits wide and 0 is no command, so other values are dropped while the
        // reading goes on.
        if (id > 0 && id < 0x10000) ids.push_back(static_cast<UINT>(id));
        at = *end == ',' ? end + 1 : end;
    }
    return ids;
}

void keepHiddenItems(UINT menuID, const std::vector<UINT>& ids) {
    std::string text;
    // An empty list writes an empty value, which reads back as no hidden items.
    for (UINT id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
    ::WritePrivateProfileString(kSection, keyOf(menuID).c_str(), text.c_str(), kProfile);
}

// A command of a menu as the dialog lists it.
struct MenuCommand {
    UINT id;
    std::string text;  // without mnemonic marks and short-cut key
};

std::vector<MenuCommand> commandsOf(UINT menuID) {
    std::vector<MenuCommand> list;
    for (const hosa::RegisteredMenu& m : hosa::registeredMenus()) {
        // The commands are in the first popup of the registered menu; for other menus popup stays
        // null and the loop does not run.
        HMENU popup = m.record.nMenuID == menuID ? ::GetSubMenu(m.menu, 0) : nullptr;
        for (int i = 0; popup && i < ::GetMenuItemCount(popup); ++i) {
            const UINT id = ::GetMenuItemID(popup, i);
            // Separators have id 0 and submenus give -1, so neither is listed. The defining
            // command is left out too, so the user cannot hide the way back to this dialog.
            if (id == 0 || id == UINT(-1) || id == kDefineContextMenu) continue;
            char text[256] = "";
            ::GetMenuString(popup, UINT(i), text, sizeof text, MF_BYPOSITION);
            std::string plain;
            // Stops at the tab before the short-cut key and drops the mnemonic marks:
            // "&Copy\tCtrl+C" becomes "Copy".
            for (const char* c = text; *c && *c != '\t'; ++c)
                if (*c != '&') plain += *c;
            list.push_back({id, plain});
        }
    }
    return list;
}

// Shared by defineMenu and the dialog procedure. It lives on defineMenu's stack, which is enough
// because the dialog is modal.
struct Definition {
    UINT menuID;
    std::vector<MenuCommand> commands;
    std::vector<UINT> hidden;
};

INT_PTR CALLBACK definitionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG has stored the pointer; messages that arrive earlier are turned
    // away by the test of d below.
    auto* d = reinterpret_cast<Definition*>(::GetWindowLongPtr(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
        d = reinterpret_cast<Definition*>(lParam);
        ::SetWindowLongPtr(dialog, DWLP_USER, lParam);
        for (const MenuCommand& c : d->commands) {
            // The list box has no sort style, so row n belongs to commands[n]. The OK branch
            // relies on this when it turns rows back into ids.
            const LRESULT row = ::SendDlgItemMessage(dialog, kShownList, LB_ADDSTRING, 0,
                                                     reinterpret_cast<LPARAM>(c.text.c_str()));
            const bool hidden = std::find(d->hidden.begin(), d->hidden.end(), c.id) != d->hidden.end();
            ::SendDlgItemMessage(dialog, kShownList, LB_SETSEL, hidden ? FALSE : TRUE, row);
        }
        return TRUE;
    }
    if (message != WM_COMMAND || !d) return FALSE;
    if (LOWORD(wParam) == IDCANCEL) {
        ::EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    if (LOWORD(wParam) != IDOK) return FALSE;
    // The list is rebuilt from the rows alone, so an id that was hidden before but is not among
    // the listed commands drops out. Cancel leaves it as it was.
    d->hidden.clear();
    for (size_t row = 0; row < d->commands.size(); ++row)
        if (::SendDlgItemMessage(dialog, kShownList, LB_GETSEL, row, 0) <= 0) d->hidden.push_back(d->commands[row].id);
    ::EndDialog(dialog, IDOK);
    return TRUE;
}

// 1 when the user changed the menu's definition, 2 when cancelled.
LRESULT defineMenu(UINT menuID) {
    Definition d{menuID, commandsOf(menuID), hosa::hiddenMenuItems(menuID)};
    // A menu that is not registered or has no commands to list opens no dialog and gives 0.
    if (d.commands.empty()) return 0;
    zylutil_dialogs::TemplateWriter t;
    t.header(4, 190, 150, "Define Context Menu");
    t.item(SS_LEFT, 7, 7, 176, 8, 0xFFFF, kStaticAtom, "Commands the menu &shows:");
    t.item(LBS_MULTIPLESEL | LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 7, 18, 176, 104, kShownList, kListAtom,
           "");
    t.item(BS_DEFPUSHBUTTON | WS_TABSTOP, 79, 129, 50, 14, IDOK, kButtonAtom, "OK");
    t.item(BS_PUSHBUTTON | WS_TABSTOP, 133, 129, 50, 14, IDCANCEL, kButtonAtom, "Cancel");
    CWinApp* app = AfxGetApp();
    HWND owner = app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
    if (::DialogBoxIndirectParam(nullptr, t.data(), owner, &definitionProc, reinterpret_cast<LPARAM>(&d)) != IDOK)
        return 2;
    // Applied to the running program first, then kept for the next start.
    hosa::setHiddenMenuItems(menuID, d.hidden);
    keepHiddenItems(menuID, d.hidden);
    return 1;
}

LRESULT CALLBACK onDefineContextMenu(tagHOSACMD* command) {
    if (command->nFlags & HOSACMD_QUERYSTATE) return HOSASTATE_ENABLED;
    const UINT shown = hosa::lastTrackedMenu();
    // Before any context menu has been tracked the id is 0, and the image manager's menu is taken.
    return defineMenu(shown ? shown : kImageManagerMenu);
}

LRESULT CALLBACK texts(tagHOSASTRREQ* request) {
    if (request->nRequest != HOSA_REQ_TEXT || request->params[0] != kDefineContextMenu) return 0;
    return answerCommandText(request, "Define Context Menu\nChooses the commands that this menu shows");
}

}  // namespace

void startContextMenus() {
    static const tagHOSAFUNC table[] = {
        {kDefineContextMenu, 0, 0, kDefineContextMenu, kContextMenuTag, &onDefineContextMenu},
    };
    HOSARegisterFuncs(&texts, table, UINT(std::size(table)), 0);
    // Only the menus in kDefinedMenus get their kept choice back here; a new menu has to be added
    // there, or its choice is saved but not applied at the next start.
    for (UINT menuID : kDefinedMenus) hosa::setHiddenMenuItems(menuID, keptHiddenItems(menuID));
}

}  // namespace host
