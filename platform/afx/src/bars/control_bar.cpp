// The control-bar base: creation in a dock site, taking a strip of the
// frame's client area, the non-client borders and gripper, the mouse
// gestures that move the bar, idle updates and commands passed on.
#include "afx/bars.h"
#include "afx/gdi.h"

// Gives bars their shared window behaviour, while derived classes answer for their size through
// CalcFixedLayout. A bar joins its frame once its window exists and leaves both dock bar and frame
// when the window is destroyed. The frame's layout pass arrives as WM_SIZEPARENT, and the bar cuts
// its strip from the rectangle passed along. CalcInsideRect decides the room for borders and
// gripper, and the drawing methods have to agree with it. While m_pDockBar is set, that dock bar
// decides whether the bar counts as floating.
IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, &CControlBar::OnSizeParent)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CControlBar::OnIdleUpdateCmdUIMessage)
    ON_MESSAGE(WM_NCCALCSIZE, &CControlBar::OnNcCalcSizeMessage)
    ON_MESSAGE(WM_NCPAINT, &CControlBar::OnNcPaintMessage)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// The gripper: a raised bar between two gaps, across the bar's length.
constexpr int kGripperGap = 2;
constexpr int kGripperWidth = 3;
// 2 + 3 + 2 = 7 pixels, taken from the client area by CalcInsideRect and painted in by
// DrawGripper.
constexpr int kGripperRoom = kGripperGap + kGripperWidth + kGripperGap;

// Both bits are masked but only the gripper bit may remain, so a floating bar has no gripper even
// when its style asks for one.
BOOL hasGripper(DWORD style) { return (style & (CBRS_GRIPPER | CBRS_FLOATING)) == CBRS_GRIPPER; }

}  // namespace

CControlBar::CControlBar() = default;

CControlBar::~CControlBar() {
    // A bar deleted with its window leaves its dock bar and site while it
    // is still a control bar (its own OnDestroy does that).
    if (m_hWnd) {
        // Otherwise PostNcDestroy would delete this object a second time while its destructor is
        // running.
        m_bAutoDelete = FALSE;
        DestroyWindow();
    }
    if (m_pDockSite) m_pDockSite->RemoveControlBar(this);
    m_pDockSite = nullptr;
    // The bar owns its drag context. It goes last because OnDestroy, run by DestroyWindow above,
    // still writes to it.
    delete m_pDockContext;
}

void CControlBar::JoinDockSite(CWnd* parent) {
    m_pDockSite = DYNAMIC_DOWNCAST(CFrameWnd, parent);
    if (!m_pDockSite && parent) m_pDockSite = parent->GetParentFrame();
    if (m_pDockSite) m_pDockSite->AddControlBar(this);
}

BOOL CControlBar::CreateBar(LPCSTR className, DWORD windowStyle, DWORD barStyle, CWnd* parent, UINT id) {
    // Set before the window is created, since WM_NCCALCSIZE arrives during creation and reads the
    // style through CalcInsideRect.
    m_dwStyle = barStyle & CBRS_ALL;
    if (!CWnd::CreateEx(0, className, nullptr, windowStyle | WS_CHILD, CRect(0, 0, 0, 0), parent, id)) return FALSE;
    JoinDockSite(parent);
    return TRUE;
}

void CControlBar::OnDestroy() {
    if (m_pDockContext) m_pDockContext->m_bDragging = FALSE;  // a drag of this window ends with it
    // The dock bar clears m_pDockBar as it lets go of the bar. Clearing m_pDockSite further down
    // keeps the destructor from removing the bar again.
    if (m_pDockBar) m_pDockBar->RemoveControlBar(this);
    if (m_pDockSite) m_pDockSite->RemoveControlBar(this);
    m_pDockSite = nullptr;
    Default();
}

void CControlBar::PostNcDestroy() {
    if (m_bAutoDelete) delete this;
}

// 32767 means as long as possible, and OnSizeParent cuts it to the room there is. The base has no
// thickness, so a stretched row is 32767 by 0.
CSize CControlBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
    return CSize(stretch && horz ? 32767 : 0, stretch && !horz ? 32767 : 0);
}

CSize CControlBar::CalcDynamicLayout(int, DWORD mode) {
    return CalcFixedLayout((mode & LM_STRETCH) != 0, (mode & LM_HORZ) != 0);
}

// Works in place without clamping, so a zero rectangle comes out with a negative size. With zero
// border widths, a top line and a gripper, a horizontal bar turns (0,0,0,0) into (7,1,0,0), size
// -7 by -1; CDialogBar::CalcFixedLayout subtracts that to add the room.
void CControlBar::CalcInsideRect(CRect& rect, BOOL horz) const {
    rect.left += m_cxLeftBorder + ((m_dwStyle & CBRS_BORDER_LEFT) ? 1 : 0);
    rect.top += m_cyTopBorder + ((m_dwStyle & CBRS_BORDER_TOP) ? 1 : 0);
    rect.right -= m_cxRightBorder + ((m_dwStyle & CBRS_BORDER_RIGHT) ? 1 : 0);
    rect.bottom -= m_cyBottomBorder + ((m_dwStyle & CBRS_BORDER_BOTTOM) ? 1 : 0);
    // The gripper leads: on the left of a row, on top of a column.
    if (hasGripper(m_dwStyle)) {
        if (horz)
            rect.left += kGripperRoom;
        else
            rect.top += kGripperRoom;
    }
}

CSize CControlBar::CalcSizeInDockBar(BOOL horz, BOOL floating, BOOL commit) {
    if (!(m_dwStyle & CBRS_SIZE_DYNAMIC)) return CalcFixedLayout(FALSE, horz);
    DWORD mode = floating ? (horz ? LM_HORZ | LM_MRUWIDTH : LM_MRUWIDTH) : (horz ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK);
    return CalcDynamicLayout(-1, mode | (commit ? LM_COMMIT : 0));
}

void CControlBar::OnBarStyleChange(DWORD, DWORD) {}

void CControlBar::SetBarStyle(DWORD style) {
    DWORD old = m_dwStyle;
    m_dwStyle = style & CBRS_ALL;
    if (old == m_dwStyle) return;
    OnBarStyleChange(old, m_dwStyle);
    // Borders and gripper follow the style.
    if (m_hWnd)
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CControlBar::SetBorders(int left, int top, int right, int bottom) {
    m_cxLeftBorder = left;
    m_cyTopBorder = top;
    m_cxRightBorder = right;
    m_cyBottomBorder = bottom;
}

// A later call changes the allowed sides but keeps the existing context, even when the new style
// is 0.
void CControlBar::EnableDocking(DWORD dockStyle) {
    m_dwDockStyle = dockStyle & CBRS_ALIGN_ANY;
    if (!m_pDockContext) m_pDockContext = new CDockContext(this);
}

BOOL CControlBar::IsFloating() const { return m_pDockBar && m_pDockBar->m_bFloating; }

BOOL CControlBar::IsVisible() const {
    if (!m_hWnd || !(GetStyle() & WS_VISIBLE)) return FALSE;
    // A floating bar can keep its own WS_VISIBLE bit while its mini frame is hidden, so the
    // frame's bit counts too.
    if (IsFloating()) return m_pDockBar->GetParent() && (m_pDockBar->GetParent()->GetStyle() & WS_VISIBLE);
    return TRUE;
}

CFrameWnd* CControlBar::GetDockingFrame() const {
    if (IsFloating()) return DYNAMIC_DOWNCAST(CFrameWnd, m_pDockBar->GetParent());
    return m_pDockSite;
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    if (!(GetStyle() & WS_VISIBLE)) return 0;
    DWORD align = m_dwStyle & CBRS_ALIGN_ANY;
    if (!align) return 0;
    BOOL horz = (align & CBRS_ORIENT_HORZ) != 0;
    CRect room(layout->rect);
    // Stored before the size is asked for, because CDockBar::CalcFixedLayout lays out its rows
    // within m_sizeAvailable.
    m_sizeAvailable = room.Size();
    CSize size = CalcFixedLayout(layout->bStretch, horz);
    size.cx = std::min<LONG>(size.cx, room.Width());
    size.cy = std::min<LONG>(size.cy, room.Height());
    CRect r = room;
    // The shared rectangle shrinks by the strip taken, so the next bar gets what is left. With
    // room (0,0,800,600) and a stretched top bar 30 high, the width 32767 has been cut to 800, the
    // bar gets (0,0,800,30) and layout->rect.top becomes 30.
    if (align & CBRS_ALIGN_TOP) {
        r.bottom = r.top + size.cy;
        layout->rect.top += size.cy;
    } else if (align & CBRS_ALIGN_BOTTOM) {
        r.top = r.bottom - size.cy;
        layout->rect.bottom -= size.cy;
    } else if (align & CBRS_ALIGN_LEFT) {
        r.right = r.left + size.cx;
        layout->rect.left += size.cx;
    } else {
        r.left = r.right - size.cx;
        layout->rect.right -= size.cx;
    }
    if (horz && !layout->bStretch) r.right = r.left + size.cx;
    if (!horz && !layout->bStretch) r.bottom = r.top + size.cy;
    // DeferWindowPos may return a different handle, which has to be stored for the next bar.
    // Without a handle the bar moves at once.
    if (layout->hDWP)
        layout->hDWP = ::DeferWindowPos(layout->hDWP, m_hWnd, nullptr, r.left, r.top, r.Width(), r.Height(),
                                        SWP_NOZORDER | SWP_NOACTIVATE);
    else
        ::SetWindowPos(m_hWnd, nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    // The final strip is known only here, so a dock bar just measures in CalcFixedLayout and
    // places its bars now.
    if (IsDockBar()) static_cast<CDockBar*>(this)->LayoutRows(r.Size(), TRUE);
    return 0;
}

CFrameWnd* CControlBar::GetCommandTarget() const {
    if (auto* owner = DYNAMIC_DOWNCAST(CFrameWnd, GetOwner())) return owner;
    return m_pDockSite ? m_pDockSite : GetParentFrame();
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_DELETEITEM:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM: {
            // The items of a docked or floating bar serve the frame.
            LRESULT result = 0;
            // The bar's own message map has the first chance; what it leaves goes to the frame,
            // whose result is returned to the sender.
            if (OnWndMsg(message, wParam, lParam, &result)) return result;
            if (CFrameWnd* target = GetCommandTarget()) return target->SendMessage(message, wParam, lParam);
            return DefWindowProc(message, wParam, lParam);
        }
        default: return CWnd::WindowProc(message, wParam, lParam);
    }
}

LRESULT CControlBar::OnIdleUpdateCmdUIMessage(WPARAM wParam, LPARAM) {
    if (!(GetStyle() & WS_VISIBLE)) return 0;
    if (CFrameWnd* target = GetCommandTarget()) OnUpdateCmdUI(target, BOOL(wParam));
    return 0;
}

// ---- non-client area ------------------------------------------------------------

LRESULT CControlBar::OnNcCalcSizeMessage(WPARAM wParam, LPARAM lParam) {
    RECT* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
    CRect inside(*r);
    CalcInsideRect(inside, IsHorz());
    // A bar is created 0 by 0, where a gripper alone would put left at 7 and right at 0. This
    // gives an empty client area instead of an inverted one.
    inside.right = std::max(inside.left, inside.right);
    inside.bottom = std::max(inside.top, inside.bottom);
    *r = inside;
    return 0;
}

LRESULT CControlBar::OnNcPaintMessage(WPARAM, LPARAM) {
    CWindowDC dc(this);
    CRect rect;
    GetWindowRect(&rect);
    rect.OffsetRect(-rect.left, -rect.top);
    dc.FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
    // DrawBorders shrinks rect by the lines it paints and DrawGripper measures from what remains,
    // so the order matters.
    DrawBorders(&dc, rect);
    DrawGripper(&dc, rect);
    return 0;
}

// Left and top paint at the edge and then step in; right and bottom step first, since those edges
// lie one past the last pixel. Each call changes an edge its other arguments do not read, so their
// evaluation order does not matter.
void CControlBar::DrawBorders(CDC* dc, CRect& rect) {
    COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    if (m_dwStyle & CBRS_BORDER_LEFT) dc->FillSolidRect(rect.left++, rect.top, 1, rect.Height(), shadow);
    if (m_dwStyle & CBRS_BORDER_TOP) dc->FillSolidRect(rect.left, rect.top++, rect.Width(), 1, shadow);
    if (m_dwStyle & CBRS_BORDER_RIGHT) dc->FillSolidRect(--rect.right, rect.top, 1, rect.Height(), shadow);
    if (m_dwStyle & CBRS_BORDER_BOTTOM) dc->FillSolidRect(rect.left, --rect.bottom, rect.Width(), 1, shadow);
}

void CControlBar::DrawGripper(CDC* dc, const CRect& rect) {
    if (!hasGripper(m_dwStyle)) return;
    COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), shadow = ::GetSysColor(COLOR_BTNSHADOW);
    if (IsHorz())
        dc->Draw3dRect(rect.left + kGripperGap, rect.top + m_cyTopBorder, kGripperWidth,
                       rect.Height() - m_cyTopBorder - m_cyBottomBorder, light, shadow);
    else
        dc->Draw3dRect(rect.left + m_cxLeftBorder, rect.top + kGripperGap,
                       rect.Width() - m_cxLeftBorder - m_cxRightBorder, kGripperWidth, light, shadow);
}

// ---- moving with the mouse --------------------------------------------------------

BOOL CControlBar::IsDragPoint(CPoint point) const {
    // A drag starts only on bare bar surface: -1 means no tool lies under the point, so clicks on
    // items keep their normal handling.
    return m_pDockContext && m_pDockBar && OnToolHitTest(point, nullptr) == -1;
}

void CControlBar::OnLButtonDown(UINT, CPoint point) {
    if (!IsDragPoint(point)) {
        Default();
        return;
    }
    ClientToScreen(&point);
    m_pDockContext->StartDrag(point);
}

void CControlBar::OnLButtonDblClk(UINT, CPoint point) {
    if (!IsDragPoint(point)) {
        Default();
        return;
    }
    m_pDockContext->ToggleDocking();
}

void CControlBar::UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler) {
    CCmdUI state;
    for (HWND child = ::GetTopWindow(m_hWnd); child; child = ::GetNextWindow(child, GW_HWNDNEXT)) {
        state.m_pOther = CWnd::FromHandle(child);
        state.m_nID = UINT(::GetDlgCtrlID(child));
        // Windows without an ID and labels with the static ID 0xFFFF cannot stand for a command.
        if (state.m_nID == 0 || state.m_nID == 0xFFFF) continue;
        state.DoUpdate(target, disableIfNoHandler);
    }
}

void CControlBar::GetBarInfo(CControlBarInfo* info) {
    info->m_pBar = this;
    info->m_nBarID = UINT(GetDlgCtrlID());
    info->m_bVisible = IsVisible();
    info->m_bFloating = IsFloating();
    info->m_bHorz = IsHorz();
    info->m_bDockBar = IsDockBar();
    info->m_nMRUWidth = m_nMRUWidth;
    info->m_bDocking = m_dwDockStyle != 0;
    info->m_uMRUDockID = m_uMRUDockID;
    info->m_rectMRUDockPos = m_rectMRUDockPos;
    info->m_dwMRUFloatStyle = m_dwMRUFloatStyle;
    info->m_ptMRUFloatPos = m_ptMRUFloatPos;
    CRect r;
    // The position has a different origin in each state: screen coordinates of the mini frame when
    // floating, client coordinates of the dock bar when docked, and (-1, -1) with no dock bar.
    if (IsFloating()) {
        m_pDockBar->GetParent()->GetWindowRect(&r);
        info->m_pointPos = r.TopLeft();
    } else if (m_pDockBar) {
        GetWindowRect(&r);
        m_pDockBar->ScreenToClient(&r);
        info->m_pointPos = r.TopLeft();
    } else {
        info->m_pointPos = CPoint(-1, -1);
    }
}

void CControlBar::SetBarInfo(CControlBarInfo* info, CFrameWnd*) {
    m_nMRUWidth = info->m_nMRUWidth;
    m_uMRUDockID = info->m_uMRUDockID;
    m_rectMRUDockPos = info->m_rectMRUDockPos;
    m_dwMRUFloatStyle = info->m_dwMRUFloatStyle;
    m_ptMRUFloatPos = info->m_ptMRUFloatPos;
    // Nothing moves here. CDockBar::LayoutRows reads this point later as the wanted place along
    // the row.
    m_ptDockPos = info->m_pointPos;
}

void CControlBar::SetInitialBarInfo(CControlBarInfo* info, CFrameWnd* frame) { SetBarInfo(info, frame); }
