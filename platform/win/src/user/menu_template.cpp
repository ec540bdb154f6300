// Menus from binary MENU and MENUEX templates, and menu resources.
#include "resources/resource_data.h"
#include "user/menu_internal.h"
#include "user/template_reader.h"

using namespace orv_user;

namespace {

// Carried in the flags word of a standard item and in the resInfo word of an extended one. It
// marks the last item of its own level only. The standard reader masks it out before AppendMenu,
// where the same bit means MF_HILITE.
constexpr WORD kLastItem = 0x0080;       // MF_END in a template
constexpr WORD kExPopup = 0x0001;        // MENUEX: the item opens a popup
// The top level is read at depth 0, so sixteen popups inside one another are accepted and a
// seventeenth makes the whole load fail.
constexpr int kMaxDepth = 16;            // nesting guard for corrupt templates

// Reads the items of one level up to the one with the end bit. A popup's children follow it
// directly in the data, so the recursive call leaves the reader at the popup's next sibling.
bool readStandard(TemplateReader& r, HMENU menu, int depth) {
    if (depth > kMaxDepth) return false;
    for (;;) {
        WORD flags = r.word();
        if (flags & MF_POPUP) {
            std::string text = r.text();
            HMENU sub = CreatePopupMenu();
            if (!readStandard(r, sub, depth + 1)) {
                // The popup is not attached to its parent yet, so destroying the parent would not
                // reach it.
                DestroyMenu(sub);
                return false;
            }
            UINT itemFlags = (flags & ~static_cast<UINT>(kLastItem)) | MF_POPUP;
            AppendMenu(menu, itemFlags, reinterpret_cast<UINT_PTR>(sub), text.c_str());
        } else {
            // Only plain items store an id; reading one for a popup would put the reader out of
            // step.
            WORD id = r.word();
            std::string text = r.text();
            UINT itemFlags = flags & ~static_cast<UINT>(kLastItem);
            // An item with flags 0, id 0 and empty text becomes a separator. Owner-drawn and
            // bitmap items are exempt, as they can do without text.
            if (id == 0 && text.empty() && !(itemFlags & (MF_OWNERDRAW | MF_BITMAP))) itemFlags |= MF_SEPARATOR;
            AppendMenu(menu, itemFlags, id, text.c_str());
        }
        // Tested ahead of the end bit, so an item cut short fails the load even when it claims to
        // be the last.
        if (r.overran()) return false;
        if (flags & kLastItem) return true;
    }
}

bool readExtended(TemplateReader& r, HMENU menu, int depth) {
    if (depth > kMaxDepth) return false;
    for (;;) {
        r.alignDword();
        DWORD type = r.dword();
        DWORD stateBits = r.dword();
        DWORD id = r.dword();
        WORD resInfo = r.word();
        std::string text = r.text();
        MENUITEMINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_STRING;
        info.fType = type;
        info.fState = stateBits;
        info.wID = id;
        info.dwTypeData = const_cast<char*>(text.c_str());
        if (resInfo & kExPopup) {
            // The help id exists for popups only and starts on a DWORD boundary behind the
            // variable-length text. It is read just to reach the first child.
            r.alignDword();
            r.dword();  // help id
            HMENU sub = CreatePopupMenu();
            if (!readExtended(r, sub, depth + 1)) {
                DestroyMenu(sub);
                return false;
            }
            info.fMask |= MIIM_SUBMENU;
            info.hSubMenu = sub;
        }
        InsertMenuItem(menu, 0xFFFFFFFF, TRUE, &info);
        if (r.overran()) return false;
        if (resInfo & kLastItem) return true;
    }
}

}  // namespace

// All or nothing: a version other than 0 or 1, an overrun or too deep nesting destroys what was
// built so far and returns nullptr with ERROR_INVALID_DATA. The offset counts the bytes between
// the two header words and the first item.
HMENU LoadMenuIndirect(const void* menuTemplate) {
    if (!menuTemplate) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    TemplateReader r(menuTemplate, orv_win_res::resourceBytesFrom(menuTemplate));
    WORD version = r.word();
    WORD offset = r.word();
    HMENU menu = CreateMenu();
    bool ok = false;
    if (version == 0) {
        r.skip(offset);
        ok = readStandard(r, menu, 0);
    } else if (version == 1) {
        r.skip(offset);
        ok = readExtended(r, menu, 0);
    }
    if (!ok) {
        DestroyMenu(menu);
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return menu;
}
HMENU LoadMenuIndirectA(const void* menuTemplate) { return LoadMenuIndirect(menuTemplate); }

HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
    HRSRC found = FindResource(instance, name, RT_MENU);
    if (!found) return nullptr;
    const void* bytes = LockResource(LoadResource(instance, found));
    return bytes ? LoadMenuIndirect(bytes) : nullptr;
}
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name) { return LoadMenu(instance, name); }
