// The tool bar class: the registry of all bars, their flags, idle updates
// and the titles of floating bars.
#include <afx/winapp.h>

#include "zylmain/toolbar.h"

IMPLEMENT_DYNAMIC(CZylToolBar, CToolBar)

CPtrList CZylToolBar::m_ToolBarList{10};

CZylToolBar::CZylToolBar() { m_ToolBarList.AddTail(this); }

CZylToolBar::~CZylToolBar() {
    if (POSITION pos = m_ToolBarList.Find(this)) m_ToolBarList.RemoveAt(pos);
}

DWORD CZylToolBar::SetFlags(DWORD flags) {
    if (flags & ZYLBAR_SAVESTATE2) flags |= ZYLBAR_SAVESTATE;
    const DWORD previous = m_dwFlags;
    m_dwFlags = flags;
    return previous;
}

CZylToolBar* CZylToolBar::GetBarByBarID(UINT barId) {
    if (barId == 0 || barId == 0xFFFFFFFF) return nullptr;
    for (POSITION pos = m_ToolBarList.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CZylToolBar*>(m_ToolBarList.GetNext(pos));
        if (bar->m_hWnd && UINT(bar->GetDlgCtrlID()) == barId) return bar;
    }
    return nullptr;
}

CZylToolBar* CZylToolBar::GetBarByWindow(HWND window) {
    if (!window) return nullptr;
    for (POSITION pos = m_ToolBarList.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CZylToolBar*>(m_ToolBarList.GetNext(pos));
        if (bar->m_hWnd == window) return bar;
    }
    return nullptr;
}

void CZylToolBar::RefreshAll(BOOL idle, BOOL erase) {
    CWinApp* host = AfxGetApp();
    CWnd* main = host ? host->m_pMainWnd : nullptr;
    for (POSITION pos = m_ToolBarList.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CZylToolBar*>(m_ToolBarList.GetNext(pos));
        if (!bar->m_hWnd) continue;
        if (!idle) {
            bar->Invalidate(erase);
            continue;
        }
        // Bars outside the frames' docking get no idle update from their frame.
        CFrameWnd* parent = bar->GetParentFrame();
        if (!bar->m_pDockSite && bar->IsWindowVisible() && (!parent || parent == main))
            bar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    }
}

void CZylToolBar::RefreshTitle() {
    if (!m_hWnd || !IsFloating()) return;
    CWnd* frame = m_pDockBar->GetParent();
    CString title, frameTitle;
    GetWindowText(title);
    if (frame) frame->GetWindowText(frameTitle);
    if (!frame || title == frameTitle) return;
    if (m_dwStyle & CBRS_FLOAT_MULTI) {
        // The first shown bar of the floating frame names it; while the
        // frame is hidden, its first bar.
        const bool frameShown = m_pDockBar->IsWindowVisible();
        for (INT_PTR i = 0; i < m_pDockBar->m_arrBars.GetSize(); ++i) {
            void* entry = m_pDockBar->m_arrBars[i];
            if (!entry || CDockBar::IsPlaceholder(entry)) continue;
            auto* first = static_cast<CControlBar*>(entry);
            if (frameShown && !first->IsWindowVisible()) continue;
            if (first != this) return;
            break;
        }
    }
    frame->SetWindowText(title);
    m_pDockBar->SetWindowText(title);
}

void CZylToolBar::RefreshTitles() {
    for (POSITION pos = m_ToolBarList.GetHeadPosition(); pos;)
        static_cast<CZylToolBar*>(m_ToolBarList.GetNext(pos))->RefreshTitle();
}

void CZylToolBar::UnRegisterAllBitmaps() {
    // No bitmap is registered with the bars yet, so there is nothing to
    // release.
}

BOOL CZylToolBar::OnUpdateControlBarMenu(CCmdUI*) {
    // No bar has a host menu command yet; the framework's handling applies.
    return FALSE;
}

BOOL CZylToolBar::OnBarCheck(UINT, CFrameWnd*) { return FALSE; }

BOOL barIsRefreshDisabled() {
    // Nothing switches bar refreshing off for the whole application yet.
    return FALSE;
}
