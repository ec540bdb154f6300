// The viewport's scroll bars, kept in step with the engine's scroll point,
// their layout for a client size, and scrolling by the bars.
#include "mvp_internal.h"

#include <afx/frame.h>
#include <kpx/buffers.h>
#include <kpx/display.h>
#include <kpx/views.h>

#include <algorithm>

// Keeps three forms of the scroll position in step: the record's scrollX and scrollY and the
// window's bars in displayed pixels, and the engine's point in image pixels, x in the low word and
// y in the high word. ReadScroll multiplies the engine's point by the zoom; WriteScroll divides
// the bar's position by it and notifies the engine. LayoutScrollBars decides which bars are needed
// and stores the scroll limits. scrollBy does nothing while the limit is zero, so a layout has to
// come before any scrolling by the bars.
BOOL CMvpViewport::ReadScroll(int bar, SCROLLINFO* info, UINT mask) {
    info->cbSize = sizeof(SCROLLINFO);
    info->fMask = mask;
    if (!::GetScrollInfo(m_hWnd, bar, info)) return FALSE;
    // The engine's point replaces the bar's own position: coordinate 25 at zoom 4 gives 100.
    if (mask & SIF_POS) {
        DWORD point = viewGetScroll(EngineView());
        int coordinate = bar == SB_HORZ ? LOWORD(point) : HIWORD(point);
        info->nPos = int(coordinate * Zoom());
    }
    return TRUE;
}

// Writes without SIF_POS change the bar alone. The result is TRUE in all cases, so it does not
// tell whether the bar was set.
BOOL CMvpViewport::WriteScroll(int bar, SCROLLINFO* info, BOOL redraw) {
    info->cbSize = sizeof(SCROLLINFO);
    ::SetScrollInfo(m_hWnd, bar, info, redraw);
    if (!(info->fMask & SIF_POS)) return TRUE;
    int view = EngineView();
    if (view == 0) return TRUE;
    // The position is read back because Windows limits it to the range and page; the engine gets
    // what the bar really holds.
    SCROLLINFO back{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    DWORD point = 0;
    if (::GetScrollInfo(m_hWnd, bar, &back)) {
        double zoom = Zoom() > 0.0 ? Zoom() : 1.0;
        // Rounds to the nearest image pixel: 50 at zoom 4 is 12.5 and becomes 13.
        int coordinate = int(std::max(back.nPos, 0) / zoom + 0.5);
        DWORD current = viewGetScroll(view);
        // The engine takes both axes at once, so the other one is sent back unchanged.
        int x = LOWORD(current), y = HIWORD(current);
        (bar == SB_HORZ ? x : y) = coordinate;
        point = DWORD(x & 0xFFFF) | DWORD(y & 0xFFFF) << 16;
    }
    dspNotifyMVP(7, WPARAM(view), LPARAM(point));
    return TRUE;
}

void CMvpViewport::LayoutScrollBars(UINT, int cx, int cy, BOOL forced) {
    tagMDIIMG* r = m_pRecord;
    // Showing or hiding a bar resizes the client area and sends WM_SIZE, which comes back here
    // through OnSize; the flag stops that inner call.
    if (r == nullptr || !::IsWindow(m_hWnd) || m_layoutRunning) return;
    if (!forced && mvpGetWindowIndex(-1) != m_hWnd) return;
    if (GetProperty(MVP_PROP_FIXEDZOOM) == 0) {
        SCROLLINFO none{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS, 0, 0, 0, 0, 0};
        ::SetScrollInfo(m_hWnd, SB_HORZ, &none, TRUE);
        ::SetScrollInfo(m_hWnd, SB_VERT, &none, TRUE);
        r->reserved42 = r->reserved46 = r->scrollLimitX = r->scrollLimitY = 0;
        viewSetScroll(EngineView(), 0, 0, 0);
        return;
    }
    m_layoutRunning = true;
    LONG w = DisplayedWidth(), h = DisplayedHeight();
    bool needX = false, needY = false;
    if (bmpGetType(r->buffer) != 0 && w != 0 && h != 0 && r->bitmap != nullptr) {
        // A limit above zero means the last layout showed that bar, so cx and cy lack its
        // thickness; it is added back to start from the size without bars.
        if (r->scrollLimitX > 0) cy += GetSystemMetrics(SM_CYHSCROLL);
        if (r->scrollLimitY > 0) cx += GetSystemMetrics(SM_CXVSCROLL);
        // One bar can make the other necessary. With bars 17 thick, an image of 400 x 300 in 410 x
        // 290 needs the vertical bar first; that leaves 393 columns, so the second pass adds the
        // horizontal one.
        for (int pass = 0; pass < 2; ++pass) {
            if (!needX && w > cx) {
                needX = true;
                cy -= GetSystemMetrics(SM_CYHSCROLL);
            }
            if (!needY && h > cy) {
                needY = true;
                cx -= GetSystemMetrics(SM_CXVSCROLL);
            }
        }
    }
    SCROLLINFO beforeX{}, beforeY{};
    ReadScroll(SB_HORZ, &beforeX, SIF_RANGE | SIF_POS);
    ReadScroll(SB_VERT, &beforeY, SIF_RANGE | SIF_POS);
    LONG startX = r->scrollX, startY = r->scrollY;
    if (r->bitmap == nullptr) {
        SCROLLINFO none{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
        ::SetScrollInfo(m_hWnd, SB_HORZ, &none, FALSE);
        ::SetScrollInfo(m_hWnd, SB_VERT, &none, FALSE);
    } else {
        // Both rounds start from the same saved position and write the same values; only the
        // second redraws the bars.
        for (int iteration = 0; iteration < 2; ++iteration) {
            BOOL redraw = iteration == 1;
            auto lay = [&](int bar, bool needed, LONG size, int page, LONG start, LONG* position) {
                SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, needed ? int(size) : 0,
                                UINT(page), 0, 0};
                // The farthest position still fills the page: size 800 with page 300 stops at 500.
                // A bar that is not needed gets the range 0 to 0, which hides it.
                int pos = needed ? std::min<LONG>(start, size - page) : 0;
                info.nPos = std::clamp(pos, 0, info.nMax);
                *position = info.nPos;
                WriteScroll(bar, &info, redraw);
            };
            lay(SB_HORZ, needX, w, cx, startX, &r->scrollX);
            lay(SB_VERT, needY, h, cy, startY, &r->scrollY);
        }
        SCROLLINFO afterX{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
        SCROLLINFO afterY = afterX;
        ::GetScrollInfo(m_hWnd, SB_HORZ, &afterX);
        ::GetScrollInfo(m_hWnd, SB_VERT, &afterY);
        // Repaints only if the position or a range really changed.
        if (r->scrollX != startX || r->scrollY != startY || afterX.nMax != beforeX.nMax || afterY.nMax != beforeY.nMax)
            InvalidateRect(nullptr, FALSE);
    }
    CFrameWnd* frame = GetParentFrame();
    // A minimised or maximised frame would overwrite the normal place with the wrong rectangle.
    // The place is kept in coordinates of the frame's parent.
    if (frame && !frame->IsIconic() && !frame->IsZoomed()) {
        RECT place;
        frame->GetWindowRect(&place);
        ::MapWindowPoints(nullptr, ::GetParent(frame->m_hWnd), reinterpret_cast<POINT*>(&place), 2);
        r->normalFrame = place;
    }
    // Stores the same farthest position that the layout used, or zero for a bar that is not
    // needed.
    auto limit = [&](int bar, bool needed, LONG* lim, LONG* reserved, LONG* scroll) {
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
        if (!::GetScrollInfo(m_hWnd, bar, &info)) {
            *lim = *reserved = *scroll = 0;
            return;
        }
        *lim = needed ? info.nMax - int(info.nPage) : 0;
        *reserved = 0;
    };
    limit(SB_HORZ, needX, &r->scrollLimitX, &r->reserved42, &r->scrollX);
    limit(SB_VERT, needY, &r->scrollLimitY, &r->reserved46, &r->scrollY);
    // A return added after the flag is set must clear it too, or no later layout would run.
    m_layoutRunning = false;
}

void CMvpViewport::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (m_pRecord == nullptr) return;
    LayoutScrollBars(type, cx, cy, FALSE);
}

void CMvpViewport::scrollBy(int bar, UINT code, UINT pos) {
    tagMDIIMG* r = m_pRecord;
    if (r == nullptr) return;
    LONG limit = bar == SB_HORZ ? r->scrollLimitX : r->scrollLimitY;
    if (limit == 0 || !::IsWindow(m_hWnd) || r->bitmap == nullptr) return;
    // One line is a whole bitmap pixel on the screen: stretch 4 moves by 4, and a page by 200.
    int line = m_stretchX > 1.0 ? int(m_stretchX) : 1;
    int page = 50 * line;
    SCROLLINFO info{};
    if (!ReadScroll(bar, &info, SIF_RANGE | SIF_PAGE)) return;
    int max = info.nPage == 0 ? 0 : info.nMax - int(info.nPage);
    // A reference into the record, so the cases below move the stored position that OnPaint reads.
    LONG& position = bar == SB_HORZ ? r->scrollX : r->scrollY;
    switch (code) {
    case SB_LINEUP: position = std::max<LONG>(position - line, 0); break;
    case SB_LINEDOWN: position = std::min<LONG>(position + line, max); break;
    case SB_PAGEUP: position = std::max<LONG>(position - page, 0); break;
    case SB_PAGEDOWN: position = std::min<LONG>(position + page, max); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = std::clamp<LONG>(LONG(WORD(pos)), 0, std::max(max, 0)); break;
    // Codes such as SB_ENDSCROLL move nothing and need no repaint.
    default: return;
    }
    SCROLLINFO write{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, int(position), 0};
    WriteScroll(bar, &write, TRUE);
    InvalidateRect(nullptr, FALSE);
    // Paints at once, so the image follows the thumb while it is dragged.
    UpdateWindow();
}

void CMvpViewport::OnHScroll(UINT code, UINT pos, CScrollBar*) { scrollBy(SB_HORZ, code, pos); }
void CMvpViewport::OnVScroll(UINT code, UINT pos, CScrollBar*) { scrollBy(SB_VERT, code, pos); }

void CMvpViewport::LeaveFocus() {
    tagMDIIMG* r = m_pRecord;
    if (r == nullptr) return;
    SCROLLINFO none{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    ::SetScrollInfo(m_hWnd, SB_HORZ, &none, FALSE);
    ::SetScrollInfo(m_hWnd, SB_VERT, &none, FALSE);
    RECT window;
    GetWindowRect(&window);
    // Without its bars the window shows more of the image, so a view near the end is moved back by
    // a bar's thickness, but not below zero.
    if (r->scrollX + (window.right - window.left) + 1 > DisplayedWidth())
        r->scrollX = std::max<LONG>(r->scrollX - GetSystemMetrics(SM_CXVSCROLL), 0);
    if (r->scrollY + (window.bottom - window.top) + 1 > DisplayedHeight())
        r->scrollY = std::max<LONG>(r->scrollY - GetSystemMetrics(SM_CYHSCROLL), 0);
    InvalidateRect(nullptr, FALSE);
    UpdateWindow();
}
