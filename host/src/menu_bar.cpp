/*
 * Builds one menu bar and one accelerator table from the host's resources and what modules
 * registered. The bar starts as a copy of the host's menu, and the registered menus are then
 * worked in one by one, in the order given, because a later one may name an earlier one as its
 * target. Tidying comes last, so that it also covers what the merging brought in. Items are copied
 * and the registered menus stay unchanged; the caller owns the handles returned.
 */
#include "menu_bar.h"

#include <algorithm>
#include <string>

#include "afx/frame.h"

namespace host {
namespace {

// The position of the bar's Window menu: the popup holding the window
// commands, else the last but one.
int windowMenuPosition(HMENU bar) {
    const int count = GetMenuItemCount(bar);
    for (int i = 0; i < count; ++i) {
        HMENU popup = GetSubMenu(bar, i);
        for (int k = 0; popup && k < GetMenuItemCount(popup); ++k) {
            // GetMenuItemID gives -1 for a nested popup, which lies outside this range, so only
            // direct commands decide.
            const UINT id = GetMenuItemID(popup, k);
            if (id >= ID_WINDOW_NEW && id <= ID_WINDOW_TILE_VERT) return i;
        }
    }
    // Inserting at count - 1 lands just before the last menu: with 5 menus that is position 4. An
    // empty bar gives 0, not -1.
    return std::max(count - 1, 0);
}

std::string loadString(HINSTANCE instance, UINT id) {
    char text[256] = "";
    // Id 0 and a missing string both give an empty title, and insertCopy then keeps the item's own
    // text.
    return id && LoadString(instance, id, text, sizeof text) > 0 ? text : "";
}

// Inserts a copy of the item at `from` of `source` at `position` of `target`.
void insertCopy(HMENU target, UINT position, HMENU source, int from, const std::string& title) {
    char text[256] = "";
    MENUITEMINFO item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING | MIIM_DATA;
    item.dwTypeData = text;
    item.cch = sizeof text;
    if (!GetMenuItemInfo(source, UINT(from), TRUE, &item)) return;
    if (!title.empty()) item.dwTypeData = const_cast<LPSTR>(title.c_str());
    // Destroying a menu destroys its submenus too, so the target needs its own copy; a shared
    // handle would die with whichever menu went first.
    if (item.hSubMenu) item.hSubMenu = copyMenu(item.hSubMenu, true);
    item.fMask &= ~UINT(MIIM_STRING);
    item.fMask |= (item.fType & MFT_SEPARATOR) ? 0 : MIIM_STRING;
    InsertMenuItem(target, position, TRUE, &item);
}

// The id of an item; popups carry one too.
UINT itemId(HMENU menu, int position) {
    // GetMenuItemID cannot tell a popup's id, so it is read through MENUITEMINFO. A failed read
    // gives 0.
    MENUITEMINFO item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_ID;
    return GetMenuItemInfo(menu, UINT(position), TRUE, &item) ? item.wID : 0;
}

bool isSeparator(HMENU menu, int position) {
    MENUITEMINFO item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_SUBMENU;
    return GetMenuItemInfo(menu, UINT(position), TRUE, &item) && !item.hSubMenu && (item.fType & MFT_SEPARATOR);
}

// The menu or submenu of `menu` with that id; null when there is none.
HMENU findMenu(HMENU menu, UINT id) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        HMENU popup = GetSubMenu(menu, i);
        if (!popup) continue;
        // A popup's own id is tested before its contents, so with duplicate ids the first in menu
        // order wins.
        if (itemId(menu, i) == id) return popup;
        if (HMENU found = findMenu(popup, id)) return found;
    }
    return nullptr;
}

// Whether the menu or one of its submenus holds the command.
bool holdsCommand(HMENU menu, UINT command) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        HMENU popup = GetSubMenu(menu, i);
        if (popup ? holdsCommand(popup, command) : GetMenuItemID(menu, i) == command) return true;
    }
    return false;
}

// Merges the items of `popup` into `target` (see buildMenuBar).
void mergeInto(HMENU bar, HMENU target, int position, HMENU popup) {
    const int count = GetMenuItemCount(target);
    // In a target of 6 items, position 2 puts the separator at 2 and the merged items from 3 on;
    // position 0, or 6 and above, appends at the end.
    UINT at = UINT(position >= 1 && position < count ? position : count);
    if (count > 0) InsertMenu(target, at++, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        const bool command = !GetSubMenu(popup, i) && !isSeparator(popup, i);
        // The whole bar is searched, so a command found under another menu, or merged a moment
        // ago, is not added again. Submenus are copied whole, without this test on their contents.
        if (command && holdsCommand(bar, GetMenuItemID(popup, i))) continue;
        insertCopy(target, at++, popup, i, "");
    }
}

// Removes the commands not offered, the submenus left empty and the
// separators that lead, trail or follow another separator.
void tidy(HMENU menu, const std::function<bool(UINT)>& offered) {
    // Running from the end keeps the positions still to be visited valid after a deletion.
    for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
        HMENU popup = GetSubMenu(menu, i);
        if (!popup) {
            if (!isSeparator(menu, i) && !offered(GetMenuItemID(menu, i))) DeleteMenu(menu, UINT(i), MF_BYPOSITION);
            continue;
        }
        // The submenu is tidied before it is counted, so one left with nothing but separators goes
        // too, and that can empty its parent in turn.
        tidy(popup, offered);
        if (GetMenuItemCount(popup) == 0) DeleteMenu(menu, UINT(i), MF_BYPOSITION);
    }
    // Separators wait for a second pass, since removing commands can bring two together or leave
    // one at an edge. The last position is worked out anew each time: in A, separator, separator,
    // the item at 2 goes, then the one at 1 is last and goes as well.
    for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
        const bool last = i == GetMenuItemCount(menu) - 1;
        if (isSeparator(menu, i) && (i == 0 || last || isSeparator(menu, i - 1)))
            DeleteMenu(menu, UINT(i), MF_BYPOSITION);
    }
}

// The title of a registered menu of the bar's own: its record's string,
// else the one given to its id.
std::string titleOf(const hosa::RegisteredMenu& menu) {
    const UINT id = menu.record.nTitleID ? menu.record.nTitleID : hosa::menuTitleID(menu.record.nMenuID);
    return loadString(menu.instance, id);
}

}  // namespace

HMENU copyMenu(HMENU source, bool popup) {
    // A bar and a popup are different kinds of menu, so only the top level of a bar comes from
    // CreateMenu; insertCopy asks for popups below it.
    HMENU copy = popup ? CreatePopupMenu() : CreateMenu();
    const int count = GetMenuItemCount(source);
    for (int i = 0; i < count; ++i) insertCopy(copy, UINT(i), source, i, "");
    return copy;
}

HMENU buildMenuBar(HINSTANCE hostResources, UINT hostMenuId, const std::vector<hosa::RegisteredMenu>& menus,
                   const std::function<bool(UINT command)>& offered) {
    HMENU hostMenu = LoadMenu(hostResources, MAKEINTRESOURCE(hostMenuId));
    if (!hostMenu) return nullptr;
    HMENU bar = copyMenu(hostMenu, false);
    DestroyMenu(hostMenu);

    // The registered menus placed so far: a later one may name them.
    std::vector<std::pair<UINT, HMENU>> placed;
    for (const hosa::RegisteredMenu& menu : menus) {
        if (!menu.menu) continue;
        const UINT target = menu.record.nTargetID;
        if (target == 0) {
            const int window = windowMenuPosition(bar);
            // With the Window menu at 4, position 2 is used as it is, while 0, 4 or 9 all become
            // 4, just before the Window menu.
            const int first = menu.record.nPosition >= 1 && menu.record.nPosition < window ? menu.record.nPosition
                                                                                           : window;
            int position = first;
            const std::string title = titleOf(menu);
            for (int i = 0; i < GetMenuItemCount(menu.menu); ++i)
                insertCopy(bar, UINT(position++), menu.menu, i, i == 0 ? title : "");
            // Only the first item inserted is remembered under this id, so later menus that name
            // it merge there.
            if (position > first) placed.emplace_back(menu.record.nMenuID, GetSubMenu(bar, first));
            continue;
        }
        HMENU into = findMenu(bar, target);
        // A popup found in the bar by its own id takes precedence, then the earliest menu placed
        // under that id. When neither exists, the registered menu is left out.
        for (const auto& [id, popup] : placed)
            if (!into && id == target) into = popup;
        if (!into) continue;
        // Only the contents of popups are merged; commands at the top level of the registered menu
        // are passed over.
        for (int i = 0; i < GetMenuItemCount(menu.menu); ++i)
            if (HMENU popup = GetSubMenu(menu.menu, i)) mergeInto(bar, into, menu.record.nPosition, popup);
        // The menu's id now stands for the target it was merged into, so a later menu naming it
        // lands there too.
        placed.emplace_back(menu.record.nMenuID, into);
    }
    tidy(bar, offered);
    return bar;
}

namespace {

std::vector<ACCEL> acceleratorEntries(HACCEL table) {
    // With no buffer, CopyAcceleratorTable returns the number of entries, which sizes the vector
    // for the second call.
    std::vector<ACCEL> entries(table ? size_t(CopyAcceleratorTable(table, nullptr, 0)) : 0);
    if (!entries.empty()) CopyAcceleratorTable(table, entries.data(), int(entries.size()));
    return entries;
}

}  // namespace

HACCEL buildAccelerators(HINSTANCE hostResources, UINT hostAccelId, HACCEL registered) {
    HACCEL own = LoadAccelerators(hostResources, MAKEINTRESOURCE(hostAccelId));
    std::vector<ACCEL> entries = acceleratorEntries(own);
    if (own) DestroyAcceleratorTable(own);
    const auto sameKey = [](const ACCEL& a, const ACCEL& b) {
        // Other flag bits, such as FNOINVERT, are left out, so they do not make two equal key
        // combinations differ.
        const BYTE modifiers = FVIRTKEY | FCONTROL | FSHIFT | FALT;
        return a.key == b.key && (a.fVirt & modifiers) == (b.fVirt & modifiers);
    };
    for (const ACCEL& key : acceleratorEntries(registered)) {
        // The host's keys are in the list first and each accepted key joins it, so on a clash the
        // host wins, then the earlier registered key.
        if (std::none_of(entries.begin(), entries.end(), [&](const ACCEL& e) { return sameKey(e, key); }))
            entries.push_back(key);
    }
    return entries.empty() ? nullptr : CreateAcceleratorTable(entries.data(), int(entries.size()));
}

}  // namespace host
