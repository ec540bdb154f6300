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
            const UINT id = GetMenuItemID(popup, k);
            if (id >= ID_WINDOW_NEW && id <= ID_WINDOW_TILE_VERT) return i;
        }
    }
    return std::max(count - 1, 0);
}

std::string loadString(HINSTANCE instance, UINT id) {
    char text[256] = "";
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
    if (item.hSubMenu) item.hSubMenu = copyMenu(item.hSubMenu, true);
    item.fMask &= ~UINT(MIIM_STRING);
    item.fMask |= (item.fType & MFT_SEPARATOR) ? 0 : MIIM_STRING;
    InsertMenuItem(target, position, TRUE, &item);
}

}  // namespace

HMENU copyMenu(HMENU source, bool popup) {
    HMENU copy = popup ? CreatePopupMenu() : CreateMenu();
    const int count = GetMenuItemCount(source);
    for (int i = 0; i < count; ++i) insertCopy(copy, UINT(i), source, i, "");
    return copy;
}

HMENU buildMenuBar(HINSTANCE hostResources, UINT hostMenuId, const std::vector<hosa::RegisteredMenu>& menus) {
    HMENU hostMenu = LoadMenu(hostResources, MAKEINTRESOURCE(hostMenuId));
    if (!hostMenu) return nullptr;
    HMENU bar = copyMenu(hostMenu, false);
    DestroyMenu(hostMenu);

    for (const hosa::RegisteredMenu& menu : menus) {
        if (menu.record.nTargetID != 0 || !menu.menu) continue;
        const int window = windowMenuPosition(bar);
        int position = menu.record.nPosition >= 1 && menu.record.nPosition < window ? menu.record.nPosition : window;
        const std::string title = loadString(menu.instance, menu.record.nTitleID);
        for (int i = 0; i < GetMenuItemCount(menu.menu); ++i)
            insertCopy(bar, UINT(position++), menu.menu, i, i == 0 ? title : "");
    }
    return bar;
}

namespace {

std::vector<ACCEL> acceleratorEntries(HACCEL table) {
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
        const BYTE modifiers = FVIRTKEY | FCONTROL | FSHIFT | FALT;
        return a.key == b.key && (a.fVirt & modifiers) == (b.fVirt & modifiers);
    };
    for (const ACCEL& key : acceleratorEntries(registered)) {
        if (std::none_of(entries.begin(), entries.end(), [&](const ACCEL& e) { return sameKey(e, key); }))
            entries.push_back(key);
    }
    return entries.empty() ? nullptr : CreateAcceleratorTable(entries.data(), int(entries.size()));
}

}  // namespace host
