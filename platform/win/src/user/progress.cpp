// The progress bar control.
#include "user/control_common.h"

#include <algorithm>

using namespace orv_user;

namespace {

// A progress bar whose whole state is a range, a position, a step and two colours, held per
// window. The window procedure attaches the state on WM_NCCREATE and finds it again for each later
// message. Changes of range and position go through setPos, which clamps and asks for a repaint,
// and WM_PAINT draws everything from the state.
struct ProgressState : ControlState {
    int low = 0, high = 100, pos = 0, step = 10;
    COLORREF bar = CLR_DEFAULT;
    COLORREF background = CLR_DEFAULT;
};

// Gives back the position before the change, which is what the PBM_ messages return. The limits
// are sorted first because a caller may set low above high, and std::clamp needs them in order.
int setPos(HWND hwnd, ProgressState* s, int pos) {
    int old = s->pos;
    s->pos = std::clamp(pos, std::min(s->low, s->high), std::max(s->low, s->high));
    InvalidateRect(hwnd, nullptr, TRUE);
    return old;
}

LRESULT CALLBACK progressProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) attachState<ProgressState>(hwnd);
    auto* s = controlState<ProgressState>(hwnd);
    // Messages sent before WM_NCCREATE have no state and get the default handling.
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
        case PBM_SETRANGE: {
            LRESULT old = MAKELRESULT(s->low, s->high);
            // This form packs both limits as unsigned 16-bit values, so they run from 0 to 65535;
            // PBM_SETRANGE32 takes full, signed ones.
            s->low = LOWORD(lParam);
            s->high = HIWORD(lParam);
            // Setting the current position again pulls it inside the new range: 80 becomes 50 when
            // the range shrinks to 0..50.
            setPos(hwnd, s, s->pos);
            return old;
        }
        case PBM_SETRANGE32: {
            LRESULT old = MAKELRESULT(s->low, s->high);
            s->low = static_cast<int>(wParam);
            s->high = static_cast<int>(lParam);
            setPos(hwnd, s, s->pos);
            return old;
        }
        case PBM_GETRANGE:
            // The structure is optional. The result is a single limit: the low one for a nonzero
            // wParam, else the high one.
            if (lParam) *reinterpret_cast<PBRANGE*>(lParam) = {s->low, s->high};
            return wParam ? s->low : s->high;
        case PBM_SETPOS: return setPos(hwnd, s, static_cast<int>(wParam));
        case PBM_DELTAPOS: return setPos(hwnd, s, s->pos + static_cast<int>(wParam));
        case PBM_GETPOS: return s->pos;
        case PBM_SETSTEP: {
            int old = s->step;
            s->step = static_cast<int>(wParam);
            return old;
        }
        case PBM_STEPIT: {
            // Stepping past the end starts again at the beginning.
            int next = s->pos + s->step;
            // The overshoot is carried over: with 0..100, position 95 and step 10, next is 105 and
            // becomes 0 + 5 = 5. Reaching exactly 100 does not wrap, and a negative step stops at
            // the low end through the clamp in setPos.
            if (next > std::max(s->low, s->high)) next = std::min(s->low, s->high) + (next - std::max(s->low, s->high));
            return setPos(hwnd, s, next);
        }
        case PBM_SETBARCOLOR: {
            COLORREF old = s->bar;
            s->bar = static_cast<COLORREF>(lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return old;
        }
        case PBM_SETBKCOLOR: {
            COLORREF old = s->background;
            s->background = static_cast<COLORREF>(lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return old;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            if (dc) {
                RECT r;
                GetClientRect(hwnd, &r);
                // The brush from GetSysColorBrush belongs to the system and must not be deleted;
                // one from CreateSolidBrush is ours, hence the matching test after the fill.
                HBRUSH bk = s->background == CLR_DEFAULT ? GetSysColorBrush(COLOR_BTNFACE) : CreateSolidBrush(s->background);
                FillRect(dc, &r, bk);
                if (s->background != CLR_DEFAULT) DeleteObject(bk);
                DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
                // At least 1, so an empty range does not divide by zero.
                int span = std::max(1, s->high - s->low);
                RECT fill = r;
                // Keeps the bar inside the one-pixel sunken edge.
                InflateRect(&fill, -1, -1);
                // A vertical bar grows from the bottom, a horizontal one from the left. With
                // 0..200, position 50 and 100 pixels inside, 100 * 50 / 200 = 25 pixels are
                // filled.
                if (GetWindowLongPtr(hwnd, GWL_STYLE) & PBS_VERTICAL)
                    fill.top = fill.bottom - (fill.bottom - fill.top) * (s->pos - s->low) / span;
                else
                    fill.right = fill.left + (fill.right - fill.left) * (s->pos - s->low) / span;
                HBRUSH bar = s->bar == CLR_DEFAULT ? GetSysColorBrush(COLOR_HIGHLIGHT) : CreateSolidBrush(s->bar);
                FillRect(dc, &fill, bar);
                if (s->bar != CLR_DEFAULT) DeleteObject(bar);
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        // WM_PAINT fills the whole client area, so erasing first would only flicker.
        case WM_ERASEBKGND: return 1;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

namespace orv_user {
void registerProgressClass() {
    registerSystemClass(PROGRESS_CLASS, CS_GLOBALCLASS, progressProc, 0, LoadCursor(nullptr, IDC_ARROW), nullptr);
}
}  // namespace orv_user
