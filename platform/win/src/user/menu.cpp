// Menus and their items.
#include "user/menu_internal.h"

#include <unordered_map>

namespace orv_user {

namespace {

// Keeps menus as lists of items behind numeric handles and builds the Win32 menu functions on
// them. One map shared by the whole process turns a handle into its Menu: newMenu adds entries and
// destroyMenuTree removes them. Functions that work on a single item mostly start with
// findMenuItem, which turns a position or command id into the holding menu and an index. An item
// refers to its submenu by handle, and destroying a menu takes the submenus below it along. Item
// changes touch only this data; a window showing the menu is told through SetMenu or DrawMenuBar.
std::unordered_map<uintptr_t, Menu*>& menus() {
    // Allocated once and never freed, so menus can still be looked up while static objects are
    // being destroyed at exit.
    static auto* map = new std::unordered_map<uintptr_t, Menu*>;
    return *map;
}

HMENU newMenu(bool popup) {
    static uintptr_t next = 0x20000;
    // The first handle is 0x20004 and each later one is 4 higher. Values are not handed out again,
    // so the handle of a destroyed menu does not come to mean a newer one.
    next += 4;
    auto* m = new Menu;
    m->popup = popup;
    menus()[next] = m;
    return reinterpret_cast<HMENU>(next);
}

// Builds an item from the classic flag word of AppendMenu and friends.
bool itemFromFlags(UINT flags, UINT_PTR idNewItem, LPCSTR newItem, MenuItem& item) {
    // MF_POPUP is not kept in the type: an item counts as a popup when its submenu is set.
    item.type = flags & (MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_MENUBARBREAK | MF_MENUBREAK | MF_RIGHTJUSTIFY);
    item.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT | MF_HILITE);
    if (flags & MF_POPUP) {
        item.submenu = reinterpret_cast<HMENU>(idNewItem);
        // With MF_POPUP the id is really a menu handle. An unknown one makes the whole call fail
        // before any menu is changed.
        if (!menuFromHandle(item.submenu)) return false;
        // A menu made by CreateMenu becomes a popup once it is attached.
        menuFromHandle(item.submenu)->popup = true;
        item.id = static_cast<UINT>(idNewItem);
    } else {
        item.id = static_cast<UINT>(idNewItem);
    }
    // The same argument is caller data for owner-drawn items, a bitmap handle for bitmap items and
    // otherwise text. Owner-draw wins when both flags are set.
    if (flags & MF_OWNERDRAW)
        item.data = reinterpret_cast<ULONG_PTR>(newItem);
    else if (flags & MF_BITMAP)
        item.bitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(newItem));
    else if (!(flags & MF_SEPARATOR) && newItem)
        item.text = newItem;
    return true;
}

}  // namespace

// Null for a null, unknown or destroyed handle; the callers' handle checks rest on this.
Menu* menuFromHandle(HMENU menu) {
    auto it = menus().find(reinterpret_cast<uintptr_t>(menu));
    return it == menus().end() ? nullptr : it->second;
}

// A position is looked up in this menu only. An id is searched depth first through the submenus,
// the first match wins, and holder is then the menu that directly contains the item. Both outputs
// are left untouched on failure, which lets callers preset a fallback.
bool findMenuItem(HMENU menu, UINT item, bool byPosition, HMENU& holder, int& index) {
    Menu* m = menuFromHandle(menu);
    if (!m) return false;
    if (byPosition) {
        if (item >= m->items.size()) return false;
        holder = menu;
        index = static_cast<int>(item);
        return true;
    }
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        // A popup is searched at its place in the order, so a command inside it is found before a
        // later item of this menu with the same id.
        if (it.submenu) {
            if (findMenuItem(it.submenu, item, false, holder, index)) return true;
        }
        // Separators are commonly added with id 0, and skipping them keeps a search for 0 from
        // landing on one.
        if (!it.submenu && it.id == item && !(it.type & MF_SEPARATOR)) {
            holder = menu;
            index = static_cast<int>(i);
            return true;
        }
    }
    // A popup can be named by its handle as command.
    for (size_t i = 0; i < m->items.size(); ++i)
        if (m->items[i].submenu && reinterpret_cast<UINT_PTR>(m->items[i].submenu) == item) {
            holder = menu;
            index = static_cast<int>(i);
            return true;
        }
    return false;
}

// Returns the popup that directly contains the command, with position being that popup's index in
// its own parent. For File > Recent > item the result is Recent and its index within File, not the
// index of File.
HMENU popupHoldingCommand(HMENU menu, UINT command, int& position) {
    Menu* m = menuFromHandle(menu);
    if (!m) return nullptr;
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        if (!it.submenu) continue;
        Menu* sub = menuFromHandle(it.submenu);
        for (const MenuItem& s : sub->items)
            if (!s.submenu && s.id == command) {
                position = static_cast<int>(i);
                return it.submenu;
            }
        if (HMENU deeper = popupHoldingCommand(it.submenu, command, position)) return deeper;
    }
    return nullptr;
}

void destroyMenuTree(HMENU menu) {
    Menu* m = menuFromHandle(menu);
    if (!m) return;
    // Unregistered before the submenus are visited, so a menu reached a second time is no longer
    // found and is not deleted twice.
    menus().erase(reinterpret_cast<uintptr_t>(menu));
    for (MenuItem& it : m->items)
        if (it.submenu) destroyMenuTree(it.submenu);
    delete m;
}

// Finds a command at any depth and reports whether the item itself is neither greyed nor disabled.
// enabled is set only when the result is true.
bool menuCommandFromAccelerator(HMENU menu, UINT id, bool& enabled) {
    HMENU holder = nullptr;
    int index = 0;
    if (!findMenuItem(menu, id, false, holder, index)) return false;
    enabled = !(menuFromHandle(holder)->items[static_cast<size_t>(index)].state & (MF_GRAYED | MF_DISABLED));
    return true;
}

}  // namespace orv_user

using namespace orv_user;

HMENU CreateMenu() { return newMenu(false); }
HMENU CreatePopupMenu() { return newMenu(true); }

BOOL DestroyMenu(HMENU menu) {
    if (!menuFromHandle(menu)) {
        SetLastError(1401);  // ERROR_INVALID_MENU_HANDLE
        return FALSE;
    }
    destroyMenuTree(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return menuFromHandle(menu) != nullptr; }

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
    Menu* m = menuFromHandle(menu);
    if (!m) {
        SetLastError(1401);
        return FALSE;
    }
    MenuItem item;
    // Built before a place is looked up, so bad arguments leave the menu unchanged.
    if (!itemFromFlags(flags, idNewItem, newItem, item)) return FALSE;
    HMENU holder = menu;
    int index = static_cast<int>(m->items.size());
    // The new item goes before the one found, which by id may be inside a submenu. With 0xFFFFFFFF
    // or no match it goes to the end of the given menu.
    if (position != 0xFFFFFFFF && !findMenuItem(menu, position, (flags & MF_BYPOSITION) != 0, holder, index)) {
        holder = menu;
        index = static_cast<int>(m->items.size());
    }
    Menu* h = menuFromHandle(holder);
    h->items.insert(h->items.begin() + index, item);
    return TRUE;
}
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
    return InsertMenu(menu, position, flags, idNewItem, newItem);
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
    Menu* m = menuFromHandle(menu);
    if (!m) {
        SetLastError(1401);
        return FALSE;
    }
    MenuItem item;
    if (!itemFromFlags(flags, idNewItem, newItem, item)) return FALSE;
    m->items.push_back(item);
    return TRUE;
}
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
    return AppendMenu(menu, flags, idNewItem, newItem);
}

// Replaces the item as a whole: a check mark or grey state not repeated in flags is lost.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
    HMENU holder = nullptr;
    int index = 0;
    if (!findMenuItem(menu, position, (flags & MF_BYPOSITION) != 0, holder, index)) return FALSE;
    MenuItem item;
    if (!itemFromFlags(flags, idNewItem, newItem, item)) return FALSE;
    MenuItem& target = menuFromHandle(holder)->items[static_cast<size_t>(index)];
    // The replaced item's submenu is destroyed with it, unless the new item names the same one.
    if (target.submenu && target.submenu != item.submenu) destroyMenuTree(target.submenu);
    target = item;
    return TRUE;
}
BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
    return ModifyMenu(menu, position, flags, idNewItem, newItem);
}

namespace {
// Shared by DeleteMenu and RemoveMenu, which differ only in what becomes of a submenu.
BOOL removeItem(HMENU menu, UINT position, UINT flags, bool destroySubmenu) {
    HMENU holder = nullptr;
    int index = 0;
    if (!findMenuItem(menu, position, (flags & MF_BYPOSITION) != 0, holder, index)) return FALSE;
    Menu* h = menuFromHandle(holder);
    // Read before the erase, after which the item no longer exists.
    HMENU sub = h->items[static_cast<size_t>(index)].submenu;
    h->items.erase(h->items.begin() + index);
    if (destroySubmenu && sub) destroyMenuTree(sub);
    return TRUE;
}
}  // namespace

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return removeItem(menu, position, flags, true); }
// The detached submenu stays valid, and the caller must reuse it or destroy it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return removeItem(menu, position, flags, false); }

BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info) {
    Menu* m = menuFromHandle(menu);
    if (!m || !info) return FALSE;
    HMENU holder = menu;
    int index = static_cast<int>(m->items.size());
    // No match means appending to the given menu, so a position past the end is accepted.
    if (!findMenuItem(menu, item, byPosition != FALSE, holder, index)) {
        holder = menu;
        index = static_cast<int>(m->items.size());
    }
    Menu* h = menuFromHandle(holder);
    // A blank item goes in first and SetMenuItemInfo fills it by position, so both functions read
    // the struct by the same rules. If that fails, the blank one is taken out again.
    h->items.insert(h->items.begin() + index, MenuItem{});
    if (!SetMenuItemInfo(holder, static_cast<UINT>(index), TRUE, info)) {
        h->items.erase(h->items.begin() + index);
        return FALSE;
    }
    return TRUE;
}

// Fills in only the fields selected by fMask and leaves the others as the caller had them.
BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFO info) {
    HMENU holder = nullptr;
    int index = 0;
    if (!info || !findMenuItem(menu, item, byPosition != FALSE, holder, index)) return FALSE;
    const MenuItem& it = menuFromHandle(holder)->items[static_cast<size_t>(index)];
    if (info->fMask & (MIIM_FTYPE | MIIM_TYPE)) info->fType = it.type;
    if (info->fMask & MIIM_STATE) info->fState = it.state;
    if (info->fMask & MIIM_ID) info->wID = it.id;
    if (info->fMask & MIIM_SUBMENU) info->hSubMenu = it.submenu;
    if (info->fMask & MIIM_DATA) info->dwItemData = it.data;
    if (info->fMask & MIIM_BITMAP) info->hbmpItem = it.bitmap;
    if (info->fMask & MIIM_CHECKMARKS) {
        info->hbmpChecked = it.checkedBitmap;
        info->hbmpUnchecked = it.uncheckedBitmap;
    }
    // Without a buffer cch receives the full text length, not counting the terminator. A caller
    // can ask for that first, then call again with a buffer one larger.
    if (info->fMask & (MIIM_STRING | MIIM_TYPE)) {
        if (info->dwTypeData && info->cch > 0)
            info->cch = static_cast<UINT>(copyText(it.text, info->dwTypeData, static_cast<int>(info->cch)));
        else
            info->cch = static_cast<UINT>(it.text.size());
    }
    return TRUE;
}

// Changes only the fields selected by fMask, unlike ModifyMenu, which replaces the whole item.
BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info) {
    HMENU holder = nullptr;
    int index = 0;
    if (!info || !findMenuItem(menu, item, byPosition != FALSE, holder, index)) return FALSE;
    MenuItem& it = menuFromHandle(holder)->items[static_cast<size_t>(index)];
    if (info->fMask & (MIIM_FTYPE | MIIM_TYPE)) it.type = info->fType;
    if (info->fMask & MIIM_STATE) it.state = info->fState;
    if (info->fMask & MIIM_ID) it.id = info->wID;
    if (info->fMask & MIIM_SUBMENU) {
        it.submenu = info->hSubMenu;
        if (Menu* sub = menuFromHandle(it.submenu)) sub->popup = true;
    }
    if (info->fMask & MIIM_DATA) it.data = info->dwItemData;
    if (info->fMask & MIIM_BITMAP) it.bitmap = info->hbmpItem;
    if (info->fMask & MIIM_CHECKMARKS) {
        it.checkedBitmap = info->hbmpChecked;
        it.uncheckedBitmap = info->hbmpUnchecked;
    }
    // MIIM_STRING means text in every case. The older MIIM_TYPE covers type and content together,
    // so dwTypeData is text only if the type is not bitmap, separator or owner-draw.
    bool textGiven = (info->fMask & MIIM_STRING) ||
                     ((info->fMask & MIIM_TYPE) && !(info->fType & (MFT_BITMAP | MFT_SEPARATOR | MFT_OWNERDRAW)));
    // A null pointer clears the text.
    if (textGiven) it.text = info->dwTypeData ? info->dwTypeData : "";
    return TRUE;
}

// Returns the previous grey and disabled bits, or -1 if there is no such item, so 0 means it was
// enabled.
BOOL EnableMenuItem(HMENU menu, UINT idEnableItem, UINT enable) {
    HMENU holder = nullptr;
    int index = 0;
    if (!findMenuItem(menu, idEnableItem, (enable & MF_BYPOSITION) != 0, holder, index)) return -1;
    MenuItem& it = menuFromHandle(holder)->items[static_cast<size_t>(index)];
    UINT old = it.state & (MF_GRAYED | MF_DISABLED);
    // Both bits are replaced together and the rest is kept: a checked, greyed item (0x9) enabled
    // with 0 becomes 0x8, and the call returns 1.
    it.state = (it.state & ~static_cast<UINT>(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(old);
}

// Returns the previous check bit, 0 or MF_CHECKED, and 0xFFFFFFFF if the item is not found.
DWORD CheckMenuItem(HMENU menu, UINT idCheckItem, UINT check) {
    HMENU holder = nullptr;
    int index = 0;
    if (!findMenuItem(menu, idCheckItem, (check & MF_BYPOSITION) != 0, holder, index)) return 0xFFFFFFFF;
    MenuItem& it = menuFromHandle(holder)->items[static_cast<size_t>(index)];
    DWORD old = it.state & MF_CHECKED;
    it.state = (it.state & ~static_cast<UINT>(MF_CHECKED)) | (check & MF_CHECKED);
    return old;
}

BOOL HiliteMenuItem(HWND, HMENU menu, UINT item, UINT hilite) {
    HMENU holder = nullptr;
    int index = 0;
    if (!findMenuItem(menu, item, (hilite & MF_BYPOSITION) != 0, holder, index)) return FALSE;
    MenuItem& it = menuFromHandle(holder)->items[static_cast<size_t>(index)];
    it.state = (it.state & ~static_cast<UINT>(MF_HILITE)) | (hilite & MF_HILITE);
    return TRUE;
}

// Checks one item and unchecks the others between first and last. The range runs by index even
// when its ends are given as ids.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
    bool byPosition = (flags & MF_BYPOSITION) != 0;
    HMENU holder = nullptr;
    int a = 0;
    int b = 0;
    if (!findMenuItem(menu, first, byPosition, holder, a)) return FALSE;
    HMENU holder2 = nullptr;
    // Both ends must lie in the same menu, since the loop below walks a single item list.
    if (!findMenuItem(menu, last, byPosition, holder2, b) || holder2 != holder) return FALSE;
    Menu* m = menuFromHandle(holder);
    for (int i = a; i <= b; ++i) {
        MenuItem& it = m->items[static_cast<size_t>(i)];
        // check is read like the ends: a position with MF_BYPOSITION, otherwise an id. With ids
        // 10, 11, 12 and check 11, only the middle item ends up checked.
        bool on = byPosition ? static_cast<UINT>(i) == check : it.id == check;
        it.state = on ? (it.state | MF_CHECKED) : (it.state & ~static_cast<UINT>(MF_CHECKED));
        if (on) it.type |= MFT_RADIOCHECK;
    }
    return TRUE;
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags) {
    HMENU holder = nullptr;
    int index = 0;
    if (!findMenuItem(menu, id, (flags & MF_BYPOSITION) != 0, holder, index)) return 0xFFFFFFFF;
    const MenuItem& it = menuFromHandle(holder)->items[static_cast<size_t>(index)];
    UINT r = it.type | it.state;
    // For a popup the item count sits above the low byte of flags. A greyed popup with three items
    // gives 0x300 | 0x01 | 0x10 = 0x311.
    if (it.submenu) r = (static_cast<UINT>(menuFromHandle(it.submenu)->items.size()) << 8) | (r & 0xFF) | MF_POPUP;
    return r;
}

int GetMenuItemCount(HMENU menu) {
    Menu* m = menuFromHandle(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

// A popup gives 0xFFFFFFFF just like a bad position, so callers cannot tell the two apart by the
// result.
UINT GetMenuItemID(HMENU menu, int position) {
    Menu* m = menuFromHandle(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return 0xFFFFFFFF;
    const MenuItem& it = m->items[static_cast<size_t>(position)];
    return it.submenu ? 0xFFFFFFFF : it.id;
}

// Null both for a bad position and for an item without a submenu.
HMENU GetSubMenu(HMENU menu, int position) {
    Menu* m = menuFromHandle(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return nullptr;
    return m->items[static_cast<size_t>(position)].submenu;
}

int GetMenuString(HMENU menu, UINT item, LPSTR text, int size, UINT flags) {
    HMENU holder = nullptr;
    int index = 0;
    if (!findMenuItem(menu, item, (flags & MF_BYPOSITION) != 0, holder, index)) return 0;
    const std::string& s = menuFromHandle(holder)->items[static_cast<size_t>(index)].text;
    // Without a usable buffer the result is the full length, so a caller can size one first.
    if (!text || size <= 0) return static_cast<int>(s.size());
    return copyText(s, text, size);
}

// Looks at the direct items only. Items that do not match lose the mark, so a position past the
// end leaves the menu without a default.
BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition) {
    Menu* m = menuFromHandle(menu);
    if (!m) return FALSE;
    for (size_t i = 0; i < m->items.size(); ++i) {
        MenuItem& it = m->items[i];
        bool on = byPosition ? i == item : it.id == item;
        it.state = on ? (it.state | MF_DEFAULT) : (it.state & ~static_cast<UINT>(MF_DEFAULT));
    }
    return TRUE;
}

HMENU GetMenu(HWND hwnd) {
    Window* w = fromHandle(hwnd);
    // For a child window the menu argument of CreateWindowEx is a control id, so child windows
    // report no menu.
    return (w && !(w->style & WS_CHILD)) ? w->menu : nullptr;
}

// A null menu takes the bar away. The previous menu is not destroyed and remains the caller's to
// reuse or free.
BOOL SetMenu(HWND hwnd, HMENU menu) {
    Window* w = fromHandle(hwnd);
    if (!w || (w->style & WS_CHILD) || (menu && !IsMenu(menu))) return FALSE;
    w->menu = menu;
    // Nothing moves or changes size; SWP_FRAMECHANGED has the frame worked out again, because a
    // menu bar takes room from the client area.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    invalidatePeerMenu(w);
    return TRUE;
}

// To be called after editing the items of a menu already on a window, since the item functions do
// not notify it.
BOOL DrawMenuBar(HWND hwnd) {
    Window* w = fromHandle(hwnd);
    if (!w) return FALSE;
    invalidatePeerMenu(w);
    return TRUE;
}
