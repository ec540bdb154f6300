// The frame's side of docking: dock bars on the sides, docking and floating
// bars, showing them, and applying or taking the dock state.
#include "afx/bars.h"
#include "bars/dock_sides.h"

using orv_afx::dockBarOf;
using orv_afx::kDockSides;

namespace {

CMiniDockFrameWnd* floatingFrameOf(CControlBar* bar) {
    return bar->IsFloating() ? DYNAMIC_DOWNCAST(CMiniDockFrameWnd, bar->m_pDockBar->GetParent()) : nullptr;
}

// Leaves the bar's floating frame, destroying the frame when it empties.
void leaveFloatingFrame(CControlBar* bar) {
    CMiniDockFrameWnd* frame = floatingFrameOf(bar);
    if (!frame) return;
    frame->m_wndDockBar.RemoveControlBar(bar);
    if (frame->m_wndDockBar.GetCount() == 0) {
        bar->SetParent(frame->m_pDockSite);
        frame->DestroyWindow();
    }
}

// Shows the floating frame while any of its bars is shown.
void syncFloatingFrame(CMiniDockFrameWnd* frame) {
    BOOL any = FALSE;
    for (INT_PTR i = 0; i < frame->m_wndDockBar.m_arrBars.GetSize(); ++i)
        if (auto* b = static_cast<CControlBar*>(frame->m_wndDockBar.m_arrBars[i]); b && (b->GetStyle() & WS_VISIBLE))
            any = TRUE;
    if (any) frame->RecalcLayout();
    frame->ShowWindow(any ? SW_SHOWNA : SW_HIDE);
}

// A dock state places its bars anew, with the places the sides keep for
// those that float: the places kept for them before go first, or each
// state applied would add its places to the old ones.
void forgetPlacesOf(CFrameWnd* frame, const CDockState& state) {
    for (const auto& side : kDockSides) {
        CDockBar* dock = dockBarOf(frame, side.id);
        for (int i = 0; dock && i < state.GetCount(); ++i) {
            const CControlBarInfo* info = state.GetBarInfo(i);
            while (!info->m_bDockBar && dock->FindPlaceholder(info->m_nBarID) >= 0)
                dock->RemovePlaceholder(info->m_nBarID);
        }
    }
}

}  // namespace

void CFrameWnd::EnableDocking(DWORD dockStyle) {
    m_dwDockStyle = dockStyle & CBRS_ALIGN_ANY;
    m_pFloatingFrameClass = RUNTIME_CLASS(CMiniDockFrameWnd);
    for (const auto& side : kDockSides) {
        if (!(dockStyle & side.align) || GetControlBar(side.id)) continue;
        auto* dock = new CDockBar;
        dock->m_bAutoDelete = TRUE;
        if (!dock->Create(this, side.align, side.id)) delete dock;
    }
}

CControlBar* CFrameWnd::GetControlBar(UINT id) {
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (bar->m_hWnd && UINT(bar->GetDlgCtrlID()) == id) return bar;
    }
    return nullptr;
}

void CFrameWnd::AddControlBar(CControlBar* bar) {
    if (!m_listControlBars.Find(bar)) m_listControlBars.AddTail(bar);
}

void CFrameWnd::RemoveControlBar(CControlBar* bar) {
    if (POSITION pos = m_listControlBars.Find(bar)) m_listControlBars.RemoveAt(pos);
}

void CFrameWnd::DockControlBar(CControlBar* bar, UINT dockBarId, LPCRECT rect) {
    CDockBar* dock = nullptr;
    UINT barId = UINT(bar->GetDlgCtrlID());
    if (dockBarId) {
        dock = dockBarOf(this, dockBarId);
    } else {
        // A bar that floated out of a side goes back there.
        for (const auto& side : kDockSides)
            if (CDockBar* d = dockBarOf(this, side.id); d && d->FindPlaceholder(barId) >= 0) dock = d;
        for (const auto& side : kDockSides) {
            if (dock || !(bar->m_dwDockStyle & side.align)) continue;
            dock = dockBarOf(this, side.id);
        }
    }
    if (!dock) return;
    leaveFloatingFrame(bar);
    dock->DockControlBar(bar, rect);
    // The bar is docked: places kept for it elsewhere are stale.
    for (const auto& side : kDockSides)
        if (CDockBar* d = dockBarOf(this, side.id)) d->RemovePlaceholder(barId);
    DelayRecalcLayout();
}

void CFrameWnd::FloatControlBar(CControlBar* bar, CPoint point, DWORD style) {
    bar->m_ptMRUFloatPos = point;
    bar->m_dwMRUFloatStyle = style;
    CMiniDockFrameWnd* frame = floatingFrameOf(bar);
    if (!frame || frame->m_wndDockBar.GetCount() != 1) {
        if (frame) leaveFloatingFrame(bar);
        frame = new CMiniDockFrameWnd;
        if (!frame->Create(this, style)) {
            delete frame;
            return;
        }
        // Leaving a side, the bar keeps its place there for docking back.
        if (bar->m_pDockBar) bar->m_pDockBar->RemoveControlBar(bar, !bar->m_pDockBar->m_bFloating);
        frame->m_wndDockBar.InsertBarAt(bar, 1);
    } else {
        frame->m_wndDockBar.m_dwStyle = style & CBRS_ALIGN_ANY;
        bar->SetBarStyle((bar->m_dwStyle & ~CBRS_ALIGN_ANY) | (style & CBRS_ALIGN_ANY));
    }
    frame->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    syncFloatingFrame(frame);
    DelayRecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL delay) {
    if (!bar || !bar->m_hWnd) return;
    bar->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
    if (CMiniDockFrameWnd* frame = floatingFrameOf(bar)) syncFloatingFrame(frame);
    if (delay)
        DelayRecalcLayout();
    else
        RecalcLayout();
}

void CFrameWnd::NotifyFloatingWindows(DWORD flags) {
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (!bar->IsDockBar() || !static_cast<CDockBar*>(bar)->m_bFloating) continue;
        CWnd* frame = bar->GetParent();
        if (!frame) continue;
        if (flags & FS_ENABLE) frame->EnableWindow(TRUE);
        if (flags & FS_DISABLE) frame->EnableWindow(FALSE);
        if ((flags & FS_HIDE) && (frame->GetStyle() & WS_VISIBLE)) frame->ShowWindow(SW_HIDE);
        if (flags & FS_SHOW) syncFloatingFrame(static_cast<CMiniDockFrameWnd*>(frame));
    }
}

BOOL CFrameWnd::OnBarCheck(UINT id) {
    CControlBar* bar = GetControlBar(id);
    if (!bar) return FALSE;
    ShowControlBar(bar, !(bar->GetStyle() & WS_VISIBLE), FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* cmdUI) {
    CControlBar* bar = GetControlBar(cmdUI->m_nID);
    if (!bar) {
        cmdUI->ContinueRouting();
        return;
    }
    cmdUI->SetCheck((bar->GetStyle() & WS_VISIBLE) != 0);
}

// ---- dock state -----------------------------------------------------------------

void CFrameWnd::GetDockState(CDockState& state) const {
    state.Clear();
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (!bar->m_hWnd) continue;
        auto* info = new CControlBarInfo;
        bar->GetBarInfo(info);
        state.m_arrBarInfo.Add(info);
    }
}

void CFrameWnd::SetDockState(const CDockState& state) {
    // The bar state of each bar id named in the state.
    auto infoOf = [&state](UINT id) -> CControlBarInfo* {
        for (int i = 0; i < state.GetCount(); ++i)
            if (CControlBarInfo* info = state.GetBarInfo(i); !info->m_bDockBar && info->m_nBarID == id) return info;
        return nullptr;
    };
    for (int i = 0; i < state.GetCount(); ++i) {
        CControlBarInfo* info = state.GetBarInfo(i);
        info->m_pBar = info->m_bDockBar ? nullptr : GetControlBar(info->m_nBarID);
        if (info->m_pBar) info->m_pBar->SetBarInfo(info, this);
    }
    forgetPlacesOf(this, state);
    // Docked bars: each side's rows as the state lists them.
    for (int i = 0; i < state.GetCount(); ++i) {
        CControlBarInfo* dockInfo = state.GetBarInfo(i);
        if (!dockInfo->m_bDockBar || dockInfo->m_bFloating) continue;
        CDockBar* dock = dockBarOf(this, dockInfo->m_nBarID);
        if (!dock) continue;
        BOOL rowOpen = FALSE;
        for (INT_PTR k = 0; k < dockInfo->m_arrBarID.GetSize(); ++k) {
            UINT id = UINT(reinterpret_cast<UINT_PTR>(dockInfo->m_arrBarID[k]));
            if (id == 0) {
                rowOpen = FALSE;
                continue;
            }
            // A floating bar's entry is its place for docking back.
            BOOL placeholder = (id & AFX_BAR_PLACEHOLDER) != 0;
            CControlBarInfo* info = infoOf(id & ~AFX_BAR_PLACEHOLDER);
            if (!info || !info->m_pBar || info->m_bFloating != placeholder) continue;
            CControlBar* bar = info->m_pBar;
            leaveFloatingFrame(bar);
            if (bar->m_pDockBar) bar->m_pDockBar->RemoveControlBar(bar);
            // A new row goes after the list's closing row end; the open row
            // takes the entry before it.
            if (dock->m_arrBars[dock->m_arrBars.GetUpperBound()]) dock->m_arrBars.Add(nullptr);
            int place = int(dock->m_arrBars.GetSize());
            if (rowOpen) --place;
            rowOpen = TRUE;
            if (placeholder) {
                dock->m_arrBars.InsertAt(place, reinterpret_cast<void*>(UINT_PTR(id & ~AFX_BAR_PLACEHOLDER)));
                if (dock->m_arrBars[dock->m_arrBars.GetUpperBound()]) dock->m_arrBars.Add(nullptr);
                continue;
            }
            dock->InsertBarAt(bar, place);
            bar->m_ptDockPos = info->m_pointPos;
        }
    }
    // Floating bars, and everyone's visibility.
    for (int i = 0; i < state.GetCount(); ++i) {
        CControlBarInfo* info = state.GetBarInfo(i);
        if (!info->m_pBar) continue;
        if (info->m_bFloating && info->m_pBar->m_pDockBar && !info->m_pBar->m_pDockBar->m_bFloating)
            info->m_pBar->m_pDockBar->RemoveControlBar(info->m_pBar);  // its place, if any, is set above
        if (info->m_bFloating)
            FloatControlBar(info->m_pBar, info->m_pointPos, info->m_bHorz ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT);
        info->m_pBar->m_nMRUWidth = info->m_nMRUWidth;
        ShowControlBar(info->m_pBar, info->m_bVisible, TRUE);
    }
    RecalcLayout();
}

void CFrameWnd::LoadBarState(LPCSTR profileName) {
    CDockState state;
    state.LoadState(profileName);
    SetDockState(state);
}

void CFrameWnd::SaveBarState(LPCSTR profileName) const {
    CDockState state;
    GetDockState(state);
    state.SaveState(profileName);
}
