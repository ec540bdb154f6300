// Moving a bar with the mouse: the drag loop, the outline that follows the
// pointer, and the choice between docking on a side and floating.
#include <array>
#include <cstdlib>
#include <memory>

#include "afx/bars.h"
#include "bars/dock_sides.h"

using orv_afx::dockBarOf;
using orv_afx::kDockSides;

namespace {

// Outline thickness: thin over a side, thick for a floating frame.
constexpr int kDockOutline = 1;
constexpr int kFrameOutline = 3;

BOOL isHorzSide(const CDockBar* dock) { return (dock->GetBarStyle() & CBRS_ORIENT_HORZ) != 0; }

// Moves `r` so that `point` lies in it, keeping it where it is if it does.
void keepUnder(CRect& r, CPoint point) {
    // A pointer outside centres the rect on it, each axis on its own: with left 100, right 300 and
    // x 350 the shift is 350 - 200 = 150, giving 250 to 450. Points on the right or bottom edge
    // count as outside.
    if (point.x < r.left || point.x >= r.right) r.OffsetRect(point.x - (r.left + r.right) / 2, 0);
    if (point.y < r.top || point.y >= r.bottom) r.OffsetRect(0, point.y - (r.top + r.bottom) / 2);
}

// The outline as four thin windows on top of everything: what is under it
// stays visible on any display.
class DragOutline {
public:
    explicit DragOutline(CWnd* owner) {
        LPCSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_3DDKSHADOW));
        for (auto& edge : m_edges) {
            edge = std::make_unique<CWnd>();
            edge->CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, cls, nullptr, WS_POPUP, 0, 0, 0, 0, owner->m_hWnd,
                           nullptr);
        }
    }
    void Show(const CRect& r, int thickness) {
        // Half the shorter side plus one caps the thickness, so a 3 pixel outline around a rect 2
        // high uses 2.
        int t = std::min<int>(thickness, std::min(r.Width(), r.Height()) / 2 + 1);
        const CRect pieces[] = {{r.left, r.top, r.right, r.top + t},
                                {r.left, r.bottom - t, r.right, r.bottom},
                                {r.left, r.top + t, r.left + t, r.bottom - t},
                                {r.right - t, r.top + t, r.right, r.bottom - t}};
        for (size_t i = 0; i < m_edges.size(); ++i)
            ::SetWindowPos(m_edges[i]->m_hWnd, HWND_TOPMOST, pieces[i].left, pieces[i].top, pieces[i].Width(),
                           pieces[i].Height(), SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }

private:
    std::array<std::unique_ptr<CWnd>, 4> m_edges;
};

}  // namespace

CDockContext::CDockContext(CControlBar* bar) : m_pBar(bar), m_pDockSite(bar->m_pDockSite) {}

// Runs the whole drag before returning: a message loop of its own follows the mouse, Move works
// out the target, and EndDrag carries it out only after a release once the drag threshold was
// passed. `point` is in screen coordinates, like the window rects it is compared with.
void CDockContext::StartDrag(CPoint point) {
    m_pDockSite = m_pBar->m_pDockSite;
    // Messages dispatched by the loop below could ask for a second drag; m_bDragging turns that
    // away.
    if (m_bDragging || !m_pDockSite || !m_pBar->m_pDockBar) return;
    // The outlines start where the bar is (floating: where its frame is),
    // each with the pointer inside.
    CRect bar;
    m_pBar->GetWindowRect(&bar);
    m_rectDragHorz = CRect(bar.TopLeft(), m_pBar->CalcSizeInDockBar(TRUE, FALSE));
    m_rectDragVert = CRect(bar.TopLeft(), m_pBar->CalcSizeInDockBar(FALSE, FALSE));
    if (m_pBar->IsFloating()) {
        m_pBar->m_pDockBar->GetParent()->GetWindowRect(&m_rectFrameDragHorz);
    } else {
        m_rectFrameDragHorz = CRect(bar.TopLeft(), m_pBar->CalcSizeInDockBar(TRUE, TRUE));
        ::AdjustWindowRectEx(&m_rectFrameDragHorz, CMiniDockFrameWnd::kStyle, FALSE, CMiniDockFrameWnd::kExStyle);
    }
    // The rects differ in shape, so the grab point can miss some of them: for a bar from 100 to
    // 400 held at 350, a vertical rect from 100 to 130 moves by 350 - 115 = 235, to 335 and 365.
    for (CRect* r : {&m_rectDragHorz, &m_rectDragVert, &m_rectFrameDragHorz}) keepUnder(*r, point);
    m_ptLast = point;
    m_bForceFrame = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    m_bDragging = TRUE;

    // A local copy of the handle, because the loop test and the check after the loop must work
    // even when the bar and this object are gone.
    HWND capture = m_pBar->m_hWnd;
    ::SetCapture(capture);
    DragOutline outline(m_pDockSite);
    // m_ptLast equals `point` here, so nothing moves; the call just picks the target and rect for
    // the first outline.
    Move(point);
    outline.Show(m_rectLast, m_pDropDockBar ? kDockOutline : kFrameOutline);
    const CSize slop(::GetSystemMetrics(SM_CXDRAG), ::GetSystemMetrics(SM_CYDRAG));
    BOOL moved = FALSE;
    BOOL dropped = FALSE;
    MSG msg;
    // Losing the capture to another window ends the drag without a drop.
    while (::GetCapture() == capture) {
        // WM_QUIT is posted again so that the message loop outside this one ends too.
        if (!::GetMessage(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(int(msg.wParam));
            break;
        }
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
            // Mouse positions arrive in client coordinates of the receiving window and are needed
            // in screen coordinates.
            CPoint now(msg.lParam);
            ::MapWindowPoints(msg.hwnd, nullptr, &now, 1);
            m_bForceFrame = (msg.wParam & MK_CONTROL) != 0;
            if (std::abs(now.x - point.x) > slop.cx || std::abs(now.y - point.y) > slop.cy) moved = TRUE;
            // Runs before the button test, so a drop uses the point of release.
            Move(now);
            outline.Show(m_rectLast, m_pDropDockBar ? kDockOutline : kFrameOutline);
            if (msg.message == WM_LBUTTONUP) {
                dropped = moved;
                break;
            }
        } else if ((msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) && msg.wParam == VK_CONTROL) {
            m_bForceFrame = msg.message == WM_KEYDOWN;
            Move(m_ptLast);
            outline.Show(m_rectLast, m_pDropDockBar ? kDockOutline : kFrameOutline);
        } else if ((msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) || msg.message == WM_RBUTTONDOWN) {
            break;
        } else {
            ::DispatchMessage(&msg);
        }
    }
    // A bar destroyed meanwhile (its frame closed) may have taken this
    // context with it.
    if (!::IsWindow(capture)) return;
    if (::GetCapture() == capture) ::ReleaseCapture();
    m_bDragging = FALSE;
    if (dropped) EndDrag();
}

void CDockContext::Move(CPoint point) {
    CSize by = point - m_ptLast;
    m_ptLast = point;
    for (CRect* r : {&m_rectDragHorz, &m_rectDragVert, &m_rectFrameDragHorz}) r->OffsetRect(by);
    // Must follow the offsets, since DockBarUnder tests the moved rects. Ctrl skips that test, and
    // a null result means floating.
    m_pDropDockBar = m_bForceFrame ? nullptr : DockBarUnder();
    if (!m_pDropDockBar)
        m_rectLast = m_rectFrameDragHorz;
    else
        m_rectLast = isHorzSide(m_pDropDockBar) ? m_rectDragHorz : m_rectDragVert;
}

// The first match in kDockSides order wins, so near a corner the top or bottom side is taken
// before the left or right one.
CDockBar* CDockContext::DockBarUnder() const {
    for (const auto& side : kDockSides) {
        CDockBar* dock = dockBarOf(m_pDockSite, side.id);
        if (!(m_pBar->m_dwDockStyle & side.align) || !dock || !(dock->GetStyle() & WS_VISIBLE)) continue;
        CRect area;
        dock->GetWindowRect(&area);
        // An empty side is a line along the frame's edge.
        if (area.right == area.left) ++area.right;
        if (area.bottom == area.top) ++area.bottom;
        CRect meet;
        // The bar's rect in that side's orientation has to touch the side; where the pointer is
        // does not matter.
        if (meet.IntersectRect(isHorzSide(dock) ? &m_rectDragHorz : &m_rectDragVert, &area)) return dock;
    }
    return nullptr;
}

void CDockContext::EndDrag() {
    if (m_pDropDockBar)
        m_pDockSite->DockControlBar(m_pBar, UINT(m_pDropDockBar->GetDlgCtrlID()), &m_rectLast);
    else
        m_pDockSite->FloatControlBar(m_pBar, m_rectFrameDragHorz.TopLeft(), CBRS_ALIGN_TOP);
}

void CDockContext::ToggleDocking() {
    m_pDockSite = m_pBar->m_pDockSite;
    if (!m_pDockSite || !m_pBar->m_pDockBar) return;
    if (!m_pBar->IsFloating()) {
        CPoint at = m_pBar->m_ptMRUFloatPos;
        // This value stands for a bar with no floating position yet; such a bar floats where it is
        // docked now.
        if (at.x == LONG(0x80000000)) {
            CRect bar;
            m_pBar->GetWindowRect(&bar);
            at = bar.TopLeft();
        }
        m_pDockSite->FloatControlBar(m_pBar, at, m_pBar->m_dwMRUFloatStyle ? m_pBar->m_dwMRUFloatStyle : CBRS_ALIGN_TOP);
        return;
    }
    // The place the bar left on a side, else its last side at its last place.
    const UINT id = UINT(m_pBar->GetDlgCtrlID());
    for (const auto& side : kDockSides)
        if (CDockBar* dock = dockBarOf(m_pDockSite, side.id); dock && dock->FindPlaceholder(id) >= 0) {
            m_pDockSite->DockControlBar(m_pBar, side.id);
            return;
        }
    CRect place = m_pBar->m_rectMRUDockPos;
    // An id of 0 makes DockControlBar choose the side itself, from kept places first and then from
    // the sides the bar allows.
    m_pDockSite->DockControlBar(m_pBar, m_pBar->m_uMRUDockID, place.IsRectEmpty() ? nullptr : &place);
}
