// The main frame's command routing, menus and size limits: the host's
// commands, accelerators, owner-drawn items and status texts come first,
// the framework's after them.
#include <afx/menu.h>
#include <afx/winapp.h>
#include <hosa/routing.h>

#include "core_internal.h"
#include "mainframe_internal.h"
#include "zylmain/mainframe.h"
#include "zylmain/bar_states.h"

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

// WM_CLOSE, WM_QUERYENDSESSION and WM_HELP go to the framework's frame
// handlers through the base maps.
BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_MOVE()
    ON_WM_DESTROY()
    ON_WM_INITMENUPOPUP()
    ON_WM_MENUSELECT()
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_GETMINMAXINFO()
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &CMainFrame::OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, &CMainFrame::OnBarCheck)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

namespace zylmain {

CMainFrame* mainFrame() {
    CWinApp* host = AfxGetApp();
    // The cast gives null for a main window of another class. The handle is tested as well,
    // because the C++ object exists before its window is created and may outlive it.
    auto* frame = host ? DYNAMIC_DOWNCAST(CMainFrame, host->m_pMainWnd) : nullptr;
    return frame && frame->m_hWnd ? frame : nullptr;
}

}  // namespace zylmain

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // TRUE ends the routing here, so neither the views, the documents nor the framework's handlers
    // see the command.
    if (HOSADisableShortCuts(this, nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return CMDIFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
    // This object must be a named local: it spans the whole base call and is destroyed only after
    // the command has been handled, also when the handler returns early or throws.
    CHOSAOnCommand running(m_hWnd, wParam, lParam);
    return CMDIFrameWnd::OnCommand(wParam, lParam);
}

BOOL CMainFrame::PreTranslateMessage(MSG* msg) {
    // A message the host translates is consumed here and is not dispatched any further.
    if (HOSATranslateAccelerator(m_hWnd, msg)) return TRUE;
    return CMDIFrameWnd::PreTranslateMessage(msg);
}

void CMainFrame::GetMessageString(UINT id, CString& message) const {
    message.Empty();
    if (HOSAGetMessageString(id, &message, nullptr)) return;
    // The framework's text goes into a string of its own and is appended, so text the host left in
    // `message` while answering false is kept and comes first.
    CString framework;
    CMDIFrameWnd::GetMessageString(id, framework);
    message += framework;
}

void CMainFrame::OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) {
    // The framework updates the items' states first, so what the host then does to the menu is not
    // overwritten by that pass.
    CMDIFrameWnd::OnInitMenuPopup(popup, index, sysMenu);
    HOSAInitMenuPopup(popup ? popup->m_hMenu : nullptr, this);
}

void CMainFrame::OnMenuSelect(UINT itemId, UINT flags, HMENU menu) {
    HOSAOnMenuSelect(itemId, flags, menu);
    CMDIFrameWnd::OnMenuSelect(itemId, flags, menu);
}

void CMainFrame::OnDrawItem(int id, LPDRAWITEMSTRUCT item) {
    if (HOSAOnDrawItem(this, id, item)) return;
    // The status bar's owner-drawn panes are drawn as static controls.
    if (id == AFX_IDW_STATUS_BAR) item->CtlType = ODT_STATIC;
    CMDIFrameWnd::OnDrawItem(id, item);
}

void CMainFrame::OnMeasureItem(int id, LPMEASUREITEMSTRUCT item) {
    if (HOSAOnMeasureItem(this, id, item)) return;
    CMDIFrameWnd::OnMeasureItem(id, item);
}

void CMainFrame::OnUpdateControlBarMenu(CCmdUI* cmdUI) {
    // The framework's handler runs only when the tool bar class declines the item; OnBarCheck
    // follows the same order, so a bar's check mark and its toggle are handled by the same side.
    if (!CZylToolBar::OnUpdateControlBarMenu(cmdUI)) CMDIFrameWnd::OnUpdateControlBarMenu(cmdUI);
}

BOOL CMainFrame::OnBarCheck(UINT id) { return CZylToolBar::OnBarCheck(id, this) || CMDIFrameWnd::OnBarCheck(id); }

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* info) {
    // The base call comes first because it fills in defaults that the full-screen values below
    // must replace.
    CMDIFrameWnd::OnGetMinMaxInfo(info);
    if (!zylmain::fullScreenActive()) return;
    const RECT screen = zylmain::fullScreenRect();
    // Differences of edges also hold on a monitor left of the primary one: from -1920 to 0 gives a
    // width of 1920.
    const POINT size{screen.right - screen.left, screen.bottom - screen.top};
    info->ptMaxSize = size;
    // Equal lower and upper tracking limits pin the frame to the size of the screen while
    // full-screen mode is active.
    info->ptMinTrackSize = size;
    info->ptMaxTrackSize = size;
    info->ptMaxPosition = zylmain::fullScreenMaxPosition();
}
