// The up-down control: a position in a range, changed by its arrows or
// keys, reported with UDN_DELTAPOS and WM_VSCROLL/WM_HSCROLL, and shown in a
// buddy window when asked.
#include "user/control_common.h"

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace orv_user;

namespace {

// Attached to the window at WM_NCCREATE. min may be greater than max, so code that needs bounds
// sorts the two first; base is 10 or 16, as UDM_SETBASE refuses other values.
struct UpDownState : ControlState {
    int min = 100;  // the default range runs from 100 down to 0, as on Windows
    int max = 0;
    int pos = 0;
    int base = 10;
    HWND buddy = nullptr;
};


// Writes the position as text only under UDS_SETBUDDYINT; 255 becomes "0xFF" in base 16 and "255"
// in base 10.
void showInBuddy(HWND hwnd, UpDownState* s) {
    if (!s->buddy || !(styleOf(hwnd) & UDS_SETBUDDYINT)) return;
    char text[40];
    if (s->base == 16)
        std::snprintf(text, sizeof(text), "0x%X", static_cast<unsigned>(s->pos));
    else
        std::snprintf(text, sizeof(text), "%d", s->pos);
    SetWindowText(s->buddy, text);
}

// Takes over what the user typed in the buddy. The value is not clamped here, so pos may lie
// outside the range until a later step or set clamps it.
void readBuddy(UpDownState* s) {
    if (!s->buddy) return;
    char text[64];
    GetWindowText(s->buddy, text, sizeof(text));
    char* end = nullptr;
    long v = std::strtol(text, &end, s->base == 16 ? 16 : 10);
    // end stays at text when no number was found, and the old position is kept; "12abc" still
    // gives 12.
    if (end != text) s->pos = static_cast<int>(v);
}

// std::clamp needs its low bound first, hence the sorting: the default range of 100 down to 0
// becomes 0 to 100.
int clampPos(UpDownState* s, int pos) {
    int lo = std::min(s->min, s->max);
    int hi = std::max(s->min, s->max);
    return std::clamp(pos, lo, hi);
}

// One step from an arrow or key, with direction 1 for up and -1 for down. The order matters: typed
// text is read first so that the step starts from it, the parent may refuse before anything
// changes, and the scroll messages go out once the position and buddy are updated.
void stepBy(HWND hwnd, UpDownState* s, int direction) {
    if (styleOf(hwnd) & UDS_SETBUDDYINT) readBuddy(s);
    // "Up" moves toward max, whichever way the range runs.
    int delta = s->max >= s->min ? direction : -direction;
    NMUPDOWN nm{};
    nm.hdr.code = UDN_DELTAPOS;
    nm.iPos = s->pos;
    nm.iDelta = delta;
    if (notifyParent(fromHandle(hwnd), &nm.hdr)) return;  // refused
    int lo = std::min(s->min, s->max);
    int hi = std::max(s->min, s->max);
    // The delta is read back from nm, so a parent that changed iDelta while handling the
    // notification sets the size of the step.
    int next = s->pos + nm.iDelta;
    if (next > hi || next < lo) {
        // In a range of 0 to 10, a step up from 10 gives 11, which becomes 0 with UDS_WRAP and 10
        // without it.
        if (!(styleOf(hwnd) & UDS_WRAP)) next = clampPos(s, next);
        else next = next > hi ? lo : hi;
    }
    s->pos = next;
    showInBuddy(hwnd, s);
    HWND parent = GetParent(hwnd);
    if (parent) {
        UINT msg = (styleOf(hwnd) & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
        // The high word carries only the low 16 bits of the position: 70000 arrives as 4464, while
        // UDM_GETPOS32 returns it whole.
        SendMessage(parent, msg, MAKEWPARAM(SB_THUMBPOSITION, s->pos), reinterpret_cast<LPARAM>(hwnd));
        SendMessage(parent, msg, MAKEWPARAM(SB_ENDSCROLL, s->pos), reinterpret_cast<LPARAM>(hwnd));
    }
}

// A null buddy just detaches the old one. With an align style the control is placed inside the
// buddy's former rectangle, and the buddy gives up that width.
void attachBuddy(HWND hwnd, UpDownState* s, HWND buddy) {
    s->buddy = buddy;
    if (!buddy) return;
    DWORD style = styleOf(hwnd);
    if (style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)) {
        RECT br;
        GetWindowRect(buddy, &br);
        POINT tl{br.left, br.top};
        HWND parent = GetParent(hwnd);
        // GetWindowRect gives screen coordinates, but SetWindowPos places a child in its parent's
        // client coordinates.
        if (parent) ScreenToClient(parent, &tl);
        int w = GetSystemMetrics(SM_CXVSCROLL);
        int h = br.bottom - br.top;
        // For a buddy from x 100 to 200 and a w of 17, right alignment puts the control at 183 and
        // leaves the buddy 100 to 183; left alignment puts it at 100 and the buddy at 117 to 200.
        int x = (style & UDS_ALIGNRIGHT) ? tl.x + (br.right - br.left) - w : tl.x;
        SetWindowPos(buddy, nullptr, (style & UDS_ALIGNLEFT) ? tl.x + w : tl.x, tl.y, (br.right - br.left) - w, h,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowPos(hwnd, nullptr, x, tl.y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    showInBuddy(hwnd, s);
}

// The arrow of one half: a small triangle pointing away from the middle
// (up or left for the first half, down or right for the second).
void drawArrow(HDC dc, const RECT& half, bool horizontal, bool second) {
    const int cx = (half.left + half.right) / 2, cy = (half.top + half.bottom) / 2;
    // A quarter of the shorter side, but at least 1 so that a tiny control still gets an arrow; a
    // 16 by 10 half gives 2.
    const int size = std::max(1, std::min(half.right - half.left, half.bottom - half.top) / 4);
    POINT tip[3];
    if (horizontal) {
        const int d = second ? size : -size;
        tip[0] = {cx + d, cy};
        tip[1] = {cx - d, cy - size};
        tip[2] = {cx - d, cy + size};
    } else {
        const int d = second ? size : -size;
        tip[0] = {cx, cy + d};
        tip[1] = {cx - size, cy - d};
        tip[2] = {cx + size, cy - d};
    }
    HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(COLOR_BTNTEXT));
    // Without a pen Polygon only fills, so no outline widens the triangle.
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Polygon(dc, tip, 3);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
}

LRESULT CALLBACK upDownProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The state must exist before the lookup below; messages that come before WM_NCCREATE find
    // none and go to DefWindowProc.
    if (msg == WM_NCCREATE) attachState<UpDownState>(hwnd);
    auto* s = controlState<UpDownState>(hwnd);
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_CREATE:
            // The automatic buddy is the window just before this one in the z-order.
            if (styleOf(hwnd) & UDS_AUTOBUDDY) attachBuddy(hwnd, s, GetWindow(hwnd, GW_HWNDPREV));
            return 0;
        case UDM_SETRANGE:
            // The low word is max and the high word min. The SHORT cast keeps negative limits:
            // 0xFFFF means -1.
            s->max = static_cast<SHORT>(LOWORD(lParam));
            s->min = static_cast<SHORT>(HIWORD(lParam));
            s->pos = clampPos(s, s->pos);
            return 0;
        case UDM_GETRANGE: return MAKELRESULT(s->max, s->min);
        case UDM_SETRANGE32:
            s->min = static_cast<int>(wParam);
            s->max = static_cast<int>(lParam);
            s->pos = clampPos(s, s->pos);
            return 0;
        case UDM_GETRANGE32:
            if (wParam) *reinterpret_cast<int*>(wParam) = s->min;
            if (lParam) *reinterpret_cast<int*>(lParam) = s->max;
            return 0;
        case UDM_SETPOS:
        case UDM_SETPOS32: {
            int old = s->pos;
            // UDM_SETPOS carries a signed 16-bit position, UDM_SETPOS32 a full int; both answer
            // with the position held before.
            s->pos = clampPos(s, msg == UDM_SETPOS ? static_cast<SHORT>(LOWORD(lParam)) : static_cast<int>(lParam));
            showInBuddy(hwnd, s);
            return old;
        }
        case UDM_GETPOS:
            // The user may have edited the buddy since the last step, so its text is read before
            // answering.
            if (styleOf(hwnd) & UDS_SETBUDDYINT) readBuddy(s);
            return MAKELRESULT(s->pos, 0);
        case UDM_GETPOS32:
            if (styleOf(hwnd) & UDS_SETBUDDYINT) readBuddy(s);
            if (lParam) *reinterpret_cast<BOOL*>(lParam) = FALSE;
            return s->pos;
        case UDM_SETBUDDY: {
            HWND old = s->buddy;
            attachBuddy(hwnd, s, reinterpret_cast<HWND>(wParam));
            return reinterpret_cast<LRESULT>(old);
        }
        case UDM_GETBUDDY: return reinterpret_cast<LRESULT>(s->buddy);
        case UDM_SETBASE: {
            int old = s->base;
            if (wParam != 10 && wParam != 16) return 0;
            s->base = static_cast<int>(wParam);
            showInBuddy(hwnd, s);
            return old;
        }
        case UDM_GETBASE: return s->base;
        case WM_GETDLGCODE: return DLGC_WANTARROWS;
        case WM_KEYDOWN:
            if (wParam == VK_UP || wParam == VK_RIGHT) stepBy(hwnd, s, 1);
            if (wParam == VK_DOWN || wParam == VK_LEFT) stepBy(hwnd, s, -1);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {  // quick clicks step each time
            RECT r;
            GetClientRect(hwnd, &r);
            // The half that steps up is the right one when horizontal and the top one when
            // vertical.
            bool upper = (styleOf(hwnd) & UDS_HORZ) ? GET_X_LPARAM(lParam) >= r.right / 2 : GET_Y_LPARAM(lParam) < r.bottom / 2;
            stepBy(hwnd, s, upper ? 1 : -1);
            return 0;
        }
        case WM_PAINT: {
            ControlPaint p(hwnd, nullptr, WM_CTLCOLORBTN);
            if (p.dc()) {
                RECT r = p.client();
                RECT a = r, b = r;
                if (styleOf(hwnd) & UDS_HORZ) {
                    a.right = r.right / 2;
                    // The halves share this edge and leave no gap; with an odd size the second
                    // gets the extra pixel, so 21 splits into 10 and 11.
                    b.left = a.right;
                } else {
                    a.bottom = r.bottom / 2;
                    b.top = a.bottom;
                }
                const bool horizontal = styleOf(hwnd) & UDS_HORZ;
                for (RECT* x : {&a, &b}) {
                    FillRect(p.dc(), x, GetSysColorBrush(COLOR_BTNFACE));
                    DrawEdge(p.dc(), x, EDGE_RAISED, BF_RECT);
                    drawArrow(p.dc(), *x, horizontal, x == &b);
                }
            }
            return 0;
        }
        // WM_PAINT fills both halves completely, so erasing first would only add flicker.
        case WM_ERASEBKGND: return 1;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

namespace orv_user {
void registerUpDownClass() {
    // CS_DBLCLKS makes the second of two quick clicks arrive as WM_LBUTTONDBLCLK, which upDownProc
    // treats as another press.
    registerSystemClass(UPDOWN_CLASS, CS_DBLCLKS | CS_GLOBALCLASS, upDownProc, 0, LoadCursor(nullptr, IDC_ARROW), nullptr);
}
}  // namespace orv_user
