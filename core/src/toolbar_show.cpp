// Bars shown, hidden and titled by id and by menu command, flat buttons,
// tool tips, and brother bars (the bars of one id kept equal).
#include <hosa/bars.h>

#include "toolbar_internal.h"
#include "zylmain/bar_states.h"

namespace {

// Bars are found by walking the registry m_ToolBarList and comparing control ids, so a request for
// one id reaches all live bars that carry it. Showing and hiding go through ShowBar and its hook,
// after which the floating frames are titled anew. Changes to the flat style are passed on by
// UpdateBrotherBars, which copies buttons and styles from the calling bar.
bool isLiveBarWithID(const CZylToolBar* bar, UINT id) { return bar->m_hWnd && UINT(bar->GetDlgCtrlID()) == id; }

// The frame a bar is shown in: the frame of its dock bar; none when it is
// in no dock bar.
CFrameWnd* showingFrameOf(CZylToolBar* bar) { return bar->m_pDockBar ? bar->GetDockingFrame() : nullptr; }

}  // namespace

void CZylToolBar::RefreshTitle() {
    // A floating bar sits in a dock bar, so m_pDockBar needs no check of its own below.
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
            // The array of a dock bar also holds null entries between rows and placeholders;
            // neither may be used as a pointer to a bar.
            if (!entry || CDockBar::IsPlaceholder(entry)) continue;
            auto* first = static_cast<CControlBar*>(entry);
            const UINT id = UINT(first->GetDlgCtrlID());
            // A control without an id reports -1, which becomes 4294967295 as UINT and falls
            // outside the range.
            if (id < 1 || id > 65534 || (frameShown && !first->IsWindowVisible())) continue;
            // Only the naming bar may go on to write the title. If the loop finds no candidate,
            // this bar writes it.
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

void CZylToolBar::SetTitlesOfID(UINT id, LPCSTR title) {
    for (POSITION pos = m_ToolBarList.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CZylToolBar*>(m_ToolBarList.GetNext(pos));
        if (!isLiveBarWithID(bar, id)) continue;
        CString now;
        bar->GetWindowText(now);
        if (now != (title ? title : "")) bar->SetWindowText(title ? title : "");
        // Runs even when the text already matched, since the floating frame may still carry
        // another title.
        bar->RefreshTitle();
    }
}

BOOL CZylToolBar::ShowBarsOfID(UINT id, int show) {
    BOOL wanted = show == 1;
    bool any = false;
    CPtrList bars;
    // The loop walks a copy because showing a bar runs hooks that can change the registry.
    for (POSITION pos = m_ToolBarList.GetHeadPosition(); pos;) bars.AddTail(m_ToolBarList.GetNext(pos));
    for (POSITION pos = bars.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CZylToolBar*>(bars.GetNext(pos));
        // Find compares only the pointer, so a bar destroyed by an earlier step is dropped without
        // being touched.
        if (!m_ToolBarList.Find(bar) || !isLiveBarWithID(bar, id)) continue;
        any = true;
        // 2 toggles bar by bar: of two brothers, one shown and one hidden, each changes to the
        // other state. The function returns the state asked for the last match.
        wanted = show == 2 ? !bar->WillBarBeVisible() : show != 0;
        ShowBar(showingFrameOf(bar), bar, wanted, FALSE);
        // The hook may have destroyed the bar, so it is looked up again before use.
        if (m_ToolBarList.Find(bar) && bar->m_hWnd) bar->UpdateWindow();
    }
    if (any) RefreshTitles();
    return wanted;
}

BOOL CZylToolBar::OnBarCheck(UINT menuID, CFrameWnd*) {
    CZylToolBar* bar = GetBarByMenuID(menuID);
    if (!bar) return FALSE;
    // The new state comes from one bar and is given as 0 or 1, not 2, so that brothers in
    // different states end up equal.
    ShowBarsOfID(bar->GetBarID(), bar->WillBarBeVisible() ? 0 : 1);
    return TRUE;
}

BOOL CZylToolBar::OnUpdateControlBarMenu(CCmdUI* cmdUI) {
    CZylToolBar* bar = cmdUI ? GetBarByMenuID(cmdUI->m_nID) : nullptr;
    if (!bar) return FALSE;
    cmdUI->SetCheck(bar->WillBarBeVisible() ? 1 : 0);
    return TRUE;
}

BOOL CZylToolBar::ShowFlatButtons(int flat) {
    if (!m_hWnd) return FALSE;
    const BOOL previous = (GetStyle() & TBSTYLE_FLAT) != 0;
    // Only 1 means flat; other values take the flat style off. The return value is the state
    // before the call.
    const BOOL wanted = flat == 1;
    if (wanted == previous) return previous;
    ModifyStyle(wanted ? 0 : TBSTYLE_FLAT, wanted ? TBSTYLE_FLAT : 0);
    Invalidate();
    if (GetCount() > 0) {
        NormalizeSeparators();
        NMTOOLBAR record{};
        record.iItem = -1;
        NotifyOwner(TBN_TOOLBARCHANGE, &record);
        UpdateBrotherBars();
        HOSABarCallback(3, this, 0);
    }
    return previous;
}

void CZylToolBar::ShowFlatButtonsAll(int flat) {
    for (POSITION pos = m_ToolBarList.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CZylToolBar*>(m_ToolBarList.GetNext(pos));
        if (bar->m_hWnd && !(bar->m_dwFlags & ZYLBAR_RAISED)) bar->ShowFlatButtons(flat);
    }
}

BOOL CZylToolBar::EnableToolTips(BOOL enable) {
    // A locked bar keeps its setting, and the result reports the style in force, not the one asked
    // for.
    if (!(m_dwFlags & ZYLBAR_TOOLTIPSLOCKED))
        SetBarStyle(enable ? m_dwStyle | CBRS_TOOLTIPS : m_dwStyle & ~DWORD(CBRS_TOOLTIPS));
    return (m_dwStyle & CBRS_TOOLTIPS) != 0;
}

void CZylToolBar::EnableToolTipsAll(BOOL enable) {
    for (POSITION pos = m_ToolBarList.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CZylToolBar*>(m_ToolBarList.GetNext(pos));
        if (bar->m_hWnd) bar->EnableToolTips(enable);
    }
}

BOOL CZylToolBar::UpdateBrotherBars() {
    const UINT id = GetBarID();
    if (!id) return TRUE;
    CZylButtons snapshot(this);
    int count = 0;
    tagZYLBUTTONINFO* records = snapshot.GetInfo(&count);
    const DWORD styles = GetStyle() & (TBSTYLE_FLAT | TBSTYLE_LIST);
    BOOL result = TRUE;
    for (POSITION pos = m_ToolBarList.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CZylToolBar*>(m_ToolBarList.GetNext(pos));
        if (bar == this || !isLiveBarWithID(bar, id)) continue;
        // The first argument removes, the second adds: if this bar is flat but not a list, the
        // brother loses TBSTYLE_LIST and gains TBSTYLE_FLAT.
        bar->ModifyStyle((TBSTYLE_FLAT | TBSTYLE_LIST) & ~styles, styles);
        if (!bar->SetButtonsOfToolBar(records, count)) {
            result = FALSE;
            pos = m_ToolBarList.GetHeadPosition();  // a bar died: the registry changed
        }
    }
    return result;
}
