// Module records, tracked menus and the walks over the host's commands.
#include "hosa/module_calls.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <strings.h>

#include "hosa/commands.h"
#include "hosa/host.h"
#include "host_state.h"

namespace hosa_module_calls {

std::vector<tagHOSAMERGE>& merged() {
    static auto* m = new std::vector<tagHOSAMERGE>;  // modules may end after static objects
    return *m;
}

DWORD g_trackMenuType = 0;

}  // namespace hosa_module_calls

void hosa::detail::forgetMergedModules() { hosa_module_calls::merged().clear(); }

std::vector<tagHOSAMERGE> hosa::mergedModules() { return hosa_module_calls::merged(); }

// The record is copied, but the name and function table it points to are not: they must stay valid
// until the record is replaced or forgotten.
BOOL HOSAMergeDLL(const tagHOSAMERGE* record) {
    if (!record) return FALSE;
    auto& list = hosa_module_calls::merged();
    // A module that hands its record again (its configuration changed)
    // replaces the earlier one.
    auto same = std::find_if(list.begin(), list.end(), [&](const tagHOSAMERGE& r) {
        // Names match in any letter case. A record without a name matches none and is appended
        // each time.
        return r.pszModuleName && record->pszModuleName && strcasecmp(r.pszModuleName, record->pszModuleName) == 0;
    });
    if (same != list.end())
        *same = *record;
    else
        list.push_back(*record);
    return TRUE;
}

// The first short-list record whose first function has the command's tag decides. If it lists ids
// 10 and 11 under tag 5, command 12 with tag 5 is left out and command 10 is not. An unknown
// command, or one whose tag no such record has, counts as not left out.
bool hosa::leftOutByModule(UINT id) {
    tagHOSAFUNC row{};
    if (!HOSAGetFuncInfo(id, &row)) return false;
    for (const tagHOSAMERGE& record : hosa_module_calls::merged()) {
        if (!(record.dwFlags & HOSAMERGE_SHORTLIST) || !record.pFuncs || record.nFuncs == 0 ||
            record.pFuncs[0].nTag != row.nTag)
            continue;
        return std::none_of(record.pFuncs, record.pFuncs + record.nFuncs,
                            [id](const tagHOSAFUNC& listed) { return listed.nID == id; });
    }
    return false;
}

DWORD HOSAGetTrackMenuType(void) { return hosa_module_calls::g_trackMenuType; }

DWORD HOSASetTrackMenuType(DWORD type) {
    const DWORD previous = hosa_module_calls::g_trackMenuType;
    hosa_module_calls::g_trackMenuType = type;
    return previous;
}

namespace {

// A copy of a popup menu without the hidden commands, and without
// separators that would then begin or end it or follow one another. The
// copy's sub-menus are the original's: they are taken out again before
// the copy is destroyed.
class ShownItems {
public:
    ShownItems(HMENU original, const std::vector<UINT>& hidden) {
        // With nothing to hide the original itself is shown; copied_ stays false, so the
        // destructor does not destroy a menu it does not own.
        if (hidden.empty()) {
            menu_ = original;
            return;
        }
        menu_ = CreatePopupMenu();
        bool separatorDue = false;
        for (int i = 0; i < GetMenuItemCount(original); ++i) {
            const UINT state = GetMenuState(original, UINT(i), MF_BYPOSITION);
            if (state & MF_SEPARATOR) {
                // A separator is only noted here and written when a shown item follows. From A,
                // separator, hidden B, separator, C the copy gets A, separator, C; one before the
                // first shown item or after the last is not written.
                separatorDue = GetMenuItemCount(menu_) > 0;
                continue;
            }
            const UINT id = GetMenuItemID(original, i);
            if (std::find(hidden.begin(), hidden.end(), id) != hidden.end()) continue;
            if (separatorDue) AppendMenu(menu_, MF_SEPARATOR, 0, nullptr);
            separatorDue = false;
            char text[256] = "";
            GetMenuString(original, UINT(i), text, sizeof text, MF_BYPOSITION);
            HMENU sub = GetSubMenu(original, i);
            AppendMenu(menu_, sub ? MF_POPUP : MF_STRING, sub ? reinterpret_cast<UINT_PTR>(sub) : id, text);
        }
        copied_ = true;
    }
    ~ShownItems() {
        if (!copied_) return;
        // Runs from the end, so that a removal does not shift the items still to visit. RemoveMenu
        // detaches a sub-menu without destroying it, whereas DestroyMenu would destroy those still
        // attached.
        for (int i = GetMenuItemCount(menu_) - 1; i >= 0; --i)
            if (GetSubMenu(menu_, i)) RemoveMenu(menu_, UINT(i), MF_BYPOSITION);
        DestroyMenu(menu_);
    }
    ShownItems(const ShownItems&) = delete;
    ShownItems& operator=(const ShownItems&) = delete;
    HMENU menu() const { return menu_; }

private:
    HMENU menu_ = nullptr;
    bool copied_ = false;
};

}  // namespace

UINT HOSATrackMenu(UINT menuID, HWND owner, int x, int y, DWORD, DWORD, DWORD flags) {
    // registeredMenus gives a copy, so the loop holds even if the list changes while the menu is
    // open.
    for (const hosa::RegisteredMenu& menu : hosa::registeredMenus()) {
        if (menu.record.nMenuID != menuID) continue;
        HMENU popup = GetSubMenu(menu.menu, 0);
        if (!popup) return 0;
        // Set before tracking, which returns only when the menu closes, so code called meanwhile
        // already sees this menu.
        hosa::detail::state().lastTrackedMenu = menuID;
        HWND target = owner ? owner : hosa::mainWindow();
        // Of the caller's flags only alignment and the right button reach Windows. TPM_RETURNCMD
        // is added below in any case, to bring the choice back here; whether the caller set it
        // decides if the command is only returned or also run.
        const UINT trackFlags =
            flags & (TPM_RIGHTBUTTON | TPM_CENTERALIGN | TPM_RIGHTALIGN | TPM_VCENTERALIGN | TPM_BOTTOMALIGN);
        const ShownItems shown(popup, hosa::hiddenMenuItems(menuID));
        const UINT chosen =
            static_cast<UINT>(TrackPopupMenu(shown.menu(), trackFlags | TPM_RETURNCMD, x, y, 0, target, nullptr));
        if (chosen == 0 || (flags & TPM_RETURNCMD)) return chosen;
        // The chosen command runs as the host runs it from its own menus:
        // by its registered handler, else through the window's routing.
        tagHOSACMD command{};
        command.nSize = sizeof command;
        command.nID = chosen;
        hosa::detail::runCommand(command, target);
        return chosen;
    }
    return 0;
}

BOOL HOSAGetButtonRectOfCommand(const tagHOSABUTTONREF* button, RECT* rect, HWND* bar) {
    if (!button || !IsWindow(button->hBar)) return FALSE;
    RECT item{};
    if (!SendMessage(button->hBar, TB_GETITEMRECT, button->nIndex, reinterpret_cast<LPARAM>(&item))) return FALSE;
    // The rectangle is mapped as two points from the bar's client area to the screen, which the
    // null window stands for.
    MapWindowPoints(button->hBar, nullptr, reinterpret_cast<POINT*>(&item), 2);
    if (rect) *rect = item;
    if (bar) *bar = button->hBar;
    return TRUE;
}

void HOSADoInternals(HOSACOMMANDPROC callback, LPARAM lParam) {
    if (!callback) return;
    // The callback ends the walk by returning FALSE. The row it gets belongs to a copy that is
    // gone after the walk, so it must not keep the pointer.
    for (const hosa::RegisteredCommand& command : hosa::registeredCommands())
        if (!callback(command.row.nID, &command.row, nullptr, lParam)) return;
}

void HOSADoCustoms(HOSACOMMANDPROC, LPARAM) {}

// For kind 4 gives the command's text up to the first tab or line break, without '&':
// "&Open\tCtrl+O" becomes "Open" and returns 4. A buffer of 3 holds "Op" and returns 2, the length
// written and not the full one.
int HOSALoadIDF(UINT id, UINT kind, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = 0;
    if (kind != 4) return 0;
    std::string text = hosa::commandText(id, 0);
    std::string name;
    for (char c : text) {
        if (c == '\t' || c == '\n') break;
        if (c != '&') name += c;
    }
    std::snprintf(buffer, static_cast<size_t>(size), "%s", name.c_str());
    return static_cast<int>(std::strlen(buffer));
}
