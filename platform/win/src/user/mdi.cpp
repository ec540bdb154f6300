// The multiple-document interface: the MDI client window that manages its
// child windows (activation, maximising, arranging, the window menu) and
// the default frame and child procedures.
#include "user/control_common.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace orv_user;

namespace {

// Runs the multiple-document interface: a client window procedure that creates, activates,
// arranges and destroys child windows, plus the default procedures an application calls for its
// frame and children. The state attached to the client window at WM_NCCREATE is shared by the
// helpers, which reach it through clientState. The child procedure changes nothing itself but
// sends WM_MDI messages to the client, whose handler calls the helpers; the frame procedure does
// the same for a choice in the window menu. A change of active child goes through activateChild,
// which tells the old child, switches the state, tells the new child and rebuilds the window menu.
struct MdiClientState : ControlState {
    HMENU windowMenu = nullptr;
    // Ids from here up to 0xFFF above it count as children, both in refreshWindowMenu and in
    // DefFrameProc. With 100 the range is 100 to 4195, so the frame's own commands must lie
    // outside it.
    UINT firstChildId = 0;
    // Null when no child is active. The handle can outlive its window for a while, hence the
    // IsWindow checks before it is used.
    HWND active = nullptr;
    // Grows with each child placed by default and is never reset; createChild takes it modulo 8.
    int cascadeIndex = 0;
};

// Null for a null window and for one whose control state is of another type, so it also serves as
// the test for being an MDI client.
MdiClientState* clientState(Window* w) { return w ? dynamic_cast<MdiClientState*>(w->control.get()) : nullptr; }

// Returns a copy of the handles in the client's child order, so a caller's loop does not depend on
// client->children staying unchanged while it sends messages. Children already being destroyed are
// left out.
std::vector<HWND> mdiChildren(Window* client) {
    std::vector<HWND> list;
    for (Window* c : client->children)
        if ((c->exStyle & WS_EX_MDICHILD) && !c->destroying) list.push_back(c->handle);
    return list;
}

// The window menu lists the children after a separator, numbered from
// the first child id; the active one is checked.
void refreshWindowMenu(Window* client) {
    MdiClientState* s = clientState(client);
    // IsMenu catches a menu that was destroyed after its handle was stored.
    if (!s || !s->windowMenu || !IsMenu(s->windowMenu)) return;
    HMENU m = s->windowMenu;
    auto ours = [&](int i) {
        UINT id = GetMenuItemID(m, i);
        return id >= s->firstChildId && id < s->firstChildId + 0x1000;
    };
    // Runs backwards, so a deletion does not shift the positions still to be visited.
    for (int i = GetMenuItemCount(m) - 1; i >= 0; --i)
        if (ours(i)) DeleteMenu(m, static_cast<UINT>(i), MF_BYPOSITION);
    // With the children gone, the separator from the previous refresh is last. If it stayed, each
    // refresh would leave one more.
    int last = GetMenuItemCount(m) - 1;
    if (last >= 0 && (GetMenuState(m, static_cast<UINT>(last), MF_BYPOSITION) & MF_SEPARATOR))
        DeleteMenu(m, static_cast<UINT>(last), MF_BYPOSITION);
    std::vector<HWND> kids = mdiChildren(client);
    // Ordering by id rather than z-order keeps the numbers from changing whenever another child is
    // activated.
    std::sort(kids.begin(), kids.end(), [](HWND a, HWND b) { return GetDlgCtrlID(a) < GetDlgCtrlID(b); });
    if (kids.empty()) return;
    AppendMenu(m, MF_SEPARATOR, 0, nullptr);
    int n = 1;
    for (HWND k : kids) {
        char title[300];
        GetWindowText(k, title, sizeof(title));
        // The first child titled Report becomes "&1 Report", which makes the digit its shortcut
        // key.
        std::string label = "&" + std::to_string(n++) + " " + title;
        // The command id is the child's control id, which lets DefFrameProc find the child again
        // from WM_COMMAND.
        AppendMenu(m, MF_STRING | (k == s->active ? MF_CHECKED : 0), static_cast<UINT_PTR>(GetDlgCtrlID(k)), label.c_str());
    }
}

// A null child leaves none active. Activating the child that is already active does nothing, which
// also ends the recursion when a message sent here leads back to this function.
void activateChild(Window* client, HWND child) {
    MdiClientState* s = clientState(client);
    if (!s || s->active == child) return;
    HWND old = s->active;
    // Read before any message goes out, because the maximised state is to pass from the old child
    // to the new one.
    bool wasMaximized = old && IsZoomed(old);
    if (old && IsWindow(old)) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
    }
    // Set before the new child hears anything: when SetFocus below reaches DefMDIChildProc, it
    // asks for the active child and must find itself, or it would request activation again.
    s->active = child;
    if (child && IsWindow(child)) {
        SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (wasMaximized && IsWindow(old) && !IsZoomed(child)) {
            ShowWindow(child, SW_SHOWMAXIMIZED);
            // Checked again because showing the new child runs message handlers, which may have
            // destroyed the old one.
            if (IsWindow(old)) ShowWindow(old, SW_RESTORE);
        }
        SendMessage(child, WM_NCACTIVATE, TRUE, 0);
        SendMessage(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
        // The handlers just called may have destroyed this child or activated another, and then
        // the focus must not be pulled here.
        if (IsWindow(child) && s->active == child) {
            HWND focus = GetFocus();
            // Focus already on a control inside the child stays there.
            if (!focus || (focus != child && !IsChild(child, focus))) SetFocus(child);
        }
    }
    // Also needed when child is null, so that the old check mark goes.
    refreshWindowMenu(client);
}

// Activates the child after `from` in z-order (or before it when
// `previous`), sending `from` to the bottom when moving on.
void activateNext(Window* client, HWND from, bool previous) {
    std::vector<HWND> kids = mdiChildren(client);
    if (kids.size() < 2 || !from) return;
    auto it = std::find(kids.begin(), kids.end(), from);
    if (it == kids.end()) return;
    // With children A, B, C from the top and `from` A, the next one is B, while going back takes C
    // from the bottom. After the last child the search wraps to the first.
    HWND target = previous ? kids.back() : (it + 1 == kids.end() ? kids.front() : *(it + 1));
    if (target == from) return;
    activateChild(client, target);
    // This makes repeated steps visit all children: A, B, C becomes B, C, A. Without it the order
    // would be B, A, C and the next step would return to A.
    if (!previous && IsWindow(from))
        SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The client must have its state, which mdiClientProc checks before calling. Returns null if
// creation fails or if the child is destroyed while being shown or activated.
HWND createChild(Window* client, MDICREATESTRUCT* mcs) {
    MdiClientState* s = clientState(client);
    DWORD style = mcs->style;
    // Without MDIS_ALLCHILDSTYLES a child gets the full caption, border and buttons whatever style
    // was asked for.
    if (!(client->style & MDIS_ALLCHILDSTYLES))
        style |= WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    style |= WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VISIBLE;
    HWND active = s->active;
    // A new child takes over the maximised state of the active one.
    if (active && IsZoomed(active)) style |= WS_MAXIMIZE;
    int x = mcs->x;
    int y = mcs->y;
    int cx = mcs->cx;
    int cy = mcs->cy;
    RECT area = clientRectInClient(client);
    // A default x also replaces y. With a step of 30 the offsets run 0, 30 up to 210, and the
    // ninth such child starts at 0 again.
    if (x == CW_USEDEFAULT) {
        int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
        x = y = step * (s->cascadeIndex++ % 8);
    }
    // A default width also replaces the height. A client area of 800 by 600 gives 600 by 450; the
    // minimum is 100 by 60.
    if (cx == CW_USEDEFAULT) {
        cx = std::max<int>(100, area.right * 3 / 4);
        cy = std::max<int>(60, area.bottom * 3 / 4);
    }
    UINT id = s->firstChildId + static_cast<UINT>(mdiChildren(client).size());
    // Created hidden, so that it first appears through ShowWindow below in its final state. The
    // create parameter is the MDICREATESTRUCT itself, which the child finds through its
    // CREATESTRUCT.
    HWND child = CreateWindowEx(WS_EX_MDICHILD, mcs->szClass, mcs->szTitle, style & ~static_cast<DWORD>(WS_VISIBLE), x, y,
                                cx, cy, client->handle, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), mcs->hOwner,
                                mcs);
    if (!child) return nullptr;
    if (style & WS_MAXIMIZE) {
        // Restored first, so that two children are not left maximised.
        if (active && IsWindow(active)) ShowWindow(active, SW_RESTORE);
        ShowWindow(child, SW_SHOWMAXIMIZED);
    } else if (style & WS_MINIMIZE) {
        // Showing it this way does not activate it, but activateChild below still makes it the
        // active child.
        ShowWindow(child, SW_SHOWMINNOACTIVE);
    } else {
        ShowWindow(child, SW_SHOW);
    }
    if (IsWindow(child)) activateChild(client, child);
    return IsWindow(child) ? child : nullptr;
}

// Handles both WM_MDICASCADE and WM_MDITILE. Hidden and minimised children keep their places, as
// do disabled ones when MDITILE_SKIPDISABLED is given.
void arrange(Window* client, UINT msg, WPARAM how) {
    MdiClientState* s = clientState(client);
    if (s->active && IsZoomed(s->active)) ShowWindow(s->active, SW_RESTORE);
    std::vector<HWND> kids;
    for (HWND k : mdiChildren(client))
        if (IsWindowVisible(k) && !IsIconic(k) && !((how & MDITILE_SKIPDISABLED) && !IsWindowEnabled(k))) kids.push_back(k);
    RECT area = clientRectInClient(client);
    int n = static_cast<int>(kids.size());
    if (n == 0) return;
    if (msg == WM_MDICASCADE) {
        int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
        int cx = std::max<int>(100, area.right * 3 / 4);
        int cy = std::max<int>(60, area.bottom * 3 / 4);
        // Bottom of the z-order first, so the active window ends on top.
        for (int i = 0; i < n; ++i) {
            // With three children, kids[2] goes to the corner, kids[1] one step in and kids[0],
            // the top one, two steps in.
            HWND k = kids[static_cast<size_t>(n - 1 - i)];
            SetWindowPos(k, nullptr, step * i, step * i, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return;
    }
    bool horizontal = (how & MDITILE_HORIZONTAL) != 0;
    // The column count is the square root rounded up. Five windows give 3 columns and (5 + 2) / 3
    // = 2 rows.
    int cols = horizontal ? 1 : static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    int rows = (n + cols - 1) / cols;
    if (horizontal) rows = n;
    int i = 0;
    for (int c = 0; c < cols; ++c) {
        // The last column takes what is left: five windows split into 2, 2 and 1, and the single
        // one gets the full height.
        int inCol = c < cols - 1 ? rows : n - rows * (cols - 1);
        if (inCol <= 0) inCol = 1;
        for (int r = 0; r < inCol && i < n; ++r, ++i) {
            // Multiplying before dividing lets neighbours share an edge and leaves no gap at the
            // end: width 100 in 3 columns has edges at 0, 33, 66 and 100.
            int x0 = area.right * c / cols;
            int x1 = area.right * (c + 1) / cols;
            int y0 = area.bottom * r / inCol;
            int y1 = area.bottom * (r + 1) / inCol;
            SetWindowPos(kids[static_cast<size_t>(i)], nullptr, x0, y0, x1 - x0, y1 - y0, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

// Fills rows from the bottom left upwards. In an area of 500 by 400 with icons of 160 by 30, three
// fit in a row and the fourth goes to x 0, y 400 - 2 * 30 = 340.
void arrangeIcons(Window* client) {
    RECT area = clientRectInClient(client);
    int cx = GetSystemMetrics(SM_CXMINIMIZED);
    int cy = GetSystemMetrics(SM_CYMINIMIZED);
    // At least one per row, as this is a divisor below even when the area is narrower than an
    // icon.
    int perRow = std::max<int>(1, area.right / cx);
    int i = 0;
    for (HWND k : mdiChildren(client)) {
        if (!IsIconic(k)) continue;
        int x = (i % perRow) * cx;
        int y = area.bottom - (i / perRow + 1) * cy;
        SetWindowPos(k, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ++i;
    }
}

LRESULT CALLBACK mdiClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        // Messages that arrive before this find no state and go to DefWindowProc below.
        auto* s = attachState<MdiClientState>(hwnd);
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        if (auto* ccs = static_cast<CLIENTCREATESTRUCT*>(cs->lpCreateParams)) {
            s->windowMenu = ccs->hWindowMenu;
            s->firstChildId = ccs->idFirstChild;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    Window* w = fromHandle(hwnd);
    MdiClientState* s = clientState(w);
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_MDICREATE: return reinterpret_cast<LRESULT>(createChild(w, reinterpret_cast<MDICREATESTRUCT*>(lParam)));
        case WM_MDIDESTROY: {
            auto child = reinterpret_cast<HWND>(wParam);
            if (!IsWindow(child)) return 0;
            if (s->active == child) {
                // Another child takes over while this one still exists. If it is the only child
                // nothing happens here, and the next line clears the active child instead.
                activateNext(w, child, false);
                if (s->active == child) activateChild(w, nullptr);
            }
            DestroyWindow(child);
            // The refresh done during activation still listed this child, so the menu is built
            // again once it is gone.
            refreshWindowMenu(w);
            return 0;
        }
        case WM_MDIACTIVATE: activateChild(w, reinterpret_cast<HWND>(wParam)); return 0;
        case WM_MDIGETACTIVE:
            if (lParam) *reinterpret_cast<BOOL*>(lParam) = s->active && IsZoomed(s->active);
            return reinterpret_cast<LRESULT>(s->active);
        case WM_MDINEXT: {
            auto from = wParam ? reinterpret_cast<HWND>(wParam) : s->active;
            activateNext(w, from, lParam != 0);
            return 0;
        }
        case WM_MDIMAXIMIZE: ShowWindow(reinterpret_cast<HWND>(wParam), SW_SHOWMAXIMIZED); return 0;
        case WM_MDIRESTORE: ShowWindow(reinterpret_cast<HWND>(wParam), SW_RESTORE); return 0;
        case WM_MDICASCADE:
        case WM_MDITILE: arrange(w, msg, wParam); return TRUE;
        case WM_MDIICONARRANGE: arrangeIcons(w); return 0;
        case WM_MDISETMENU: {
            // The frame's previous menu is the result. A null wParam or lParam leaves the
            // corresponding menu as it is.
            Window* frame = w->parent;
            HMENU old = frame ? frame->menu : nullptr;
            if (wParam && frame) SetMenu(frame->handle, reinterpret_cast<HMENU>(wParam));
            if (lParam) s->windowMenu = reinterpret_cast<HMENU>(lParam);
            refreshWindowMenu(w);
            return reinterpret_cast<LRESULT>(old);
        }
        case WM_MDIREFRESHMENU:
            refreshWindowMenu(w);
            return reinterpret_cast<LRESULT>(w->parent ? w->parent->menu : nullptr);
        case WM_SIZE:
            // Keeps a maximised child filling the client with its borders pushed outside. With
            // borders of 4 and a top of 24, a client of 800 by 600 puts it at -4, -24 with size
            // 808 by 628.
            if (s->active && IsZoomed(s->active)) {
                RECT r;
                GetClientRect(hwnd, &r);
                Window* c = fromHandle(s->active);
                RECT in{c->clientRect.left - c->windowRect.left, c->clientRect.top - c->windowRect.top,
                        c->windowRect.right - c->clientRect.right, c->windowRect.bottom - c->clientRect.bottom};
                SetWindowPos(s->active, nullptr, -in.left, -in.top, r.right + in.left + in.right,
                             r.bottom + in.top + in.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
            }
            return 0;
        case WM_SETFOCUS:
            if (s->active && IsWindow(s->active)) SetFocus(s->active);
            return 0;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// Null unless the parent is an MDI client, in which case DefMDIChildProc treats the window as an
// ordinary one.
HWND clientOf(HWND child) {
    Window* w = fromHandle(child);
    return (w && w->parent && clientState(w->parent)) ? w->parent->handle : nullptr;
}

}  // namespace

namespace orv_user {

bool isMdiChild(const Window* w) { return w && w->parent && clientState(w->parent) && (w->exStyle & WS_EX_MDICHILD); }

// Only the loss of the active child matters here. The state is cleared first so that activateChild
// sends nothing to the window going away; then the first remaining child in the list takes over.
void mdiChildDestroyed(Window* client, Window* child) {
    MdiClientState* s = clientState(client);
    if (!s || s->active != child->handle) return;
    s->active = nullptr;
    for (HWND k : mdiChildren(client))
        if (k != child->handle) {
            activateChild(client, k);
            break;
        }
}

void registerMdiClientClass() {
    registerSystemClass("MDIClient", 0, mdiClientProc, 0, LoadCursor(nullptr, IDC_ARROW),
                        reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_APPWORKSPACE + 1)));
}

}  // namespace orv_user

LRESULT DefMDIChildProc(HWND child, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND client = clientOf(child);
    if (!client) return DefWindowProc(child, msg, wParam, lParam);
    switch (msg) {
        case WM_CHILDACTIVATE:
        case WM_SETFOCUS:
            // The check stops a loop, since activation itself sets the focus to the child.
            if (reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, 0)) != child)
                SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
            return 0;
        // Closing goes through the client, so that it can activate another child before this one
        // is destroyed.
        case WM_CLOSE: SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0); return 0;
        case WM_SYSCOMMAND:
            // The system uses the low four bits of an SC_ command itself, so they are masked off.
            switch (wParam & 0xFFF0) {
                case SC_NEXTWINDOW: SendMessage(client, WM_MDINEXT, reinterpret_cast<WPARAM>(child), 0); return 0;
                case SC_PREVWINDOW: SendMessage(client, WM_MDINEXT, reinterpret_cast<WPARAM>(child), 1); return 0;
                default: return DefWindowProc(child, msg, wParam, lParam);
            }
        case WM_SETTEXT: {
            // The new title must be stored first, because the refresh reads it back from the
            // window.
            LRESULT r = DefWindowProc(child, msg, wParam, lParam);
            refreshWindowMenu(fromHandle(client));
            return r;
        }
        default: return DefWindowProc(child, msg, wParam, lParam);
    }
}
LRESULT DefMDIChildProcA(HWND child, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefMDIChildProc(child, msg, wParam, lParam);
}

// When mdiClient is not an MDI client, everything goes to DefWindowProc.
LRESULT DefFrameProc(HWND frame, HWND mdiClient, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* client = fromHandle(mdiClient);
    MdiClientState* s = clientState(client);
    if (s) {
        switch (msg) {
            case WM_COMMAND: {
                UINT id = LOWORD(wParam);
                if (id >= s->firstChildId && id < s->firstChildId + 0x1000)
                    for (HWND k : mdiChildren(client))
                        if (static_cast<UINT>(GetDlgCtrlID(k)) == id) {
                            // Choosing a minimised child in the window menu restores it before
                            // activation.
                            if (IsIconic(k)) ShowWindow(k, SW_RESTORE);
                            SendMessage(mdiClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(k), 0);
                            return 0;
                        }
                return 0;
            }
            case WM_SIZE: {
                RECT r;
                GetClientRect(frame, &r);
                // The client takes the whole client area of the frame. Its own WM_SIZE then refits
                // a maximised child.
                MoveWindow(mdiClient, 0, 0, r.right, r.bottom, TRUE);
                return 0;
            }
            // Focus travels from the frame to the client, whose WM_SETFOCUS hands it to the active
            // child.
            case WM_SETFOCUS: SetFocus(mdiClient); return 0;
            case WM_NCACTIVATE:
                // The active child's caption follows the frame's; the break lets the frame's own
                // caption be handled as well.
                if (s->active && IsWindow(s->active)) SendMessage(s->active, WM_NCACTIVATE, wParam, lParam);
                break;
            default: break;
        }
    }
    return DefWindowProc(frame, msg, wParam, lParam);
}
LRESULT DefFrameProcA(HWND frame, HWND mdiClient, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefFrameProc(frame, mdiClient, msg, wParam, lParam);
}

// Call it from the message loop before dispatching; TRUE means the key has been used up.
BOOL TranslateMDISysAccel(HWND mdiClient, LPMSG msg) {
    MdiClientState* s = clientState(fromHandle(mdiClient));
    if (!s || !msg || !s->active || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    if (!(GetKeyState(VK_CONTROL) & 0x8000)) return FALSE;
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    WPARAM command = 0;
    if (msg->wParam == VK_F4) command = SC_CLOSE;
    // Ctrl+F6 and Ctrl+Tab move on, and Shift reverses the direction.
    if (msg->wParam == VK_F6 || msg->wParam == VK_TAB) command = shift ? SC_PREVWINDOW : SC_NEXTWINDOW;
    if (!command) return FALSE;
    // The child's procedure gets the command first; DefMDIChildProc turns the two window steps
    // into WM_MDINEXT.
    SendMessage(s->active, WM_SYSCOMMAND, command, 0);
    return TRUE;
}

HWND CreateMDIWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                     HWND parent, HINSTANCE instance, LPARAM param) {
    // A local struct is enough, since SendMessage returns only after the child has been created.
    MDICREATESTRUCT mcs{className, windowName, instance, x, y, width, height, style, param};
    return reinterpret_cast<HWND>(SendMessage(parent, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
}
