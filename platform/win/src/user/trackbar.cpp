// The track bar control: a range, a position moved by line and page steps,
// ticks and a selection; movements are reported with WM_HSCROLL/WM_VSCROLL.
#include "user/control_common.h"

#include <algorithm>

using namespace orv_user;

namespace {

// After a change of position or range, pos lies between min and max because setPos clamps it. The
// selection and tics are stored as given, without clamping.
struct TrackbarState : ControlState {
    int min = 0, max = 100, pos = 0;
    int line = 1, page = 20;
    int selStart = 0, selEnd = 0;
    int ticFrequency = 1;
    std::vector<int> tics;
};

bool vertical(HWND hwnd) { return (GetWindowLongPtr(hwnd, GWL_STYLE) & TBS_VERT) != 0; }

// Tells the parent of a movement. The position travels only with the two thumb codes and is cut to
// 16 bits by MAKEWPARAM, so for other codes or larger ranges the parent has to ask with
// TBM_GETPOS. lParam carries the track bar's handle, which tells it apart from a standard scroll
// bar.
void report(HWND hwnd, TrackbarState* s, WORD code) {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    WPARAM wp = MAKEWPARAM(code, (code == TB_THUMBPOSITION || code == TB_THUMBTRACK) ? s->pos : 0);
    SendMessage(parent, vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, wp, reinterpret_cast<LPARAM>(hwnd));
}

void setPos(HWND hwnd, TrackbarState* s, int pos) {
    // std::clamp requires its low bound not to exceed the high one. If min is 50 and max is still
    // 10, the upper bound becomes 50 and so does pos.
    s->pos = std::clamp(pos, s->min, std::max(s->min, s->max));
    InvalidateRect(hwnd, nullptr, TRUE);
}

// A strip 4 pixels thick, centred across the control and 8 pixels short of both ends. A 200 by 30
// client area gives {8, 13, 192, 17}.
RECT channel(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    if (vertical(hwnd)) return {r.right / 2 - 2, 8, r.right / 2 + 2, r.bottom - 8};
    return {8, r.bottom / 2 - 2, r.right - 8, r.bottom / 2 + 2};
}

RECT thumb(HWND hwnd, TrackbarState* s) {
    RECT c = channel(hwnd);
    RECT r;
    GetClientRect(hwnd, &r);
    // At least 1, so an empty range does not divide by zero.
    int span = std::max(1, s->max - s->min);
    if (vertical(hwnd)) {
        int y = c.top + (c.bottom - c.top) * (s->pos - s->min) / span;
        return {2, y - 5, r.right - 2, y + 5};
    }
    // The position scaled to the channel. With a channel from 8 to 208, a range of 0 to 100 and
    // pos 25, x is 8 + 200 * 25 / 100 = 58 and the thumb covers 53 to 63.
    int x = c.left + (c.right - c.left) * (s->pos - s->min) / span;
    return {x - 5, 2, x + 5, r.bottom - 2};
}

// Moves first and reports afterwards, so a parent that asks for the position in its handler gets
// the new one. delta may overshoot the range because setPos clamps the result. TB_ENDTRACK closes
// the movement.
void step(HWND hwnd, TrackbarState* s, int delta, WORD code) {
    setPos(hwnd, s, s->pos + delta);
    report(hwnd, s, code);
    report(hwnd, s, TB_ENDTRACK);
}

LRESULT CALLBACK trackbarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) attachState<TrackbarState>(hwnd);
    auto* s = controlState<TrackbarState>(hwnd);
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
        case TBM_GETPOS: return s->pos;
        case TBM_SETPOS: setPos(hwnd, s, static_cast<int>(lParam)); return 0;
        case TBM_GETRANGEMIN: return s->min;
        case TBM_GETRANGEMAX: return s->max;
        case TBM_SETRANGE:
            // Both limits are packed into lParam as signed 16-bit values; the cast keeps a minimum
            // of -10 from becoming 65526.
            s->min = static_cast<SHORT>(LOWORD(lParam));
            s->max = static_cast<SHORT>(HIWORD(lParam));
            // Setting the old position again pulls it into the new range and repaints. The parent
            // is not notified, as setPos itself sends nothing.
            setPos(hwnd, s, s->pos);
            return 0;
        case TBM_SETRANGEMIN: s->min = static_cast<int>(lParam); setPos(hwnd, s, s->pos); return 0;
        case TBM_SETRANGEMAX: s->max = static_cast<int>(lParam); setPos(hwnd, s, s->pos); return 0;
        case TBM_SETLINESIZE: {
            int old = s->line;
            s->line = static_cast<int>(lParam);
            return old;
        }
        case TBM_GETLINESIZE: return s->line;
        case TBM_SETPAGESIZE: {
            int old = s->page;
            s->page = static_cast<int>(lParam);
            return old;
        }
        case TBM_GETPAGESIZE: return s->page;
        case TBM_SETTICFREQ: s->ticFrequency = std::max(1, static_cast<int>(wParam)); InvalidateRect(hwnd, nullptr, TRUE); return 0;
        case TBM_SETTIC: s->tics.push_back(static_cast<int>(lParam)); return TRUE;
        case TBM_CLEARTICS: s->tics.clear(); return 0;
        // The ticks at the two ends are counted but not stored: three added ticks give 5.
        // TBM_GETTIC indexes just the stored ones.
        case TBM_GETNUMTICS: return static_cast<LRESULT>(s->tics.size()) + 2;
        case TBM_GETTIC: return wParam < s->tics.size() ? s->tics[wParam] : -1;
        case TBM_SETSEL:
            s->selStart = static_cast<SHORT>(LOWORD(lParam));
            s->selEnd = static_cast<SHORT>(HIWORD(lParam));
            return 0;
        case TBM_SETSELSTART: s->selStart = static_cast<int>(lParam); return 0;
        case TBM_SETSELEND: s->selEnd = static_cast<int>(lParam); return 0;
        case TBM_GETSELSTART: return s->selStart;
        case TBM_GETSELEND: return s->selEnd;
        case TBM_CLEARSEL: s->selStart = s->selEnd = 0; return 0;
        case TBM_GETTHUMBRECT:
            if (lParam) *reinterpret_cast<RECT*>(lParam) = thumb(hwnd, s);
            return 0;
        case TBM_GETCHANNELRECT:
            if (lParam) *reinterpret_cast<RECT*>(lParam) = channel(hwnd);
            return 0;
        // Keeps a dialog from using the arrow keys to move the focus.
        case WM_GETDLGCODE: return DLGC_WANTARROWS;
        case WM_KEYDOWN:
            switch (wParam) {
                case VK_LEFT:
                case VK_UP: step(hwnd, s, -s->line, TB_LINEUP); break;
                case VK_RIGHT:
                case VK_DOWN: step(hwnd, s, s->line, TB_LINEDOWN); break;
                case VK_PRIOR: step(hwnd, s, -s->page, TB_PAGEUP); break;
                case VK_NEXT: step(hwnd, s, s->page, TB_PAGEDOWN); break;
                // The distance to the limit, so the step lands exactly on min; VK_END does the
                // same for max.
                case VK_HOME: step(hwnd, s, s->min - s->pos, TB_TOP); break;
                case VK_END: step(hwnd, s, s->max - s->pos, TB_BOTTOM); break;
                default: break;
            }
            return 0;
        case WM_LBUTTONDOWN: {
            SetFocus(hwnd);
            RECT t = thumb(hwnd, s);
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // Pressing on the thumb only starts a drag; nothing is reported until the mouse moves
            // or the button is released.
            if (PtInRect(&t, p)) {
                SetCapture(hwnd);
                return 0;
            }
            // A press beside the thumb moves one page towards it instead of jumping there. With
            // the thumb at 53 to 63, a press at x 20 is a page up.
            bool before = vertical(hwnd) ? p.y < t.top : p.x < t.left;
            step(hwnd, s, before ? -s->page : s->page, before ? TB_PAGEUP : TB_PAGEDOWN);
            return 0;
        }
        case WM_MOUSEMOVE:
            // Holding the capture is what marks a drag; there is no separate flag.
            if (GetCapture() == hwnd) {
                RECT c = channel(hwnd);
                int at = vertical(hwnd) ? GET_Y_LPARAM(lParam) - c.top : GET_X_LPARAM(lParam) - c.left;
                int length = std::max<int>(1, vertical(hwnd) ? c.bottom - c.top : c.right - c.left);
                // The reverse of the calculation in thumb: 50 pixels into a 200 pixel channel with
                // range 0 to 100 gives 25. Past the ends of the channel the result leaves the
                // range and setPos brings it back.
                setPos(hwnd, s, s->min + at * (s->max - s->min) / length);
                report(hwnd, s, TB_THUMBTRACK);
            }
            return 0;
        case WM_LBUTTONUP:
            // A press beside the thumb took no capture and has already reported its step, so its
            // release sends nothing.
            if (GetCapture() == hwnd) {
                // Released before the reports, so the parent's handler runs with the drag over.
                ReleaseCapture();
                report(hwnd, s, TB_THUMBPOSITION);
                report(hwnd, s, TB_ENDTRACK);
            }
            return 0;
        case WM_PAINT: {
            ControlPaint p(hwnd, nullptr, WM_CTLCOLORSTATIC);
            if (p.dc()) {
                RECT c = channel(hwnd);
                DrawEdge(p.dc(), &c, EDGE_SUNKEN, BF_RECT);
                // Drawn after the channel, which it has to cover.
                RECT t = thumb(hwnd, s);
                FillRect(p.dc(), &t, GetSysColorBrush(COLOR_BTNFACE));
                DrawEdge(p.dc(), &t, EDGE_RAISED, BF_RECT);
            }
            return 0;
        }
        case WM_ERASEBKGND: return 1;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

namespace orv_user {
void registerTrackbarClass() {
    registerSystemClass(TRACKBAR_CLASS, CS_DBLCLKS | CS_GLOBALCLASS, trackbarProc, 0, LoadCursor(nullptr, IDC_ARROW),
                        nullptr);
}
}  // namespace orv_user
