// Geometry: positions, sizes, z-order, show states, the non-client frame
// and coordinate mapping.
#include "user/user_internal.h"

#include <algorithm>

namespace orv_user {

// Works out how far the frame reaches beyond the client area on each side. The sizing, dialog and
// plain borders exclude one another, the first match winning, while the client and static edges
// add to whichever was chosen. Caption and menu thicken the top alone.
void nonClientInsets(DWORD style, DWORD exStyle, bool hasMenu, RECT& in) {
    int edge = 0;
    if (style & WS_THICKFRAME)
        edge = GetSystemMetrics(SM_CXFRAME);
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        edge = GetSystemMetrics(SM_CXDLGFRAME);
    else if (style & WS_BORDER)
        edge = GetSystemMetrics(SM_CXBORDER);
    if (exStyle & WS_EX_CLIENTEDGE) edge += GetSystemMetrics(SM_CXEDGE);
    if (exStyle & WS_EX_STATICEDGE) edge += 1;
    in = {edge, edge, edge, edge};
    // WS_CAPTION is made of the bits WS_BORDER and WS_DLGFRAME, so the whole mask is compared; a
    // plain border would otherwise count as a title bar.
    if ((style & WS_CAPTION) == WS_CAPTION)
        in.top += (exStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
    if (hasMenu) in.top += GetSystemMetrics(SM_CYMENU);
}

RECT clientRectInClient(const Window* w) {
    return {0, 0, w->clientRect.right - w->clientRect.left, w->clientRect.bottom - w->clientRect.top};
}

// Both rectangles of a window are kept in its parent's client coordinates, or in screen
// coordinates without a parent. Adding the client origins of all ancestors therefore gives the
// screen position: a client area at (10, 20) in a parent whose own is at (100, 50) starts at (110,
// 70).
POINT clientOriginOnScreen(const Window* w) {
    POINT p{w->clientRect.left, w->clientRect.top};
    for (const Window* a = w->parent; a; a = a->parent) {
        p.x += a->clientRect.left;
        p.y += a->clientRect.top;
    }
    return p;
}

// A window whose own WS_VISIBLE bit is set still counts as hidden here when an ancestor lacks the
// bit.
bool isVisibleOnScreen(const Window* w) {
    for (const Window* a = w; a; a = a->parent)
        if (!(a->style & WS_VISIBLE)) return false;
    return true;
}

// Sibling lists run from front to back, so the first entry is the highest window. The window is
// taken out before its new place is sought, which keeps it from being listed twice. HWND_TOPMOST
// and HWND_NOTOPMOST first change the style bit and then go on as HWND_TOP, so the bit must be
// settled before the place is chosen.
void moveInZOrder(Window* w, HWND insertAfter) {
    auto& list = w->parent ? w->parent->children : state().topLevels;
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
    if (insertAfter == HWND_TOPMOST) {
        w->exStyle |= WS_EX_TOPMOST;
        insertAfter = HWND_TOP;
    } else if (insertAfter == HWND_NOTOPMOST) {
        w->exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
        insertAfter = HWND_TOP;
    }
    if (insertAfter == HWND_BOTTOM) {
        list.push_back(w);
        return;
    }
    if (insertAfter == HWND_TOP) {
        // Top-level windows that are not topmost stay under topmost ones.
        auto pos = list.begin();
        // With two topmost windows ahead of A, an ordinary window lands at index 2, directly in
        // front of A.
        if (!w->parent && !(w->exStyle & WS_EX_TOPMOST))
            while (pos != list.end() && ((*pos)->exStyle & WS_EX_TOPMOST)) ++pos;
        list.insert(pos, w);
        return;
    }
    Window* after = fromHandle(insertAfter);
    auto it = std::find(list.begin(), list.end(), after);
    if (it == list.end())
        list.insert(list.begin(), w);
    else
        list.insert(it + 1, w);
}

// The common path for moving, sizing, restacking, showing and hiding. The window's handler may
// alter the request first; then z-order, rectangles and style are updated, repainting is
// requested, and WM_WINDOWPOSCHANGED reports the result before activation and focus are dealt
// with. A handler can destroy the window during a send, so the lock is asked before w is used
// again.
void applyWindowPos(Window* w, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    WindowLock lock(w);
    if (flags & SWP_NOMOVE) {
        x = w->windowRect.left;
        y = w->windowRect.top;
    }
    if (flags & SWP_NOSIZE) {
        cx = w->windowRect.right - w->windowRect.left;
        cy = w->windowRect.bottom - w->windowRect.top;
    }
    // moveInZOrder removes the window before looking for insertAfter, so a window placed after
    // itself would not be found and would jump to the front. Dropping the z-order change leaves it
    // where it is.
    if (!(flags & SWP_NOZORDER) && insertAfter == w->handle) flags |= SWP_NOZORDER;
    // Requests to show a shown window or hide a hidden one are dropped here, so the later steps
    // for a change of visibility do not run for them.
    if ((flags & SWP_SHOWWINDOW) && (w->style & WS_VISIBLE)) flags &= ~static_cast<UINT>(SWP_SHOWWINDOW);
    if ((flags & SWP_HIDEWINDOW) && !(w->style & WS_VISIBLE)) flags &= ~static_cast<UINT>(SWP_HIDEWINDOW);
    WINDOWPOS wp{w->handle, insertAfter, x, y, std::max(cx, 0), std::max(cy, 0), flags};
    if (!(flags & SWP_NOSENDCHANGING)) {
        send(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        if (!lock.alive()) return;
    }
    // The handler may have rewritten any field of wp, so from here on flags, position and size
    // come from wp and no longer from the arguments. That is also why the size is clamped to zero
    // a second time below.
    flags = wp.flags;
    RECT oldClient = w->clientRect;
    bool wasVisible = isVisibleOnScreen(w);
    RECT oldWindow = w->windowRect;
    if (!(flags & SWP_NOZORDER)) moveInZOrder(w, wp.hwndInsertAfter);
    w->windowRect = {wp.x, wp.y, wp.x + std::max(wp.cx, 0), wp.y + std::max(wp.cy, 0)};
    bool geometryChanged = !EqualRect(&oldWindow, &w->windowRect);
    if (geometryChanged || (flags & SWP_FRAMECHANGED)) {
        if (w->style & WS_MINIMIZE) {
            // A minimised window has an empty client area at its top left corner, and
            // WM_NCCALCSIZE is not sent for it.
            w->clientRect = {w->windowRect.left, w->windowRect.top, w->windowRect.left, w->windowRect.top};
        } else {
            RECT r = w->windowRect;
            // With wParam FALSE the message carries a single RECT: the window rectangle goes in
            // and the handler turns it into the client rectangle, in the same coordinates.
            send(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
            if (!lock.alive()) return;
            w->clientRect = r;
        }
    }
    if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) w->style &= ~static_cast<DWORD>(WS_VISIBLE);

    bool windowResized = (oldWindow.right - oldWindow.left != w->windowRect.right - w->windowRect.left) ||
                         (oldWindow.bottom - oldWindow.top != w->windowRect.bottom - w->windowRect.top);
    bool frameChanged = hasFrame(w) && (windowResized || (flags & (SWP_FRAMECHANGED | SWP_SHOWWINDOW)));
    if (frameChanged) w->framePending = true;
    bool clientResized = (oldClient.right - oldClient.left != w->clientRect.right - w->clientRect.left) ||
                         (oldClient.bottom - oldClient.top != w->clientRect.bottom - w->clientRect.top);
    bool clientMoved = oldClient.left != w->clientRect.left || oldClient.top != w->clientRect.top;
    // These marks go into wp.flags alone, for the receiver of WM_WINDOWPOSCHANGED; the local flags
    // that steer the rest of this function stay unchanged.
    if (!clientResized) wp.flags |= kNoClientSize;
    if (!clientMoved) wp.flags |= kNoClientMove;

    bool nowVisible = isVisibleOnScreen(w);
    if (!(flags & SWP_NOREDRAW)) {
        if (nowVisible && (!wasVisible || clientResized || frameChanged || (flags & SWP_FRAMECHANGED)))
            invalidate(w, nullptr, true, true);
        // The old rectangle is in the parent's client coordinates, so it can be handed on as it
        // is. It marks the area the window has uncovered by moving, shrinking or hiding.
        if (w->parent && wasVisible && (!nowVisible || geometryChanged)) {
            invalidate(w->parent, &oldWindow, true, false);
        }
    }
    // Report the rectangle that was really applied, after the handler's changes and the clamping.
    wp.x = w->windowRect.left;
    wp.y = w->windowRect.top;
    wp.cx = w->windowRect.right - w->windowRect.left;
    wp.cy = w->windowRect.bottom - w->windowRect.top;
    send(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    if (!lock.alive()) return;
    updatePeer(w);
    if (!(flags & SWP_NOACTIVATE) && nowVisible) {
        if (!w->parent)
            activateWindow(w, false);
        else
            send(w, WM_CHILDACTIVATE);
    }
    // A window that has just been hidden is not visible, so the activation step above was skipped
    // for it.
    if ((flags & SWP_HIDEWINDOW) && state().active == w->handle) {
        // Hand activation to the owner or the next visible top-level window.
        Window* next = w->owner && (w->owner->style & WS_VISIBLE) ? w->owner : nullptr;
        // The list runs front to back, so the first match is the highest usable window. Without
        // one, next stays null and no window is named to take over.
        if (!next)
            for (Window* t : state().topLevels)
                if (t != w && (t->style & WS_VISIBLE) && !(t->style & WS_DISABLED)) {
                    next = t;
                    break;
                }
        activateWindow(next, false);
    }
    if ((flags & SWP_HIDEWINDOW) && lock.alive()) {
        Window* f = fromHandle(state().focus);
        // Focus must not stay inside a hidden window. A child passes it to its parent; a top-level
        // window clears it only if it is still the active one, so focus that moved with the
        // activation above is left alone.
        if (f && (f == w || isDescendant(w, f))) {
            if (w->parent)
                SetFocus(w->parent->handle);
            else if (state().active == w->handle)
                SetFocus(nullptr);
        }
    }
}

}  // namespace orv_user

using namespace orv_user;

namespace {

// The size and place of a maximised window: its client area covers the
// parent's client area (or the screen) and the frame lies outside.
RECT maximizedRect(Window* w) {
    RECT area{};
    if (w->parent)
        area = clientRectInClient(w->parent);
    else
        SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    RECT in{};
    nonClientInsets(w->style, w->exStyle, w->menu && !(w->style & WS_CHILD), in);
    RECT r{area.left - in.left, area.top - in.top, area.right + in.right, area.bottom + in.bottom};
    // nonClientInsets counted the menu in the top inset, and this takes it back. With a 4 pixel
    // border, a 20 pixel caption and a 20 pixel menu the inset is 44, and the top ends at 24 above
    // the area, not 44.
    if (w->menu && !(w->style & WS_CHILD)) r.top += GetSystemMetrics(SM_CYMENU);  // the menu bar stays visible
    MINMAXINFO mmi{};
    mmi.ptMaxSize = {r.right - r.left, r.bottom - r.top};
    mmi.ptMaxPosition = {r.left, r.top};
    mmi.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    // The handler may replace the proposed maximised size and position, and the result is built
    // from what it leaves there. The tracking limits are offered to it but not applied here. The
    // send may also destroy the window, so callers must check for that.
    send(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    return {mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + mmi.ptMaxSize.x,
            mmi.ptMaxPosition.y + mmi.ptMaxSize.y};
}

// Minimised windows line up along the bottom of their parent (or screen).
RECT minimizedRect(Window* w) {
    int cx = GetSystemMetrics(SM_CXMINIMIZED);
    int cy = GetSystemMetrics(SM_CYMINIMIZED);
    RECT area{};
    if (w->parent)
        area = clientRectInClient(w->parent);
    else
        SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    const auto& siblings = w->parent ? w->parent->children : state().topLevels;
    int slot = 0;
    // Take the first free slot from the left. With 160 by 30 slots and an area 600 high, slot 0
    // starts at (0, 570) and slot 1 at (160, 570). A slot is taken only if a minimised sibling has
    // exactly that corner, so one that was moved away frees its slot. Each sibling can block one
    // slot at most, so the search ends.
    for (;; ++slot) {
        RECT r{area.left + slot * cx, area.bottom - cy, area.left + (slot + 1) * cx, area.bottom};
        bool taken = false;
        for (Window* s : siblings)
            if (s != w && (s->style & WS_MINIMIZE) && s->windowRect.left == r.left && s->windowRect.top == r.top)
                taken = true;
        if (!taken) return r;
    }
}

// Must run before the state bits change, as it stores the rectangle only for a window in neither
// state. Going from maximised to minimised therefore keeps the rectangle from before the first
// change.
void rememberNormal(Window* w) {
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) {
        w->normalRect = w->windowRect;
        w->normalRectValid = true;
    }
}

}  // namespace

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* w = fromHandle(hwnd);
    if (!w) {
        SetLastError(1400);
        return FALSE;
    }
    // Announces a real change from hidden to shown before it happens. showWindowState sends its
    // own WM_SHOWWINDOW and calls applyWindowPos directly, so the message is not sent twice.
    if ((flags & SWP_SHOWWINDOW) && !(w->style & WS_VISIBLE) && !(flags & SWP_HIDEWINDOW)) {
        WindowLock lock(w);
        send(w, WM_SHOWWINDOW, TRUE, 0);
        if (!lock.alive()) return FALSE;
    }
    applyWindowPos(w, insertAfter, x, y, cx, cy, flags);
    return TRUE;
}

struct HDWP__ {
    std::vector<WINDOWPOS> positions;
};

// The count merely reserves space; the batch can grow beyond it, and a negative count is taken as
// zero.
HDWP BeginDeferWindowPos(int count) {
    auto* d = new HDWP__;
    d->positions.reserve(static_cast<size_t>(std::max(count, 0)));
    return d;
}

// Callers must go on with the returned handle. An invalid window frees the whole batch and gives
// null, after which the old handle must not be used; passing that null on simply gives null again.
HDWP DeferWindowPos(HDWP info, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    if (!info) return nullptr;
    if (!IsWindow(hwnd)) {
        delete info;
        SetLastError(1400);
        return nullptr;
    }
    // A second request for the same window replaces the first one entirely, flags included, but
    // keeps its turn in the batch.
    for (WINDOWPOS& p : info->positions)
        if (p.hwnd == hwnd) {
            p = {hwnd, insertAfter, x, y, cx, cy, flags};
            return info;
        }
    info->positions.push_back({hwnd, insertAfter, x, y, cx, cy, flags});
    return info;
}

BOOL EndDeferWindowPos(HDWP info) {
    if (!info) return FALSE;
    // The batch is emptied and freed before any window is moved, since SetWindowPos runs message
    // handlers. Those may destroy windows later in the list, hence the IsWindow test for each
    // entry.
    std::vector<WINDOWPOS> list = std::move(info->positions);
    delete info;
    for (const WINDOWPOS& p : list)
        if (IsWindow(p.hwnd)) SetWindowPos(p.hwnd, p.hwndInsertAfter, p.x, p.y, p.cx, p.cy, p.flags);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// SWP_NOACTIVATE is absent, so a visible top-level window is activated as well as raised.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

namespace {

// Sets the show state `command` asks for; with `show` false only the minimised
// or maximised state and its rectangle, leaving the window hidden, as a window
// made with WS_MINIMIZE or WS_MAXIMIZE but without WS_VISIBLE is.
BOOL showWindowState(Window* w, int command, bool show) {
    // Each command is turned into a target rectangle and a set of flags, which go to
    // applyWindowPos in one call. The result tells whether the window's own WS_VISIBLE bit was set
    // beforehand, not whether the command worked.
    WindowLock lock(w);
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    bool child = (w->style & WS_CHILD) != 0;
    UINT flags = SWP_NOZORDER;
    RECT target = w->windowRect;
    bool stateChange = false;
    switch (command) {
        case SW_HIDE:
            if (!wasVisible) return FALSE;
            flags |= SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE;
            break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
            // The normal rectangle is saved while the old style bits are still in place. A window
            // that is already minimised keeps its present spot.
            if (!(w->style & WS_MINIMIZE)) {
                rememberNormal(w);
                w->style = (w->style | WS_MINIMIZE) & ~static_cast<DWORD>(WS_MAXIMIZE);
                target = minimizedRect(w);
                stateChange = true;
            }
            // SWP_FRAMECHANGED makes applyWindowPos recompute the client area for the new state
            // even if the window rectangle happens to stay the same.
            flags |= SWP_SHOWWINDOW | (stateChange ? SWP_FRAMECHANGED : 0);
            if (command != SW_SHOWMINIMIZED || child) flags |= SWP_NOACTIVATE;
            break;
        case SW_SHOWMAXIMIZED:
            if (!(w->style & WS_MAXIMIZE)) {
                rememberNormal(w);
                w->style = (w->style | WS_MAXIMIZE) & ~static_cast<DWORD>(WS_MINIMIZE);
                stateChange = true;
            }
            target = maximizedRect(w);
            // maximizedRect sends WM_GETMINMAXINFO, whose handler may have destroyed the window.
            if (!lock.alive()) return FALSE;
            flags |= SWP_SHOWWINDOW | (stateChange ? SWP_FRAMECHANGED : 0);
            if (child) flags |= SWP_NOACTIVATE;
            break;
        case SW_RESTORE:
        case SW_SHOWNORMAL:
        case SW_SHOWDEFAULT:
            if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
                w->style &= ~static_cast<DWORD>(WS_MINIMIZE | WS_MAXIMIZE);
                // Without a stored rectangle the window loses the state bits but keeps its present
                // place and size.
                if (w->normalRectValid) target = w->normalRect;
                stateChange = true;
            }
            flags |= SWP_SHOWWINDOW | (stateChange ? SWP_FRAMECHANGED : 0);
            if (child) flags |= SWP_NOACTIVATE;
            break;
        case SW_SHOWNOACTIVATE:
        case SW_SHOWNA:
            flags |= SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE;
            break;
        case SW_SHOW:
        default:
            flags |= SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE;
            if (child) flags |= SWP_NOACTIVATE;
            break;
    }
    // Only a change of state brings a new rectangle; otherwise the window stays where it is.
    if (!stateChange && command != SW_HIDE) flags |= SWP_NOMOVE | SWP_NOSIZE;
    // Dropping SWP_SHOWWINDOW here also keeps becomesVisible false below, so a window prepared
    // while hidden gets no WM_SHOWWINDOW.
    if (!show) flags = (flags & ~static_cast<UINT>(SWP_SHOWWINDOW)) | SWP_NOACTIVATE;
    bool becomesVisible = !wasVisible && (flags & SWP_SHOWWINDOW);
    if (becomesVisible || command == SW_HIDE) {
        send(w, WM_SHOWWINDOW, command != SW_HIDE, 0);
        if (!lock.alive()) return wasVisible;
    }
    applyWindowPos(w, nullptr, target.left, target.top, target.right - target.left, target.bottom - target.top,
                   flags);
    return wasVisible;
}

}  // namespace

BOOL ShowWindow(HWND hwnd, int command) {
    Window* w = fromHandle(hwnd);
    if (!w) {
        SetLastError(1400);
        return FALSE;
    }
    return showWindowState(w, command, true);
}

namespace orv_user {

// Call this only when `style` has WS_MINIMIZE or WS_MAXIMIZE, because anything not minimised is
// treated as maximised. w->style must not hold the requested bit yet, or showWindowState sees no
// change and leaves the rectangle alone. If both bits are given, minimising wins.
void applyCreationShowState(Window* w, DWORD style) {
    const bool minimize = (style & WS_MINIMIZE) != 0;
    if (style & WS_VISIBLE)
        showWindowState(w, minimize ? SW_SHOWMINNOACTIVE : SW_SHOWMAXIMIZED, true);
    else
        showWindowState(w, minimize ? SW_MINIMIZE : SW_MAXIMIZE, false);
}

}  // namespace orv_user

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = fromHandle(hwnd);
    return w && isVisibleOnScreen(w);
}

BOOL IsIconic(HWND hwnd) {
    Window* w = fromHandle(hwnd);
    return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = fromHandle(hwnd);
    return w && (w->style & WS_MAXIMIZE);
}

BOOL OpenIcon(HWND hwnd) {
    if (!IsIconic(hwnd)) return FALSE;
    ShowWindow(hwnd, SW_SHOWNORMAL);
    return TRUE;
}

// Despite its name this minimises the window and does not destroy it.
BOOL CloseWindow(HWND hwnd) {
    if (!IsWindow(hwnd)) return FALSE;
    ShowWindow(hwnd, SW_MINIMIZE);
    return TRUE;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
    Window* w = fromHandle(hwnd);
    if (!w || !placement) return FALSE;
    placement->flags = 0;
    // The state bits are tested before visibility, so a hidden window that is minimised still
    // reports SW_SHOWMINIMIZED.
    placement->showCmd = (w->style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                         : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                         : (w->style & WS_VISIBLE)  ? SW_SHOWNORMAL
                                                    : SW_HIDE;
    placement->ptMinPosition = {-1, -1};
    placement->ptMaxPosition = {-1, -1};
    // For a minimised or maximised window this is the rectangle a restore would bring back, not
    // the one it occupies now.
    placement->rcNormalPosition =
        (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) && w->normalRectValid ? w->normalRect : w->windowRect;
    return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
    Window* w = fromHandle(hwnd);
    if (!w || !placement) return FALSE;
    const RECT& r = placement->rcNormalPosition;
    // The window does not move yet in these states; the rectangle is stored for the next restore.
    // It must be stored before ShowWindow below, so that SW_SHOWNORMAL on a maximised window goes
    // straight to the new place.
    if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        w->normalRect = r;
        w->normalRectValid = true;
    } else {
        SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
        w->normalRect = r;
        w->normalRectValid = true;
    }
    ShowWindow(hwnd, static_cast<int>(placement->showCmd));
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* w = fromHandle(hwnd);
    if (!w || !rect) {
        SetLastError(1400);
        return FALSE;
    }
    *rect = w->windowRect;
    // A child's rectangle is relative to its parent's client area and needs shifting; a top-level
    // window's is already in screen coordinates.
    if (w->parent) {
        POINT o = clientOriginOnScreen(w->parent);
        OffsetRect(rect, o.x, o.y);
    }
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    Window* w = fromHandle(hwnd);
    if (!w || !rect) {
        SetLastError(1400);
        return FALSE;
    }
    *rect = clientRectInClient(w);
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    Window* w = fromHandle(hwnd);
    if (!w || !point) return FALSE;
    POINT o = clientOriginOnScreen(w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    Window* w = fromHandle(hwnd);
    if (!w || !point) return FALSE;
    POINT o = clientOriginOnScreen(w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

// A null window stands for the screen, with origin (0, 0). Points move by the difference of the
// two client origins: from (100, 50) to (30, 40) adds 70 and 10. The same offsets are returned, x
// in the low word and y in the high word. An unknown window gives 0 and leaves the points alone,
// but 0 is also the result when both origins agree.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT a{0, 0};
    POINT b{0, 0};
    if (from) {
        Window* w = fromHandle(from);
        if (!w) return 0;
        a = clientOriginOnScreen(w);
    }
    if (to) {
        Window* w = fromHandle(to);
        if (!w) return 0;
        b = clientOriginOnScreen(w);
    }
    LONG dx = a.x - b.x;
    LONG dy = a.y - b.y;
    for (UINT i = 0; i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return static_cast<int>(MAKELONG(static_cast<SHORT>(dx), static_cast<SHORT>(dy)));
}

// Grows a wanted client rectangle to the window rectangle around it. With insets of 4 at the sides
// and bottom and 24 at the top, (0, 0, 200, 100) becomes (-4, -24, 204, 104).
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rect) return FALSE;
    RECT in{};
    nonClientInsets(style, exStyle, menu != FALSE, in);
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

namespace {

// The deepest visible window under a screen point, in z-order.
Window* hitWindow(const std::vector<Window*>& list, POINT screen, bool skipDisabled) {
    for (Window* w : list) {
        if (!(w->style & WS_VISIBLE)) continue;
        RECT r;
        GetWindowRect(w->handle, &r);
        if (!PtInRect(&r, screen)) continue;
        if (skipDisabled && (w->style & WS_DISABLED)) return w;
        POINT o = clientOriginOnScreen(w);
        RECT client = clientRectInClient(w);
        OffsetRect(&client, o.x, o.y);
        // Children are searched only when the point lies in the client area; over the frame the
        // window itself is the answer.
        if (PtInRect(&client, screen))
            if (Window* c = hitWindow(w->children, screen, skipDisabled)) return c;
        // A child that lets the point through (HTTRANSPARENT) leaves it to
        // the windows under it.
        if (w->parent && send(w, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) == HTTRANSPARENT) continue;
        return w;
    }
    return nullptr;
}

}  // namespace

HWND WindowFromPoint(POINT point) { return handleOf(hitWindow(state().topLevels, point, true)); }

// The point and the children's window rectangles are both in the parent's client coordinates, so
// they compare directly. Only direct children are looked at, front to back, and the flags decide
// which are passed over. A point outside the client area gives null; one that meets no child gives
// the parent itself.
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags) {
    Window* p = fromHandle(parent);
    if (!p) return nullptr;
    RECT client = clientRectInClient(p);
    if (!PtInRect(&client, point)) return nullptr;
    for (Window* c : p->children) {
        if ((flags & CWP_SKIPINVISIBLE) && !(c->style & WS_VISIBLE)) continue;
        if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED)) continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT)) continue;
        if (PtInRect(&c->windowRect, point)) return c->handle;
    }
    return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) { return ChildWindowFromPointEx(parent, point, CWP_ALL); }
