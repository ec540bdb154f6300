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
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->GetSafeHwnd() : nullptr, rect);
}

// Plain menus have no owner-drawn items; derived menus that add some draw
// and measure them here.
void CMenu::DrawItem(LPDRAWITEMSTRUCT) {}
void CMenu::MeasureItem(LPMEASUREITEMSTRUCT) {}
