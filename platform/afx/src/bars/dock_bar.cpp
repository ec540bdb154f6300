// Dock bars: rows of bars along one side of a frame, or inside a floating
// frame.
#include "afx/bars.h"

// Arranges bars in rows from one flat list, m_arrBars, in which a null entry ends a row, a
// placeholder holds the ID of a bar that has left, and other entries are bars. Entry 0 is a null,
// so real entries start at 1 and index - 1 can be read for them. DockControlBar picks an index,
// InsertBarAt changes the list and the bar's parent and style, and LayoutRows turns the list into
// positions. The mini frame wraps one such dock bar and sizes itself around its rows.
IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

CDockBar::CDockBar(BOOL floating) : m_bFloating(floating) {
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
    m_arrBars.Add(nullptr);
}

BOOL CDockBar::Create(CWnd* parent, DWORD style, UINT id) {
    // The one style argument carries window bits and CBRS bits together; the CBRS bits must not
    // reach the window style, where they would mean something else.
    DWORD windowStyle = (style & ~CBRS_ALL) | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    return CreateBar(AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE)),
                     windowStyle, style & CBRS_ALIGN_ANY, parent, id);
}

int CDockBar::GetCount() const {
    int count = 0;
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
        if (m_arrBars[i] && !IsPlaceholder(m_arrBars[i])) ++count;
    return count;
}

int CDockBar::FindBar(CControlBar* bar) const {
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
        if (m_arrBars[i] == bar) return int(i);
    return -1;
}

BOOL CDockBar::RemoveControlBar(CControlBar* bar, BOOL addPlaceholder) {
    int index = FindBar(bar);
    if (index < 0) return FALSE;
    if (addPlaceholder) {
        // The ID sits in the pointer slot itself, so an entry has to pass IsPlaceholder before it
        // is used as a bar.
        m_arrBars[index] = reinterpret_cast<void*>(UINT_PTR(UINT(bar->GetDlgCtrlID())));
    } else {
        // For [null, A, null, B, null], removing A leaves [null, null, B, null]; index 1 and the
        // entry before it are both null, so one goes and [null, B, null] remains.
        m_arrBars.RemoveAt(index);
        // An emptied row leaves two row ends in a row: drop one.
        if (index < m_arrBars.GetSize() && !m_arrBars[index] && !m_arrBars[index - 1]) m_arrBars.RemoveAt(index);
    }
    // A bar already claimed by another dock bar keeps that link.
    if (bar->m_pDockBar == this) bar->m_pDockBar = nullptr;
    return TRUE;
}

int CDockBar::FindPlaceholder(UINT id) const {
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
        if (IsPlaceholder(m_arrBars[i]) && UINT(UINT_PTR(m_arrBars[i])) == id) return int(i);
    return -1;
}

void CDockBar::RemovePlaceholder(UINT id) {
    int index = FindPlaceholder(id);
    if (index < 0) return;
    m_arrBars.RemoveAt(index);
    if (index < m_arrBars.GetSize() && !m_arrBars[index] && !m_arrBars[index - 1]) m_arrBars.RemoveAt(index);
}

void CDockBar::RemoveAllBars() {
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
        if (auto* bar = static_cast<CControlBar*>(m_arrBars[i]); bar && !IsPlaceholder(bar) && bar->m_pDockBar == this)
            bar->m_pDockBar = nullptr;
    m_arrBars.RemoveAll();
    // The leading row end has to come back at once, since the other methods count on entry 0.
    m_arrBars.Add(nullptr);
}

void CDockBar::InsertBarAt(CControlBar* bar, int index) {
    if (bar->m_pDockBar && bar->m_pDockBar != this) bar->m_pDockBar->RemoveControlBar(bar);
    else if (bar->m_pDockBar == this) RemoveControlBar(bar);
    // Index 0 belongs to the leading row end, and the removal above may have shortened the list,
    // so the index is held between 1 and the current size.
    index = std::max(1, std::min(index, int(m_arrBars.GetSize())));
    m_arrBars.InsertAt(index, bar);
    // Appending a bar leaves the last row open; this closes it, so [null, A] becomes [null, A,
    // null].
    if (m_arrBars[m_arrBars.GetUpperBound()]) m_arrBars.Add(nullptr);
    bar->m_pDockBar = this;
    if (bar->GetParent() != this) bar->SetParent(this);
    DWORD align = m_dwStyle & CBRS_ALIGN_ANY;
    // The bar takes this dock bar's side in place of its old one. The floating bit also switches
    // its gripper off, through hasGripper.
    bar->SetBarStyle((bar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING)) | align | (m_bFloating ? CBRS_FLOATING : 0));
    // Floating leaves the ID alone, so the bar still remembers the side it was last docked on.
    if (!m_bFloating) bar->m_uMRUDockID = UINT(GetDlgCtrlID());
}

void CDockBar::DockControlBar(CControlBar* bar, LPCRECT rect) {
    // Done before any index is worked out, so the bar cannot be measured against itself or shift
    // the entries afterwards.
    if (bar->m_pDockBar) bar->m_pDockBar->RemoveControlBar(bar);
    if (int place = FindPlaceholder(UINT(bar->GetDlgCtrlID())); !rect && place >= 0) {
        // Back to where it floated out from.
        m_arrBars.RemoveAt(place);
        // Only the placeholder was taken out, not a neighbouring row end. If it stood alone,
        // [null, id, null] became [null, null], and inserting at 1 restores the row as [null, bar,
        // null].
        InsertBarAt(bar, place);
        return;
    }
    // The position -1 set here lies before any cursor, so LayoutRows puts the bar directly behind
    // its predecessor.
    if (!rect) {
        // A new last row.
        bar->m_ptDockPos = CPoint(-1, -1);
        if (m_arrBars[m_arrBars.GetUpperBound()]) m_arrBars.Add(nullptr);
        InsertBarAt(bar, int(m_arrBars.GetSize()));
        return;
    }
    CRect target(rect);
    ScreenToClient(&target);
    bar->m_ptDockPos = target.TopLeft();
    bar->m_rectMRUDockPos = CRect(rect);
    BOOL horz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    int wanted = horz ? target.top : target.left;
    int along = horz ? target.left : target.top;
    // The row whose band holds the wanted coordinate; within it, the place
    // by position along the row.
    int rowStart = 1;
    for (int i = 1; i < int(m_arrBars.GetSize()); ++i) {
        if (IsPlaceholder(m_arrBars[i])) continue;
        auto* other = static_cast<CControlBar*>(m_arrBars[i]);
        if (!other) {
            rowStart = i + 1;
            continue;
        }
        // A hidden bar is not placed by LayoutRows, so its rectangle may be out of date.
        if (!other->IsVisible()) continue;
        CRect r;
        other->GetWindowRect(&r);
        ScreenToClient(&r);
        int low = horz ? r.top : r.left;
        int high = horz ? r.bottom : r.right;
        // Adding a null at rowStart and then the bar before it makes a new row: [null, A, null]
        // becomes [null, null, A, null] and then [null, bar, null, A, null].
        if (wanted < low && i == rowStart) {
            // Before this row: a row of its own.
            m_arrBars.InsertAt(rowStart, static_cast<void*>(nullptr));
            InsertBarAt(bar, rowStart);
            return;
        }
        if (wanted >= low && wanted < high) {
            int place = i;
            // Steps past each bar that starts at or before the wanted position. With bars at 0 and
            // 120 and along at 80, it stops at the second and the new bar goes between them.
            // Reaching the row end puts it last in the row.
            while (place < int(m_arrBars.GetSize()) && m_arrBars[place]) {
                if (IsPlaceholder(m_arrBars[place])) {
                    ++place;
                    continue;
                }
                auto* next = static_cast<CControlBar*>(m_arrBars[place]);
                CRect nr;
                next->GetWindowRect(&nr);
                ScreenToClient(&nr);
                if ((horz ? nr.left : nr.top) > along) break;
                ++place;
            }
            if (place == i && i > rowStart) place = i;
            InsertBarAt(bar, place);
            return;
        }
    }
    if (m_arrBars[m_arrBars.GetUpperBound()]) m_arrBars.Add(nullptr);
    InsertBarAt(bar, int(m_arrBars.GetSize()));
}

// Serves both measuring and placing: the sums are the same, but windows move only with commit. The
// result is the longest row by the total thickness of the rows, swapped for a vertical bar.
CSize CDockBar::LayoutRows(CSize size, BOOL commit) {
    BOOL horz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    int length = horz ? size.cx : size.cy;
    int rowPos = 0;
    int extentAlong = 0;
    int rowThickness = 0;
    int cursor = 0;
    for (INT_PTR i = 1; i < m_arrBars.GetSize(); ++i) {
        if (IsPlaceholder(m_arrBars[i])) continue;
        auto* bar = static_cast<CControlBar*>(m_arrBars[i]);
        if (!bar) {
            rowPos += rowThickness;
            rowThickness = 0;
            cursor = 0;
            continue;
        }
        // Tests the bar's own bit rather than IsVisible, so a floating bar is still measured while
        // its mini frame is hidden.
        if (!(bar->GetStyle() & WS_VISIBLE)) continue;
        CSize s = bar->CalcSizeInDockBar(horz, m_bFloating, commit);
        int along = horz ? s.cx : s.cy;
        int across = horz ? s.cy : s.cx;
        int wanted = m_bFloating ? 0 : horz ? bar->m_ptDockPos.x : bar->m_ptDockPos.y;
        // A bar never starts before the end of the one ahead of it. With length 400, a bar 150
        // long, cursor 100 and wanted 300, it would end at 450, so it moves back to 250; with
        // cursor 280 it stays at 280 and runs over the end.
        int pos = std::max(cursor, wanted);
        // Keep the bar inside the strip while there is room before it.
        if (!m_bFloating && length > 0 && pos + along > length) pos = std::max(cursor, length - along);
        if (commit) {
            CRect r = horz ? CRect(pos, rowPos, pos + along, rowPos + across)
                           : CRect(rowPos, pos, rowPos + across, pos + along);
            ::SetWindowPos(bar->m_hWnd, nullptr, r.left, r.top, r.Width(), r.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
        }
        cursor = pos + along;
        extentAlong = std::max(extentAlong, cursor);
        rowThickness = std::max(rowThickness, across);
    }
    rowPos += rowThickness;
    return horz ? CSize(extentAlong, rowPos) : CSize(rowPos, extentAlong);
}

CSize CDockBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
    CSize used = LayoutRows(m_sizeAvailable, FALSE);
    if (stretch) {
        if (horz) used.cx = 32767;
        else used.cy = 32767;
    }
    // With no visible bars the stretch length is dropped too, so the empty dock bar takes no strip
    // from the frame.
    if ((horz ? used.cy : used.cx) == 0) return CSize(0, 0);
    return used;
}

void CDockBar::GetBarInfo(CControlBarInfo* info) {
    // The base fills the common fields first; the dock bar's own values then replace some of them.
    CControlBar::GetBarInfo(info);
    info->m_bFloating = m_bFloating;
    info->m_bDocking = FALSE;
    if (m_bFloating) {
        CRect r;
        GetParent()->GetWindowRect(&r);
        info->m_pointPos = r.TopLeft();
        info->m_bVisible = (GetParent()->GetStyle() & WS_VISIBLE) != 0;
    } else {
        info->m_pointPos = CPoint(-1, -1);
    }
    info->m_arrBarID.RemoveAll();
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i) {
        void* entry = m_arrBars[i];
        // Row ends are saved as 0 and placeholders carry an extra flag bit, so the three kinds of
        // entry stay distinct once pointers have become IDs.
        UINT id = !entry ? 0
                  : IsPlaceholder(entry) ? UINT(UINT_PTR(entry)) | AFX_BAR_PLACEHOLDER
                                         : UINT(static_cast<CControlBar*>(entry)->GetDlgCtrlID());
        info->m_arrBarID.Add(reinterpret_cast<void*>(UINT_PTR(id)));
    }
}

// ---- floating frames ----------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_MESSAGE(WM_NCLBUTTONDOWN, &CMiniDockFrameWnd::OnNcLButtonDownMessage)
    ON_WM_NCLBUTTONDBLCLK()
    ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

BOOL CMiniDockFrameWnd::Create(CFrameWnd* dockSite, DWORD barStyle) {
    m_pDockSite = dockSite;
    LPCSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
    // 40 by 40 is only a starting size; RecalcLayout fits the frame to its bars.
    if (!CreateEx(kExStyle, cls, nullptr, kStyle, 0, 0, 40, 40, dockSite ? dockSite->m_hWnd : nullptr, nullptr))
        return FALSE;
    if (!m_wndDockBar.Create(this, WS_CHILD | WS_VISIBLE | (barStyle & CBRS_ALIGN_ANY), AFX_IDW_DOCKBAR_FLOAT))
        return FALSE;
    // The floating dock bar belongs to the frame the bar docks in.
    if (m_wndDockBar.m_pDockSite != dockSite) {
        if (m_wndDockBar.m_pDockSite) m_wndDockBar.m_pDockSite->RemoveControlBar(&m_wndDockBar);
        m_wndDockBar.m_pDockSite = dockSite;
        if (dockSite) dockSite->AddControlBar(&m_wndDockBar);
    }
    return TRUE;
}

void CMiniDockFrameWnd::RecalcLayout() {
    CSize inside = m_wndDockBar.LayoutRows(CSize(0, 0), TRUE);
    // At least 1 by 1 inside, even with no visible bar; AdjustWindowRectEx then adds the caption
    // and borders.
    CRect frame(0, 0, std::max<LONG>(inside.cx, 1), std::max<LONG>(inside.cy, 1));
    ::AdjustWindowRectEx(&frame, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, 0, 0, frame.Width(), frame.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_wndDockBar.MoveWindow(0, 0, inside.cx, inside.cy);
}

void CMiniDockFrameWnd::OnSize(UINT, int cx, int cy) {
    // WM_SIZE can arrive while the frame is being created, before the dock bar has a window.
    if (m_wndDockBar.m_hWnd) m_wndDockBar.MoveWindow(0, 0, cx, cy);
}

CControlBar* CMiniDockFrameWnd::GetFirstBar() const {
    for (INT_PTR i = 0; i < m_wndDockBar.m_arrBars.GetSize(); ++i)
        if (void* entry = m_wndDockBar.m_arrBars[i]; entry && !CDockBar::IsPlaceholder(entry))
            return static_cast<CControlBar*>(entry);
    return nullptr;
}

LRESULT CMiniDockFrameWnd::OnNcLButtonDownMessage(WPARAM hitTest, LPARAM point) {
    CControlBar* bar = GetFirstBar();
    if (hitTest != HTCAPTION || !bar || !bar->m_pDockContext) return Default();
    // The drag may dock the bar and so destroy this frame.
    bar->m_pDockContext->StartDrag(CPoint(point));
    // Returning without Default keeps the system from starting its own move loop, and no member is
    // touched because the frame may be gone.
    return 0;
}

void CMiniDockFrameWnd::OnNcLButtonDblClk(UINT hitTest, CPoint point) {
    CControlBar* bar = GetFirstBar();
    if (hitTest != HTCAPTION || !bar || !bar->m_pDockContext) {
        CWnd::OnNcLButtonDblClk(hitTest, point);
        return;
    }
    bar->m_pDockContext->ToggleDocking();
}

void CMiniDockFrameWnd::OnClose() {
    // Closing a floating bar hides it; the frame stays for a later show.
    for (INT_PTR i = 0; i < m_wndDockBar.m_arrBars.GetSize(); ++i)
        if (auto* bar = static_cast<CControlBar*>(m_wndDockBar.m_arrBars[i]); bar && m_pDockSite)
            m_pDockSite->ShowControlBar(bar, FALSE, FALSE);
}

// The frame must therefore be made with new, and no pointer to it may be used once its window is
// destroyed.
void CMiniDockFrameWnd::PostNcDestroy() { delete this; }
