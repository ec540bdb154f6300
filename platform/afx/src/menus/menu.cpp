// Menu wrapper.
#include "afx/menu.h"

#include "afx/module_state.h"
#include "afx/wnd.h"
#include "gdi/handle_map.h"

namespace {

orv_afx::HandleMap<CMenu, HMENU>& menuMap() {
    static auto* map = new orv_afx::HandleMap<CMenu, HMENU>;
    return *map;
}

}  // namespace

IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandle(HMENU h) {
    return menuMap().fromHandle(h, [](HMENU menu) {
        auto* o = new CMenu;
        o->m_hMenu = menu;
        return o;
    });
}

// Unlike FromHandle, this makes no temporary wrapper: a menu that no CMenu is attached to gives
// null.
CMenu* CMenu::FromHandlePermanent(HMENU h) { return h ? menuMap().lookupPermanent(h) : nullptr; }

namespace {

// The popup menu TrackPopupMenu shows now.
HMENU trackedMenu = nullptr;

// Searches depth first for the menu that directly holds the command id. The depth limit ends the
// recursion on very deep or cyclic menus.
CMenu* findHolder(HMENU menu, UINT id, int depth) {
    if (!menu || depth > 16) return nullptr;
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (HMENU sub = ::GetSubMenu(menu, i)) {
            if (CMenu* found = findHolder(sub, id, depth + 1)) return found;
        } else if (::GetMenuItemID(menu, i) == id) {
            // Null here means the holder has no attached wrapper. The caller's loop then goes on
            // with the next item, as if nothing had been found.
            return CMenu::FromHandlePermanent(menu);
        }
    }
    return nullptr;
}

}  // namespace

// A null start means the popup now being tracked; with none tracked either, the result is null.
CMenu* CMenu::FindPopupOfItem(HMENU start, UINT id) { return findHolder(start ? start : trackedMenu, id, 0); }

void CMenu::DeleteTempMap() {
    menuMap().deleteTemporary([](CMenu* o) { o->m_hMenu = nullptr; });
}

BOOL CMenu::Attach(HMENU h) {
    if (!h) return FALSE;
    DestroyMenu();
    m_hMenu = h;
    menuMap().attach(h, this);
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU h = m_hMenu;
    // Only the wrapper registered for the handle may erase the entry; a temporary one just forgets
    // its handle.
    if (h && menuMap().lookupPermanent(h) == this) menuMap().detach(h);
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::LoadMenu(LPCSTR name) { return Attach(::LoadMenu(AfxGetResourceHandle(), name)); }

BOOL CMenu::DestroyMenu() {
    HMENU h = Detach();
    return h ? ::DestroyMenu(h) : FALSE;
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
    // The first call has no buffer and only measures. The length leaves out the terminator, hence
    // the extra one in the second call.
    int length = ::GetMenuString(m_hMenu, item, nullptr, 0, flags);
    if (length <= 0) {
        text.Empty();
        return 0;
    }
    ::GetMenuString(m_hMenu, item, text.GetBuffer(length + 1), length + 1, flags);
    text.ReleaseBuffer();
    return text.GetLength();
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* rect) {
    // The old value is kept on the stack because tracking runs a message loop, in which a handler
    // may open another popup. When the inner one closes, FindPopupOfItem sees the outer one again.
    const HMENU previous = trackedMenu;
    trackedMenu = m_hMenu;
    const BOOL result = ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->GetSafeHwnd() : nullptr, rect);
    trackedMenu = previous;
    return result;
}

// Plain menus have no owner-drawn items; derived menus that add some draw
// and measure them here.
void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}
void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}
