// The status bar control: parts with texts, a simple mode, owner-drawn
// parts, and its place along the bottom of the parent.
#include "user/control_common.h"

#include <algorithm>

using namespace orv_user;

namespace {

// Runs the status bar window class as one window procedure over a state object that WM_NCCREATE
// attaches to the window. Messages change that state and, where the picture is affected, mostly
// just invalidate; WM_PAINT later draws from the same state. The list of parts and a separate part
// for simple mode exist side by side, and a flag picks which is shown. The bar works out its own
// height from the font and places itself against the parent's client area on creation and on a
// WM_SIZE whose parameters are both zero.
struct Part {
    int right = -1;
    std::string text;
    UINT type = 0;
    LPARAM ownerData = 0;
    HICON icon = nullptr;
    std::string tip;
};

struct StatusState : FontHolder {
    std::vector<Part> parts{Part{}};
    bool simple = false;
    Part simplePart;
    int minHeight = 0;
};

// The larger of the requested minimum and the font's line height plus 6: a 13 pixel line gives 19,
// or 24 if the minimum is 24.
int barHeight(StatusState* s) { return std::max(s->minHeight, fontLineHeight(s->font) + 6); }

// Gives a part's rectangle in client coordinates. Simple mode ignores the index; otherwise the
// caller must pass a valid one. Each later part starts 2 pixels after the previous right edge:
// edges 100, 200 and -1 in a bar 300 wide give 0 to 100, 102 to 200 and 202 to 300.
RECT partRect(HWND hwnd, StatusState* s, int index) {
    RECT client;
    GetClientRect(hwnd, &client);
    if (s->simple) return {0, 2, client.right, client.bottom};
    int left = index == 0 ? 0 : s->parts[static_cast<size_t>(index - 1)].right + 2;
    int right = s->parts[static_cast<size_t>(index)].right;
    // A negative edge means up to the end of the bar, and an edge beyond the bar is cut back to
    // it.
    if (right < 0 || right > client.right) right = client.right;
    return {left, 2, right, client.bottom};
}

void place(HWND hwnd, StatusState* s) {
    DWORD style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
    if (style & CCS_NORESIZE) return;
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    RECT pr;
    GetClientRect(parent, &pr);
    int h = barHeight(s);
    // The two low style bits are compared as a group because CCS_BOTTOM contains the CCS_TOP bit;
    // a plain bit test would send bottom bars to the top.
    int y = (style & 0x3) == CCS_TOP ? 0 : pr.bottom - h;
    SetWindowPos(hwnd, nullptr, 0, y, pr.right, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Maps a message's index to its part, or to null when out of range, which callers must check.
// SB_SIMPLEID reaches the simple part even while simple mode is off, so its text can be set before
// switching.
Part* partAt(StatusState* s, int index) {
    if (index == SB_SIMPLEID || (s->simple && index == 255)) return &s->simplePart;
    if (index < 0 || static_cast<size_t>(index) >= s->parts.size()) return nullptr;
    return &s->parts[static_cast<size_t>(index)];
}

void paintStatus(HWND hwnd, StatusState* s) {
    Window* w = fromHandle(hwnd);
    ControlPaint p(hwnd, s->font, WM_CTLCOLORSTATIC);
    HDC dc = p.dc();
    if (!dc) return;
    RECT client = p.client();
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    int count = s->simple ? 1 : static_cast<int>(s->parts.size());
    for (int i = 0; i < count; ++i) {
        const Part& part = s->simple ? s->simplePart : s->parts[static_cast<size_t>(i)];
        RECT r = partRect(hwnd, s, i);
        if (!(part.type & SBT_NOBORDERS)) DrawEdge(dc, &r, (part.type & SBT_POPOUT) ? BDR_RAISEDOUTER : BDR_SUNKENOUTER, BF_RECT);
        // The parent draws the content of such a part. The border is already drawn by now, and
        // rcItem still includes it.
        if (part.type & SBT_OWNERDRAW) {
            DRAWITEMSTRUCT di{};
            di.CtlID = static_cast<UINT>(w->id);
            di.itemID = static_cast<UINT>(i);
            di.hwndItem = hwnd;
            di.hDC = dc;
            di.rcItem = r;
            di.itemData = static_cast<ULONG_PTR>(part.ownerData);
            if (w->parent) send(w->parent, WM_DRAWITEM, w->id, reinterpret_cast<LPARAM>(&di));
            continue;
        }
        RECT t = r;
        InflateRect(&t, -3, 0);
        // Tabs in the text split it into left, centred and right pieces.
        std::string text = part.text;
        // Leading tabs choose one alignment for the whole text: none means left, one centred, two
        // right. They are removed before drawing, while tabs further in stay in the text.
        UINT align = DT_LEFT;
        if (!text.empty() && text[0] == '\t') {
            text.erase(0, 1);
            align = DT_CENTER;
            if (!text.empty() && text[0] == '\t') {
                text.erase(0, 1);
                align = DT_RIGHT;
            }
        }
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        drawTextLine(dc, text, t, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
}

LRESULT CALLBACK statusProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        StatusState* s = attachState<StatusState>(hwnd);
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        if (cs->lpszName) s->parts[0].text = cs->lpszName;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    auto* s = controlState<StatusState>(hwnd);
    LRESULT fontResult = 0;
    if (handleFontMessage(hwnd, s, msg, wParam, lParam, fontResult)) return fontResult;
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_CREATE: place(hwnd, s); return 0;
        // place() resizes the window, which brings another WM_SIZE carrying the new size. Testing
        // for zero parameters keeps that one from placing the bar again.
        case WM_SIZE:
            // The parent forwards its WM_SIZE: the bar follows the parent.
            if (lParam == 0 && wParam == 0) place(hwnd, s);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case SB_SETPARTS: {
            // At least one part must remain, because the window text messages use parts[0] without
            // a check.
            int n = std::clamp(static_cast<int>(wParam), 1, 256);
            auto* rights = reinterpret_cast<const int*>(lParam);
            if (!rights) return FALSE;
            // Parts that survive the resize keep their text and type; removed ones lose theirs.
            s->parts.resize(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) s->parts[static_cast<size_t>(i)].right = rights[i];
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case SB_GETPARTS: {
            // The full count is returned even when wParam asks for fewer edges, so a null array
            // serves to ask for the count alone.
            int n = static_cast<int>(s->parts.size());
            if (auto* out = reinterpret_cast<int*>(lParam))
                for (int i = 0; i < std::min(n, static_cast<int>(wParam)); ++i) out[i] = s->parts[static_cast<size_t>(i)].right;
            return n;
        }
        case SB_SETTEXT: {
            // The low byte is the part and the next byte the drawing type: 0x0201 means part 1
            // with SBT_POPOUT.
            Part* part = partAt(s, static_cast<int>(wParam & 0xFF));
            if (!part) return FALSE;
            part->type = static_cast<UINT>(wParam & 0xFF00);
            if (part->type & SBT_OWNERDRAW) {
                part->ownerData = lParam;
                part->text.clear();
            } else {
                part->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
            }
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case SB_GETTEXT: {
            Part* part = partAt(s, static_cast<int>(wParam));
            if (!part) return 0;
            if (part->type & SBT_OWNERDRAW) return static_cast<LRESULT>(part->ownerData);
            // The message carries no buffer size, so the caller must provide room for the length
            // from SB_GETTEXTLENGTH plus the terminator.
            if (lParam) copyText(part->text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(part->text.size()) + 1);
            return MAKELRESULT(part->text.size(), part->type);
        }
        case SB_GETTEXTLENGTH: {
            Part* part = partAt(s, static_cast<int>(wParam));
            return part ? MAKELRESULT(part->text.size(), part->type) : 0;
        }
        case WM_SETTEXT: {
            s->parts[0].text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        case WM_GETTEXT: return copyText(s->parts[0].text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(s->parts[0].text.size());
        case SB_SIMPLE:
            // The parts are left untouched, so leaving simple mode brings their texts back.
            s->simple = wParam != 0;
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case SB_ISSIMPLE: return s->simple;
        case SB_GETRECT: {
            int i = static_cast<int>(wParam);
            if (!lParam || (!s->simple && (i < 0 || static_cast<size_t>(i) >= s->parts.size()))) return FALSE;
            *reinterpret_cast<RECT*>(lParam) = partRect(hwnd, s, s->simple ? 0 : i);
            return TRUE;
        }
        case SB_GETBORDERS: {
            // These values must match partRect(): no side border, 2 pixels above, 2 between parts.
            if (auto* b = reinterpret_cast<int*>(lParam)) {
                b[0] = 0;
                b[1] = 2;
                b[2] = 2;
            }
            return TRUE;
        }
        // Only stored here; the height changes the next time place() runs.
        case SB_SETMINHEIGHT: s->minHeight = static_cast<int>(wParam); return 0;
        case SB_SETICON: {
            Part* part = partAt(s, static_cast<int>(wParam));
            if (!part) return FALSE;
            part->icon = reinterpret_cast<HICON>(lParam);
            return TRUE;
        }
        case SB_GETICON: {
            Part* part = partAt(s, static_cast<int>(wParam));
            return part ? reinterpret_cast<LRESULT>(part->icon) : 0;
        }
        case SB_SETTIPTEXT: {
            Part* part = partAt(s, static_cast<int>(wParam));
            if (part && lParam) part->tip = reinterpret_cast<LPCSTR>(lParam);
            return 0;
        }
        case SB_GETTIPTEXT: {
            // The index shares wParam with the buffer size, which is in the high word.
            Part* part = partAt(s, LOWORD(wParam));
            if (part && lParam) copyText(part->tip, reinterpret_cast<LPSTR>(lParam), HIWORD(wParam));
            return 0;
        }
        case WM_PAINT: paintStatus(hwnd, s); return 0;
        // Painting fills the whole client area itself, so a separate erase would only add flicker.
        case WM_ERASEBKGND: return 1;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

namespace orv_user {
void registerStatusBarClass() {
    registerSystemClass(STATUSCLASSNAME, CS_DBLCLKS | CS_VREDRAW | CS_HREDRAW | CS_GLOBALCLASS, statusProc, 0,
                        LoadCursor(nullptr, IDC_ARROW), nullptr);
}
}  // namespace orv_user

HWND CreateStatusWindow(LONG style, LPCSTR text, HWND parent, UINT id) {
    // The zero size is replaced during WM_CREATE, unless CCS_NORESIZE is set or there is no
    // parent.
    return CreateWindowEx(0, STATUSCLASSNAME, text, static_cast<DWORD>(style), 0, 0, 0, 0, parent,
                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}
