// The default answers of a window to the messages it does not handle.
#include "user/nc_scrollbars.h"
#include "user/user_internal.h"

#include <algorithm>
#include <cstring>

namespace orv_user {

// Supplies the fallback behaviour of a window: its client area, hit testing, frame, text, colours
// and closing. DefWindowProc resolves the handle once and switches on the message, reading and
// changing the Window record that the other messages also use. Several answers send further
// messages, so that the window's own procedure can step in: a position change becomes WM_MOVE and
// WM_SIZE, a close command becomes WM_CLOSE, and a right click becomes WM_CONTEXTMENU. Wheel, help
// and context menu messages climb from child to parent. In sizeType the minimized style wins when
// both style bits are set.
int sizeType(const Window* w) {
    if (w->style & WS_MINIMIZE) return SIZE_MINIMIZED;
    if (w->style & WS_MAXIMIZE) return SIZE_MAXIMIZED;
    return SIZE_RESTORED;
}

}  // namespace orv_user

using namespace orv_user;

namespace {

// Narrows the point down step by step: outside the window, inside the client area, then the parts
// of the frame. The order matters, as the sizing border is tested before the caption and so takes
// the topmost pixels of a resizable window.
LRESULT hitTest(Window* w, POINT screen) {
    RECT wr;
    GetWindowRect(w->handle, &wr);
    if (!PtInRect(&wr, screen)) return HTNOWHERE;
    POINT o = clientOriginOnScreen(w);
    RECT client = clientRectInClient(w);
    // Moves the client rectangle to screen coordinates, in which the point and the window
    // rectangle are given.
    OffsetRect(&client, o.x, o.y);
    if (PtInRect(&client, screen)) return HTCLIENT;
    RECT in{};
    nonClientInsets(w->style, w->exStyle, false, in);
    if (w->style & WS_THICKFRAME) {
        int f = GetSystemMetrics(SM_CXFRAME);
        // Right and bottom edges lie just outside the rectangle. With right at 300 and f at 4, the
        // right border covers x from 296 to 299.
        bool left = screen.x < wr.left + f, right = screen.x >= wr.right - f;
        bool top = screen.y < wr.top + f, bottom = screen.y >= wr.bottom - f;
        // Corners come before sides, because a point in a corner also lies on two sides.
        if (top && left) return HTTOPLEFT;
        if (top && right) return HTTOPRIGHT;
        if (bottom && left) return HTBOTTOMLEFT;
        if (bottom && right) return HTBOTTOMRIGHT;
        if (left) return HTLEFT;
        if (right) return HTRIGHT;
        if (top) return HTTOP;
        if (bottom) return HTBOTTOM;
    }
    if ((w->style & WS_CAPTION) == WS_CAPTION && screen.y < client.top) {
        int captionBottom = wr.top + in.top;
        if (w->menu && !(w->style & WS_CHILD)) captionBottom -= GetSystemMetrics(SM_CYMENU);
        if (screen.y < captionBottom) return HTCAPTION;
        return HTMENU;
    }
    // The bars lie beyond the client area's right and bottom edges. Where both meet, the vertical
    // one wins by being tested first.
    if ((w->style & WS_VSCROLL) && screen.x >= client.right) return HTVSCROLL;
    if ((w->style & WS_HSCROLL) && screen.y >= client.bottom) return HTHSCROLL;
    return HTBORDER;
}

}  // namespace

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = fromHandle(hwnd);
    if (!w) return 0;
    switch (msg) {
        case WM_NCCREATE: {
            auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
            // The name may be a small integer instead of a pointer, which must not be read as a
            // string.
            if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
            if (w->style & (WS_HSCROLL | WS_VSCROLL)) {
                w->hscroll.shown = (w->style & WS_HSCROLL) != 0;
                w->vscroll.shown = (w->style & WS_VSCROLL) != 0;
            }
            // Zero here would make the creation of the window fail.
            return TRUE;
        }
        case WM_NCCALCSIZE: {
            RECT* r = reinterpret_cast<RECT*>(lParam);
            // With wParam set, lParam points to NCCALCSIZE_PARAMS, whose first rectangle is the
            // proposed window; otherwise it is a plain RECT. Either way the rectangle is turned
            // into the client area in place.
            if (wParam) r = &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0];
            RECT in{};
            nonClientInsets(w->style, w->exStyle, w->menu && !(w->style & WS_CHILD), in);
            if (w->style & WS_VSCROLL) in.right += GetSystemMetrics(SM_CXVSCROLL);
            if (w->style & WS_HSCROLL) in.bottom += GetSystemMetrics(SM_CYHSCROLL);
            r->left += in.left;
            r->top += in.top;
            // Keeps a window smaller than its frame from getting an inverted client area: with
            // left at 10, right at 12 and an inset of 4, max(10, 8) gives 10, a width of zero.
            r->right = std::max(r->left, r->right - in.right);
            r->bottom = std::max(r->top, r->bottom - in.bottom);
            return 0;
        }
        case WM_NCHITTEST: return hitTest(w, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
            trackScrollBar(w, static_cast<int>(wParam), {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        case WM_NCPAINT: paintSystemFrame(w); return 0;
        case WM_SETTEXT:
            w->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
            updatePeer(w);
            return TRUE;
        case WM_GETTEXT: return copyText(w->text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
        // Closing means destroying by default. A window that wants to ask first must handle
        // WM_CLOSE and not pass it on here.
        case WM_CLOSE: DestroyWindow(hwnd); return 0;
        case WM_QUERYENDSESSION: return TRUE;
        case WM_WINDOWPOSCHANGED: {
            auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
            // The WM_MOVE handler may destroy the window, so the lock is asked before w is used
            // again for WM_SIZE.
            WindowLock lock(w);
            if (!(wp->flags & kNoClientMove))
                send(w, WM_MOVE, 0, MAKELPARAM(w->clientRect.left, w->clientRect.top));
            // A frame change sends WM_SIZE even when the flags report an unchanged client size.
            if (lock.alive() && (!(wp->flags & kNoClientSize) || (wp->flags & SWP_FRAMECHANGED))) {
                RECT c = clientRectInClient(w);
                send(w, WM_SIZE, static_cast<WPARAM>(sizeType(w)), MAKELPARAM(c.right, c.bottom));
            }
            return 0;
        }
        case WM_GETMINMAXINFO: return 0;
        case WM_ERASEBKGND: {
            HBRUSH brush = w->cls->background;
            // Zero reports that the background has not been erased.
            if (!brush) return 0;
            RECT r = clientRectInClient(w);
            FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
            return 1;
        }
        case WM_PAINT: {
            // Nothing is drawn, but the pair marks the area as painted; without it WM_PAINT would
            // keep coming back.
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_SYSCOMMAND:
            // The low four bits are reserved for the system and must be masked off: 0xF063 still
            // means SC_CLOSE, 0xF060.
            switch (wParam & 0xFFF0) {
                case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); return 0;
                case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
                case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); return 0;
                case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
                default: return 0;
            }
        case WM_MOUSEACTIVATE:
            if ((w->style & WS_CHILD) && w->parent) {
                // The parent is asked first and a nonzero answer is final. A parent that ends up
                // here asks its own parent in turn.
                LRESULT r = send(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
                if (r) return r;
            }
            return MA_ACTIVATE;
        case WM_SETCURSOR:
            if ((w->style & WS_CHILD) && w->parent && send(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
            if (LOWORD(lParam) == HTCLIENT && w->cls->cursor) {
                SetCursor(w->cls->cursor);
                return TRUE;
            }
            if (LOWORD(lParam) != HTCLIENT) SetCursor(LoadCursor(nullptr, IDC_ARROW));
            return FALSE;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && !(w->style & WS_MINIMIZE)) {
                Window* f = fromHandle(state().focus);
                // Focus moves only when it is outside this window's tree, so a control that
                // already has it keeps it.
                if (!f || topLevelOf(f) != w) SetFocus(hwnd);
            }
            return 0;
        case WM_NCACTIVATE:
            // Stored before the frame is painted, so that the caption can be drawn in its new
            // state.
            w->captionActive = wParam != 0;
            paintSystemFrame(w);
            updatePeer(w);
            return TRUE;
        case WM_MOUSEWHEEL:
        case WM_CONTEXTMENU:
        case WM_HELP:
            // Passes the message one level up; a parent that does not handle it comes here again,
            // until a window that is no child answers 0.
            if ((w->style & WS_CHILD) && w->parent) return send(w->parent, msg, wParam, lParam);
            return 0;
        case WM_RBUTTONUP: {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // The click is in client coordinates, but WM_CONTEXTMENU carries screen coordinates.
            ClientToScreen(hwnd, &p);
            SendMessage(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(p.x, p.y));
            return 0;
        }
        case WM_KEYDOWN:
            if (wParam == VK_F1) {
                HELPINFO hi{sizeof(HELPINFO), HELPINFO_WINDOW, static_cast<int>(w->id), hwnd, 0, state().cursorPos};
                SendMessage(hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&hi));
            }
            return 0;
        case WM_SYSKEYDOWN:
            if (wParam == VK_F4 && (GetKeyState(VK_MENU) & 0x8000)) {
                // Goes to the top-level window, so Alt+F4 pressed in a child closes the whole
                // window. It is posted, so the key message is finished before anything is
                // destroyed.
                PostMessage(topLevelOf(w)->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
            }
            return 0;
        case WM_SETREDRAW:
            // Only the style bit changes. Nothing is repainted here, so the caller has to
            // invalidate the window after switching drawing on again.
            if (wParam)
                w->style |= WS_VISIBLE;
            else
                w->style &= ~static_cast<DWORD>(WS_VISIBLE);
            return 0;
        case WM_SHOWWINDOW: return 0;
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            bool editLike = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            // The text background must match the returned brush, or text would stand in boxes of
            // another colour. The brush belongs to the system and the receiver must not delete it.
            SetBkColor(dc, GetSysColor(editLike ? COLOR_WINDOW : COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(editLike ? COLOR_WINDOW : COLOR_BTNFACE));
        }
        case WM_NOTIFYFORMAT: return 1;  // NFR_ANSI
        case WM_GETICON: return reinterpret_cast<LRESULT>(wParam ? w->cls->icon : w->cls->smallIcon);
        case WM_DROPFILES: return 0;
        default: return 0;
    }
}

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
}
