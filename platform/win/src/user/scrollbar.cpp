// Scroll bars: the standard bars of a window (WS_HSCROLL/WS_VSCROLL) and
// the scroll-bar control.
#include "user/control_common.h"

#include <algorithm>

using namespace orv_user;

namespace {

// Keeps the range, page and position of scroll bars, paints the control, and turns its clicks and
// keys into scroll messages for the parent. scrollStateOf picks the state of a window's own
// horizontal or vertical bar or of a control, and the public calls work on that state.
// SetScrollInfo is the central setter: it stores the masked fields, clamps them, then repaints a
// control or shows or hides a window's bar. Input on the control doesn't move its position; the
// parent has to set a new one in answer to the message.
struct ScrollBarControl : ControlState {
    ScrollState bar;
    bool vertical = false;
};

// The highest position that still shows a full last page: with max 100 and page 10 it is 91. A
// page of 0 or 1 leaves max itself reachable. The cast to int lets 0 - 1 go negative instead of
// wrapping to a huge unsigned value.
int maxPos(const ScrollState& s) { return s.max - std::max<int>(static_cast<int>(s.page) - 1, 0); }

// The order matters: max is raised to min, then page is cut to the number of positions, and only
// then are the positions limited, because their upper end depends on page. std::clamp needs a low
// bound no higher than the high one, hence the inner std::max.
void clampState(ScrollState& s) {
    if (s.max < s.min) s.max = s.min;
    UINT range = static_cast<UINT>(s.max - s.min + 1);
    if (s.page > range) s.page = range;
    s.pos = std::clamp(s.pos, s.min, std::max(s.min, maxPos(s)));
    s.trackPos = std::clamp(s.trackPos, s.min, std::max(s.min, maxPos(s)));
}

// A bar is needed while the page doesn't cover the whole range. For 0..99 a page of 99 needs one
// and a page of 100 doesn't; with page 0, two positions are enough.
bool needed(const ScrollState& s) { return s.max > s.min && (s.page == 0 || static_cast<int>(s.page) <= s.max - s.min); }

// A window's bar appears when its range needs it and goes away otherwise,
// which changes the client area.
void showWindowBar(Window* w, int bar, bool show) {
    DWORD flag = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
    bool has = (w->style & flag) != 0;
    (bar == SB_HORZ ? w->hscroll : w->vscroll).shown = show;
    // The style is changed before SetWindowPos sends its messages, so a handler that asks for the
    // same visibility again stops here instead of recalculating the frame once more.
    if (has == show) return;
    if (show) w->style |= flag; else w->style &= ~flag;
    SetWindowPos(w->handle, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void paintScrollBar(HWND hwnd, ScrollBarControl* s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (dc) {
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(dc, &r, GetSysColorBrush(COLOR_SCROLLBAR));
        int length = s->vertical ? r.bottom : r.right;
        int arrow = s->vertical ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL);
        // On a short bar the arrows share the length: with 20 pixels and a 17 pixel arrow each
        // gets 10, so they don't overlap and no track is left for a thumb.
        arrow = std::min(arrow, length / 2);
        RECT first = s->vertical ? RECT{0, 0, r.right, arrow} : RECT{0, 0, arrow, r.bottom};
        RECT last = s->vertical ? RECT{0, r.bottom - arrow, r.right, r.bottom} : RECT{r.right - arrow, 0, r.right, r.bottom};
        for (RECT* a : {&first, &last}) {
            FillRect(dc, a, GetSysColorBrush(COLOR_BTNFACE));
            DrawEdge(dc, a, EDGE_RAISED, BF_RECT);
        }
        int track = length - 2 * arrow;
        int range = s->bar.max - s->bar.min + 1;
        if (track > 8 && range > 0) {
            // The thumb takes the page's share of the track, but at least 8 pixels. A track of 166
            // with page 10 in 0..100 gives 166 * 10 / 101 = 16. Without a page it is as long as an
            // arrow.
            int thumb = s->bar.page ? std::max(8, static_cast<int>(track * static_cast<int>(s->bar.page) / range)) : arrow;
            thumb = std::min(thumb, track);
            // The thumb travels over the reachable positions, not the full range. In the same
            // example, with arrows of 17, position 91 gives 17 + 150 * 91 / 91 = 167, so the thumb
            // ends at 183, where the last arrow starts. At least 1 keeps the division valid when
            // there is only one position.
            int span = std::max(1, maxPos(s->bar) - s->bar.min);
            int at = arrow + (track - thumb) * (s->bar.pos - s->bar.min) / span;
            RECT t = s->vertical ? RECT{0, at, r.right, at + thumb} : RECT{at, 0, at + thumb, r.bottom};
            FillRect(dc, &t, GetSysColorBrush(COLOR_BTNFACE));
            DrawEdge(dc, &t, EDGE_RAISED, BF_RECT);
        }
    }
    EndPaint(hwnd, &ps);
}

void scrollNotify(HWND hwnd, ScrollBarControl* s, WORD code) {
    HWND parent = GetParent(hwnd);
    // The high word is 0, so the parent reads the position from the bar, whose handle is in
    // lParam.
    if (parent)
        SendMessage(parent, s->vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(hwnd));
}

LRESULT CALLBACK scrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        // Messages that arrive before this find no state and go to DefWindowProc. The direction is
        // read from the style once, here, so a later style change doesn't turn the bar.
        auto* s = attachState<ScrollBarControl>(hwnd);
        s->vertical = (reinterpret_cast<CREATESTRUCT*>(lParam)->style & SBS_VERT) != 0;
        s->bar.max = 100;
        s->bar.shown = true;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    auto* s = controlState<ScrollBarControl>(hwnd);
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
        case SBM_SETPOS: {
            // The old position is saved first because it is the message's result, while the new
            // one is clamped.
            int old = s->bar.pos;
            s->bar.pos = static_cast<int>(wParam);
            clampState(s->bar);
            if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
            return old;
        }
        case SBM_GETPOS: return s->bar.pos;
        case SBM_SETRANGE:
        case SBM_SETRANGEREDRAW: {
            int old = s->bar.pos;
            s->bar.min = static_cast<int>(wParam);
            s->bar.max = static_cast<int>(lParam);
            clampState(s->bar);
            if (msg == SBM_SETRANGEREDRAW) InvalidateRect(hwnd, nullptr, TRUE);
            return old;
        }
        case SBM_GETRANGE:
            if (wParam) *reinterpret_cast<int*>(wParam) = s->bar.min;
            if (lParam) *reinterpret_cast<int*>(lParam) = s->bar.max;
            return 0;
        case SBM_ENABLE_ARROWS:
            // Disabling just one arrow leaves the whole bar enabled, as there is a single flag for
            // both.
            s->bar.enabled = wParam != ESB_DISABLE_BOTH;
            return TRUE;
        // SetScrollInfo works on the state directly for SB_CTL and doesn't send this message back,
        // so the two don't call each other in a loop.
        case SBM_SETSCROLLINFO: return SetScrollInfo(hwnd, SB_CTL, reinterpret_cast<LPCSCROLLINFO>(lParam), wParam != 0);
        case SBM_GETSCROLLINFO: return GetScrollInfo(hwnd, SB_CTL, reinterpret_cast<LPSCROLLINFO>(lParam));
        case WM_GETDLGCODE: return DLGC_WANTARROWS;
        case WM_LBUTTONDOWN: {
            RECT r;
            GetClientRect(hwnd, &r);
            int at = s->vertical ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
            int length = s->vertical ? r.bottom : r.right;
            int arrow = s->vertical ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL);
            // With a length of 200 and arrows of 17, 0..16 is line up, 17..99 page up, 100..182
            // page down, and 183 onwards line down.
            WORD code = at < arrow ? SB_LINEUP : at >= length - arrow ? SB_LINEDOWN : at < length / 2 ? SB_PAGEUP : SB_PAGEDOWN;
            scrollNotify(hwnd, s, code);
            scrollNotify(hwnd, s, SB_ENDSCROLL);
            return 0;
        }
        case WM_KEYDOWN: {
            WORD code;
            switch (wParam) {
                case VK_UP:
                case VK_LEFT: code = SB_LINEUP; break;
                case VK_DOWN:
                case VK_RIGHT: code = SB_LINEDOWN; break;
                case VK_PRIOR: code = SB_PAGEUP; break;
                case VK_NEXT: code = SB_PAGEDOWN; break;
                case VK_HOME: code = SB_TOP; break;
                case VK_END: code = SB_BOTTOM; break;
                default: return 0;
            }
            scrollNotify(hwnd, s, code);
            scrollNotify(hwnd, s, SB_ENDSCROLL);
            return 0;
        }
        case WM_PAINT: paintScrollBar(hwnd, s); return 0;
        // Painting fills the whole client area, so erasing it first would only add flicker.
        case WM_ERASEBKGND: return 1;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

namespace orv_user {

// The pointer leads into the window's own data and must not outlive it. SB_CTL gives null for a
// window that isn't a scroll-bar control, which the callers treat as failure.
ScrollState* scrollStateOf(Window* w, int bar) {
    if (!w) return nullptr;
    if (bar == SB_CTL) {
        auto* c = dynamic_cast<ScrollBarControl*>(w->control.get());
        return c ? &c->bar : nullptr;
    }
    if (bar == SB_HORZ) return &w->hscroll;
    if (bar == SB_VERT) return &w->vscroll;
    return nullptr;
}

void registerScrollBarClass() {
    registerSystemClass("ScrollBar", CS_DBLCLKS | CS_PARENTDC, scrollBarProc, 0, LoadCursor(nullptr, IDC_ARROW), nullptr);
}

}  // namespace orv_user

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
    Window* w = fromHandle(hwnd);
    ScrollState* s = scrollStateOf(w, bar);
    if (!s || !info) return 0;
    if (info->fMask & SIF_RANGE) {
        s->min = info->nMin;
        s->max = info->nMax;
    }
    if (info->fMask & SIF_PAGE) s->page = info->nPage;
    if (info->fMask & SIF_POS) s->pos = info->nPos;
    // Clamping waits until all masked fields are stored, so a new range, page and position are
    // judged together. Range 0..100, page 10 and position 95 end at 91, which is also the value
    // returned.
    clampState(*s);
    if (bar == SB_CTL) {
        if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
    } else if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
        // SIF_DISABLENOSCROLL keeps an unneeded bar visible but disabled, so the client area
        // doesn't change size. A change of position alone skips this branch, since it can't alter
        // the need for a bar.
        bool show = needed(*s) || (info->fMask & SIF_DISABLENOSCROLL);
        s->enabled = needed(*s);
        showWindowBar(w, bar, show);
    }
    return s->pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
    ScrollState* s = scrollStateOf(fromHandle(hwnd), bar);
    if (!s || !info) return FALSE;
    // Only the fields named in the mask are written; the others keep what the caller had in them.
    if (info->fMask & SIF_RANGE) {
        info->nMin = s->min;
        info->nMax = s->max;
    }
    if (info->fMask & SIF_PAGE) info->nPage = s->page;
    if (info->fMask & SIF_POS) info->nPos = s->pos;
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s->trackPos;
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    ScrollState* s = scrollStateOf(fromHandle(hwnd), bar);
    if (!s) return 0;
    // Read before the call because SetScrollInfo returns the new position, not the old one.
    int old = s->pos;
    SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(hwnd, bar, &si, redraw);
    return old;
}

int GetScrollPos(HWND hwnd, int bar) {
    ScrollState* s = scrollStateOf(fromHandle(hwnd), bar);
    return s ? s->pos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
    SCROLLINFO si{sizeof(si), SIF_RANGE, minPos, maxPos, 0, 0, 0};
    // The comma drops the position SetScrollInfo returns, which may be 0 on success, and yields
    // TRUE.
    return scrollStateOf(fromHandle(hwnd), bar) ? (SetScrollInfo(hwnd, bar, &si, redraw), TRUE) : FALSE;
}

BOOL GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos) {
    ScrollState* s = scrollStateOf(fromHandle(hwnd), bar);
    if (!s) return FALSE;
    if (minPos) *minPos = s->min;
    if (maxPos) *maxPos = s->max;
    return TRUE;
}

// The control is a window of its own, so SB_CTL shows or hides that window. For the standard bars
// the choice lasts until SetScrollInfo next sets a range or page and decides again.
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    Window* w = fromHandle(hwnd);
    if (!w) return FALSE;
    if (bar == SB_CTL) {
        ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
        return TRUE;
    }
    if (bar == SB_HORZ || bar == SB_BOTH) showWindowBar(w, SB_HORZ, show != FALSE);
    if (bar == SB_VERT || bar == SB_BOTH) showWindowBar(w, SB_VERT, show != FALSE);
    return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
    Window* w = fromHandle(hwnd);
    if (!w) return FALSE;
    for (int b : {SB_HORZ, SB_VERT, SB_CTL}) {
        // SB_BOTH means the two standard bars and leaves out the control.
        bool match = static_cast<UINT>(b) == bar || (bar == SB_BOTH && b != SB_CTL);
        if (ScrollState* s = match ? scrollStateOf(w, b) : nullptr) s->enabled = arrows != ESB_DISABLE_BOTH;
    }
    return TRUE;
}
