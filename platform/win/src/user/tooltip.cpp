// The tool tip control: tools (rectangles of windows, or whole windows),
// their texts (given or asked for with TTN_GETDISPINFO), and a popup that
// follows relayed mouse moves.
#include "user/control_common.h"

#include <cstring>

using namespace orv_user;

namespace {

// One registered tool, identified by the pair hwnd and id. TTM_ADDTOOL copies it out of the
// caller's TOOLINFO, toolAt matches relayed mouse moves against it, and showTool turns the match
// into a visible tip. The texts and rectangles are copies, so the caller's TOOLINFO may go away
// after the message.
struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    HINSTANCE instance = nullptr;
    std::string text;
    // When true, text is empty and toolText asks hwnd for the string each time it is needed.
    bool callback = false;
    LPARAM lParam = 0;
};

// The tip is visible for a tool exactly while current is an index into tools. Anything that
// removes or reorders tools has to keep current in step, as TTM_DELTOOL does.
struct TooltipState : FontHolder {
    std::vector<Tool> tools;
    bool active = true;
    int current = -1;
    // Zero or less means no limit; showTool applies only positive values.
    int maxWidth = -1;
    // The text WM_PAINT draws, taken when the tip was shown. Later changes to the tool's text do
    // not reach it until the tip is shown again.
    std::string shownText;
};

// Returns the index of the first tool with the same hwnd and uId, or -1. A null ti also gives -1,
// so the message handlers may dereference ti once they have seen an index of 0 or more.
int findTool(TooltipState* s, const TOOLINFO* ti) {
    if (!ti) return -1;
    for (size_t i = 0; i < s->tools.size(); ++i)
        if (s->tools[i].hwnd == ti->hwnd && s->tools[i].id == ti->uId) return static_cast<int>(i);
    return -1;
}

void storeText(Tool& t, const TOOLINFO* ti) {
    // The callback marker is a special pointer value, not a string, so it must be recognised
    // before anything reads through lpszText.
    t.callback = ti->lpszText == LPSTR_TEXTCALLBACK;
    t.text.clear();
    if (t.callback || !ti->lpszText) return;
    // A pointer value that fits in 16 bits is a string resource id to load from hinst. If loading
    // fails the text stays empty, and showTool then shows no tip.
    if (IS_INTRESOURCE(ti->lpszText)) {
        char buffer[512];
        if (LoadString(ti->hinst, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(ti->lpszText)), buffer, sizeof(buffer)) > 0)
            t.text = buffer;
    } else {
        t.text = ti->lpszText;
    }
}

void fillInfo(const Tool& t, TOOLINFO* ti, bool withText) {
    ti->uFlags = t.flags;
    ti->hwnd = t.hwnd;
    ti->uId = t.id;
    ti->rect = t.rect;
    ti->hinst = t.instance;
    ti->lParam = t.lParam;
    // Text is written only into a real buffer supplied by the caller, with 80 as the size. Without
    // one, a callback tool is reported by handing back the callback marker.
    if (withText && ti->lpszText && ti->lpszText != LPSTR_TEXTCALLBACK && !IS_INTRESOURCE(ti->lpszText))
        copyText(t.text, ti->lpszText, 80);
    else if (t.callback)
        ti->lpszText = LPSTR_TEXTCALLBACK;
}

// The text of a tool, asking its window when the text is a callback: the
// ANSI notification first, then the UTF-16 one.
std::string toolText(HWND tooltip, const Tool& t) {
    if (!t.callback) return t.text;
    NMTTDISPINFOA a{};
    a.hdr.hwndFrom = tooltip;
    a.hdr.idFrom = t.id;
    a.hdr.code = TTN_GETDISPINFOA;
    a.uFlags = t.flags;
    a.lParam = t.lParam;
    // SendMessage returns after the owner has handled the notification, so its answer can be read
    // from the structure right away. The owner may answer with a resource id, a string pointer or
    // the inline szText.
    SendMessage(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&a));
    std::string text;
    if (a.lpszText && IS_INTRESOURCE(a.lpszText) && a.hinst) {
        char buffer[512];
        if (LoadString(a.hinst, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(a.lpszText)), buffer, sizeof(buffer)) > 0)
            text = buffer;
    } else if (a.lpszText && !IS_INTRESOURCE(a.lpszText) && a.lpszText != LPSTR_TEXTCALLBACK) {
        text = a.lpszText;
    } else {
        // strnlen stops at the end of szText even if the owner filled it without a terminator.
        text.assign(a.szText, strnlen(a.szText, sizeof(a.szText)));
    }
    // The owner may have been destroyed while handling the first notification, so the second is
    // sent only if its window still exists.
    if (!text.empty() || !IsWindow(t.hwnd)) return text;
    NMTTDISPINFOW w{};
    w.hdr.hwndFrom = tooltip;
    w.hdr.idFrom = t.id;
    w.hdr.code = TTN_GETDISPINFOW;
    w.uFlags = t.flags;
    w.lParam = t.lParam;
    SendMessage(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&w));
    std::u16string wide;
    const WCHAR* p = (w.lpszText && !IS_INTRESOURCE(reinterpret_cast<LPCSTR>(w.lpszText))) ? w.lpszText : w.szText;
    // The inline array ends at 80 units. A string behind a pointer has no known size, so the loop
    // stops at its terminator or at 65536 units.
    size_t limit = p == w.szText ? 80 : 0x10000;
    for (size_t i = 0; i < limit && p[i]; ++i) wide.push_back(p[i]);
    return winUtf8FromUtf16(wide);
}

// The first matching tool wins, so order of registration decides between overlapping rectangles.
// The point is in client coordinates of hwnd.
int toolAt(TooltipState* s, HWND hwnd, POINT client) {
    for (size_t i = 0; i < s->tools.size(); ++i) {
        const Tool& t = s->tools[i];
        // Here id holds a window handle and the whole window is the tool; its rect is ignored.
        // Other tools need both their window and the rectangle, whose right and bottom edges lie
        // outside.
        if (t.flags & TTF_IDISHWND) {
            if (reinterpret_cast<HWND>(t.id) == hwnd) return static_cast<int>(i);
        } else if (t.hwnd == hwnd && PtInRect(&t.rect, client)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void pop(HWND hwnd, TooltipState* s) {
    if (s->current < 0) return;
    const Tool& t = s->tools[static_cast<size_t>(s->current)];
    // Cleared before TTN_POP goes out, so a handler that pops the tip again finds nothing to do.
    s->current = -1;
    ShowWindow(hwnd, SW_HIDE);
    NMHDR h{hwnd, t.id, TTN_POP};
    SendMessage(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&h));
}

void showTool(HWND hwnd, TooltipState* s, int index) {
    // Moves within the same tool stop here: the tip is neither repositioned nor its text asked for
    // again.
    if (index == s->current) return;
    pop(hwnd, s);
    if (index < 0 || !s->active) return;
    // A copy, because the text callback runs the owner's code, which may add or delete tools and
    // so invalidate a reference into the vector.
    Tool t = s->tools[static_cast<size_t>(index)];
    std::string text = toolText(hwnd, t);
    // The owner may also have destroyed the tip, and s with it. With an empty text current stays
    // -1, so the next mouse move asks again.
    if (!IsWindow(hwnd) || text.empty()) return;
    s->current = index;
    s->shownText = text;
    SetWindowText(hwnd, text.c_str());
    NMHDR h{hwnd, t.id, TTN_SHOW};
    SendMessage(t.hwnd, WM_NOTIFY, t.id, reinterpret_cast<LPARAM>(&h));
    POINT p;
    GetCursorPos(&p);
    // An estimate of 7 pixels per byte plus 8 for the margins: 10 bytes give 78, and a maxWidth of
    // 50 cuts that to 50.
    int width = static_cast<int>(text.size()) * 7 + 8;
    if (s->maxWidth > 0) width = std::min(width, s->maxWidth);
    SetWindowPos(hwnd, HWND_TOPMOST, p.x + 4, p.y + 20, width, fontLineHeight(s->font) + 4,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

LRESULT CALLBACK tooltipProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        attachState<TooltipState>(hwnd);
        // A tool tip is always a borderless topmost popup.
        Window* w = fromHandle(hwnd);
        // Clearing WS_VISIBLE keeps the tip hidden after creation until showTool places it.
        w->style = (w->style & ~static_cast<DWORD>(WS_CAPTION | WS_CHILD | WS_VISIBLE)) | WS_POPUP;
        w->exStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    }
    auto* s = controlState<TooltipState>(hwnd);
    LRESULT fontResult = 0;
    if (handleFontMessage(hwnd, s, msg, wParam, lParam, fontResult)) return fontResult;
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    auto* ti = reinterpret_cast<TOOLINFO*>(lParam);
    switch (msg) {
        case TTM_ACTIVATE:
            s->active = wParam != 0;
            if (!s->active) pop(hwnd, s);
            return 0;
        case TTM_ADDTOOL: {
            if (!ti) return FALSE;
            Tool t;
            t.flags = ti->uFlags;
            t.hwnd = ti->hwnd;
            t.id = ti->uId;
            t.rect = ti->rect;
            t.instance = ti->hinst;
            t.lParam = ti->lParam;
            storeText(t, ti);
            int existing = findTool(s, ti);
            // Adding a known tool replaces it in place, so its index, and with it current, stays
            // right.
            if (existing >= 0)
                s->tools[static_cast<size_t>(existing)] = t;
            else
                s->tools.push_back(t);
            return TRUE;
        }
        case TTM_DELTOOL: {
            int i = findTool(s, ti);
            if (i >= 0) {
                // The tip is popped while the tool still exists, because pop reads it for TTN_POP.
                // Erasing then shifts later tools down: with current 3, deleting tool 1 makes
                // current 2.
                if (s->current == i) pop(hwnd, s);
                s->tools.erase(s->tools.begin() + i);
                if (s->current > i) --s->current;
            }
            return 0;
        }
        case TTM_NEWTOOLRECT: {
            int i = findTool(s, ti);
            if (i >= 0) s->tools[static_cast<size_t>(i)].rect = ti->rect;
            return 0;
        }
        case TTM_GETTOOLINFO: {
            int i = findTool(s, ti);
            if (i < 0) return FALSE;
            fillInfo(s->tools[static_cast<size_t>(i)], ti, true);
            return TRUE;
        }
        case TTM_SETTOOLINFO: {
            int i = findTool(s, ti);
            if (i < 0) return 0;
            Tool& t = s->tools[static_cast<size_t>(i)];
            // hwnd and id are left alone, as they are the key the tool was found by.
            t.flags = ti->uFlags;
            t.rect = ti->rect;
            t.instance = ti->hinst;
            t.lParam = ti->lParam;
            storeText(t, ti);
            return 0;
        }
        case TTM_UPDATETIPTEXT: {
            int i = findTool(s, ti);
            if (i >= 0) storeText(s->tools[static_cast<size_t>(i)], ti);
            return 0;
        }
        case TTM_GETTEXT: {
            int i = findTool(s, ti);
            if (i < 0 || !ti->lpszText) return 0;
            std::string text = toolText(hwnd, s->tools[static_cast<size_t>(i)]);
            // wParam is the size of the caller's buffer; 0 stands for 80.
            copyText(text, ti->lpszText, wParam ? static_cast<int>(wParam) : 80);
            return 0;
        }
        case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(s->tools.size());
        case TTM_ENUMTOOLS: {
            if (!ti || wParam >= s->tools.size()) return FALSE;
            fillInfo(s->tools[wParam], ti, true);
            return TRUE;
        }
        case TTM_GETCURRENTTOOL:
            if (s->current < 0) return FALSE;
            // A null ti merely asks whether a tip is showing.
            if (ti) fillInfo(s->tools[static_cast<size_t>(s->current)], ti, true);
            return TRUE;
        case TTM_HITTEST: return FALSE;
        case TTM_RELAYEVENT: {
            auto* m = reinterpret_cast<MSG*>(lParam);
            if (!m) return 0;
            if (m->message == WM_MOUSEMOVE) {
                POINT p{GET_X_LPARAM(m->lParam), GET_Y_LPARAM(m->lParam)};
                showTool(hwnd, s, toolAt(s, m->hwnd, p));
            } else if (m->message >= WM_LBUTTONDOWN && m->message <= WM_MBUTTONDBLCLK) {
                pop(hwnd, s);
            }
            return 0;
        }
        case TTM_POP: pop(hwnd, s); return 0;
        case TTM_TRACKACTIVATE:
            // An unknown tool gives index -1, which makes showTool hide the current tip.
            if (wParam && ti) showTool(hwnd, s, findTool(s, ti));
            else pop(hwnd, s);
            return 0;
        case TTM_TRACKPOSITION:
            SetWindowPos(hwnd, nullptr, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        case TTM_SETMAXTIPWIDTH: {
            int old = s->maxWidth;
            s->maxWidth = static_cast<int>(lParam);
            return old;
        }
        case TTM_GETMAXTIPWIDTH: return s->maxWidth;
        case TTM_SETDELAYTIME:
        case TTM_UPDATE: return 0;
        // Mouse input passes to the window below, so the tip does not take moves away from the
        // tool it covers.
        case WM_NCHITTEST: return HTTRANSPARENT;
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        case WM_PAINT: {
            ControlPaint p(hwnd, s->font, WM_CTLCOLORSTATIC);
            if (p.dc()) {
                RECT r = p.client();
                FillRect(p.dc(), &r, GetSysColorBrush(COLOR_INFOBK));
                FrameRect(p.dc(), &r, GetSysColorBrush(COLOR_WINDOWFRAME));
                InflateRect(&r, -3, -1);
                SetTextColor(p.dc(), GetSysColor(COLOR_INFOTEXT));
                drawTextLine(p.dc(), s->shownText, r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            }
            return 0;
        }
        // WM_PAINT fills the whole client area, so erasing first would only add flicker.
        case WM_ERASEBKGND: return 1;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

namespace orv_user {
void registerTooltipClass() {
    registerSystemClass(TOOLTIPS_CLASS, CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS, tooltipProc, 0,
                        LoadCursor(nullptr, IDC_ARROW), nullptr);
}
}  // namespace orv_user
