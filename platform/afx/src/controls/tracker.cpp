// Rectangle tracker.
#include "afx/tracker.h"

namespace {

BOOL sizeHandles(UINT style) { return (style & (CRectTracker::resizeInside | CRectTracker::resizeOutside)) != 0; }

}  // namespace

// Returns the square of one handle on the normalized rectangle. With a right edge at 200 and size
// 8 the right handle covers 192 to 200 inside, or 200 to 208 with resizeOutside. Edge handles are
// centred: left 100 and right 200 give 146 to 154.
CRect CRectTracker::HandleRect(int handle) const {
    CRect r = m_rect;
    r.NormalizeRect();
    int size = m_nHandleSize;
    int out = (m_nStyle & resizeOutside) ? size : 0;
    int x = 0, y = 0;
    switch (handle) {
        case hitTopLeft: x = r.left - out; y = r.top - out; break;
        case hitTopRight: x = r.right - size + out; y = r.top - out; break;
        case hitBottomRight: x = r.right - size + out; y = r.bottom - size + out; break;
        case hitBottomLeft: x = r.left - out; y = r.bottom - size + out; break;
        case hitTop: x = (r.left + r.right - size) / 2; y = r.top - out; break;
        case hitRight: x = r.right - size + out; y = (r.top + r.bottom - size) / 2; break;
        case hitBottom: x = (r.left + r.right - size) / 2; y = r.bottom - size + out; break;
        case hitLeft: x = r.left - out; y = (r.top + r.bottom - size) / 2; break;
        default: break;
    }
    return CRect(x, y, x + size, y + size);
}

void CRectTracker::GetTrueRect(LPRECT rect) const {
    CRect r = m_rect;
    r.NormalizeRect();
    // Outer handles and the hatched border both lie one handle size outside, so the area grows
    // once even when both are set.
    int grow = (m_nStyle & (resizeOutside | hatchedBorder)) ? m_nHandleSize : 0;
    r.InflateRect(grow, grow);
    *rect = r;
}

int CRectTracker::HitTest(CPoint point) const {
    // Handles come before the body because inner ones lie within it. Where handles overlap in a
    // small rectangle, the lowest handle value wins.
    if (sizeHandles(m_nStyle))
        for (int h = hitTopLeft; h <= hitLeft; ++h)
            if (HandleRect(h).PtInRect(point)) return h;
    CRect whole;
    GetTrueRect(&whole);
    return whole.PtInRect(point) ? hitMiddle : hitNothing;
}

void CRectTracker::Draw(CDC* dc) const {
    CRect r = m_rect;
    r.NormalizeRect();
    // The saved state brings back mapping, origins and background mode at the end. The drawing
    // itself is in device pixels, as m_rect is.
    int saved = dc->SaveDC();
    dc->SetMapMode(MM_TEXT);
    dc->SetViewportOrg(0, 0);
    dc->SetWindowOrg(0, 0);
    if (m_nStyle & (solidLine | dottedLine)) {
        CPen pen((m_nStyle & dottedLine) ? PS_DOT : PS_SOLID, 0, RGB(0, 0, 0));
        CPen* oldPen = dc->SelectObject(&pen);
        dc->SelectStockObject(NULL_BRUSH);
        // Rectangle() leaves out its right and bottom edge, so 1 is added to draw the line on
        // them.
        dc->Rectangle(r.left, r.top, r.right + 1, r.bottom + 1);
        // The pen is destroyed at the end of this block and must not be selected in the context
        // then.
        dc->SelectObject(oldPen);
    }
    if (m_nStyle & hatchedBorder) {
        // The hatched band around the rectangle, a handle's width.
        CBrush hatch(HS_BDIAGONAL, RGB(0, 0, 0));
        int w = m_nHandleSize;
        // The upper and lower bands include the corners and the side bands do not, so no corner is
        // hatched twice.
        CRect bands[] = {{r.left - w, r.top - w, r.right + w, r.top}, {r.left - w, r.bottom, r.right + w, r.bottom + w},
                         {r.left - w, r.top, r.left, r.bottom}, {r.right, r.top, r.right + w, r.bottom}};
        dc->SetBkMode(TRANSPARENT);
        for (const CRect& band : bands) dc->FillRect(&band, &hatch);
    }
    if (m_nStyle & hatchInside) {
        CBrush hatch(HS_BDIAGONAL, RGB(0, 0, 0));
        dc->SetBkMode(TRANSPARENT);
        dc->FillRect(&r, &hatch);
    }
    if (sizeHandles(m_nStyle))
        for (int h = hitTopLeft; h <= hitLeft; ++h) {
            CRect handle = HandleRect(h);
            dc->FillSolidRect(&handle, RGB(0, 0, 0));
        }
    dc->RestoreDC(saved);
}

void CRectTracker::AdjustRect(int, LPRECT) {}
void CRectTracker::OnChangedRect(const CRect&) {}

BOOL CRectTracker::Track(CWnd* wnd, CPoint point, BOOL allowInvert, CWnd*) {
    int handle = HitTest(point);
    // Only hitNothing is negative, so a press on the body goes on as a move.
    if (handle < 0) return FALSE;
    return TrackHandle(handle, wnd, point, allowInvert);
}

BOOL CRectTracker::TrackRubberBand(CWnd* wnd, CPoint point, BOOL allowInvert) {
    // Starts from an empty rectangle at the pressed point and drags its lower right corner.
    m_rect = CRect(point, point);
    return TrackHandle(hitBottomRight, wnd, point, allowInvert);
}

// Runs its own message loop until the left button is released or the drag is cancelled, and
// returns whether the rectangle changed.
BOOL CRectTracker::TrackHandle(int handle, CWnd* wnd, CPoint point, BOOL allowInvert) {
    const CRect original = m_rect;
    // Without a window (the desktop) the rectangle is in screen coordinates.
    const HWND target = wnd ? wnd->m_hWnd : nullptr;
    if (target) ::SetCapture(target);
    // While it moves the rectangle is shown as an inverted frame.
    HDC dc = ::GetDC(target);
    // DrawFocusRect() inverts pixels, so drawing the same rectangle twice removes it. Each frame
    // drawn below has to be erased with the same coordinates.
    const auto invertFrame = [dc](CRect r) {
        r.NormalizeRect();
        if (dc) ::DrawFocusRect(dc, &r);
    };
    invertFrame(m_rect);
    BOOL result = FALSE;
    MSG msg;
    for (;;) {
        // The quit message was meant for the outer loop, so it is posted again before leaving.
        if (!::GetMessage(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(int(msg.wParam));
            break;
        }
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
            CPoint now(msg.lParam);
            if (msg.hwnd != target) ::MapWindowPoints(msg.hwnd, target, &now, 1);
            // Measured from the start of the drag and applied to the original rectangle, so limits
            // set by AdjustRect() do not add up from one move to the next.
            CSize delta = now - point;
            CRect r = original;
            switch (handle) {
                case hitMiddle: r.OffsetRect(delta); break;
                case hitTopLeft: r.left += delta.cx; r.top += delta.cy; break;
                case hitTopRight: r.right += delta.cx; r.top += delta.cy; break;
                case hitBottomRight: r.right += delta.cx; r.bottom += delta.cy; break;
                case hitBottomLeft: r.left += delta.cx; r.bottom += delta.cy; break;
                case hitTop: r.top += delta.cy; break;
                case hitRight: r.right += delta.cx; break;
                case hitBottom: r.bottom += delta.cy; break;
                case hitLeft: r.left += delta.cx; break;
                default: break;
            }
            if (!allowInvert) {
                // Dragging the right edge of 10 to 50 by -60 gives -10, which is set back to 10:
                // the width stops at 0.
                if (r.Width() < 0) r.right = r.left;
                if (r.Height() < 0) r.bottom = r.top;
            }
            // An override can correct the rectangle here, before it is compared, shown and stored.
            AdjustRect(handle, &r);
            if (!(r == m_rect)) {
                CRect old = m_rect;
                invertFrame(old);
                m_rect = r;
                invertFrame(m_rect);
                // Called with the previous rectangle when m_rect already holds the new one.
                OnChangedRect(old);
            }
            if (msg.message == WM_LBUTTONUP) {
                // The release was handled as a last move above, so m_rect is final; dragging back
                // to the start counts as no change.
                result = !(m_rect == original);
                break;
            }
            continue;
        }
        if ((msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) || msg.message == WM_RBUTTONDOWN) {
            // Erases the dragged frame and draws the original one, because the code after the loop
            // erases whatever m_rect holds.
            invertFrame(m_rect);
            m_rect = original;
            invertFrame(m_rect);
            break;
        }
        ::DispatchMessage(&msg);
    }
    invertFrame(m_rect);
    if (dc) ::ReleaseDC(target, dc);
    if (target) ::ReleaseCapture();
    return result;
}
