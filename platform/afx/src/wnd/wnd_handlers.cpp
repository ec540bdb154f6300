// CWnd's handlers of window messages: each does the window's default work
// with the message as it arrived, so overrides can call them. The handlers
// of what controls tell their parent offer it to the control first.
#include "afx/controls.h"
#include "afx/menu.h"

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_NCDESTROY()
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_COMPAREITEM()
    ON_WM_DELETEITEM()
    ON_WM_CTLCOLOR()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_PARENTNOTIFY()
END_MESSAGE_MAP()

int CWnd::OnCreate(LPCREATESTRUCT) { return int(Default()); }
BOOL CWnd::OnNcCreate(LPCREATESTRUCT) { return BOOL(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return BOOL(Default()); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar* scrollBar) {
    if (!scrollBar || !ReflectLastMsg(scrollBar->m_hWnd)) Default();
}
void CWnd::OnVScroll(UINT, UINT, CScrollBar* scrollBar) {
    if (!scrollBar || !ReflectLastMsg(scrollBar->m_hWnd)) Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return BOOL(Default()); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return int(Default()); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return BOOL(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return BOOL(Default()); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnEnterSizeMove() { Default(); }
void CWnd::OnExitSizeMove() { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnMenuSelect(UINT, UINT, HMENU) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT mis) {
    if (mis->CtlType == ODT_MENU) {
        // The menu that holds the item: in the popup being tracked, else in
        // the window's menu bar.
        CMenu* menu = CMenu::FindPopupOfItem(nullptr, mis->itemID);
        if (!menu) menu = CMenu::FindPopupOfItem(::GetMenu(m_hWnd), mis->itemID);
        if (menu)
            menu->MeasureItem(mis);
        else
            Default();
        return;
    }
    // The record names no window: the control is the child with its id.
    if (!ReflectLastMsg(::GetDlgItem(m_hWnd, int(mis->CtlID)))) Default();
}
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT dis) {
    if (dis->CtlType == ODT_MENU) {
        if (CMenu* menu = CMenu::FromHandlePermanent(reinterpret_cast<HMENU>(dis->hwndItem)))
            menu->DrawItem(dis);
        else
            Default();
        return;
    }
    if (!ReflectLastMsg(dis->hwndItem)) Default();
}
int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT cis) {
    LRESULT result = 0;
    return int(ReflectLastMsg(cis->hwndItem, &result) ? result : Default());
}
void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT dis) {
    if (!ReflectLastMsg(dis->hwndItem)) Default();
}
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* wnd, UINT) {
    // A dialog asks for its own background too: that is no control's.
    LRESULT result = 0;
    if (wnd && wnd->m_hWnd != m_hWnd && ReflectLastMsg(wnd->m_hWnd, &result)) return reinterpret_cast<HBRUSH>(result);
    return reinterpret_cast<HBRUSH>(Default());
}
void CWnd::OnParentNotify(UINT message, LPARAM lParam) {
    // Only creation and destruction name the child; clicks carry a point.
    UINT event = LOWORD(message);
    bool fromChild = event == WM_CREATE || event == WM_DESTROY;
    if (!fromChild || !ReflectLastMsg(reinterpret_cast<HWND>(lParam))) Default();
}
void CWnd::OnDropFiles(HDROP) { Default(); }
BOOL CWnd::OnQueryNewPalette() { return BOOL(Default()); }
void CWnd::OnPaletteChanged(CWnd*) { Default(); }
void CWnd::OnSysColorChange() {
    // A top-level window passes the change on to all its child windows.
    if (!(GetStyle() & WS_CHILD)) SendMessageToDescendants(WM_SYSCOLORCHANGE, 0, 0, TRUE);
    Default();
}
void CWnd::OnFontChange() { Default(); }
void CWnd::OnDevModeChange(LPSTR) { Default(); }
BOOL CWnd::OnQueryEndSession() { return BOOL(Default()); }
void CWnd::OnRenderFormat(UINT) { Default(); }
UINT CWnd::OnGetDlgCode() { return UINT(Default()); }
BOOL CWnd::OnHelpInfo(HELPINFO*) { return BOOL(Default()); }
void CWnd::OnMDIActivate(BOOL, CWnd*, CWnd*) { Default(); }
