// Activation, keyboard focus, mouse capture, enabled state, the cursor and
// the key state.
#include "user/user_internal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace orv_user {

// Moves activation to the top-level window of w, or to no window if w is null. The old window gets
// its messages while s.active still names it; the new one gets them after the change.
void activateWindow(Window* w, bool byMouse) {
    UserState& s = state();
    if (w) w = topLevelOf(w);
    HWND newHandle = handleOf(w);
    if (s.active == newHandle) return;
    HWND oldHandle = s.active;
    if (Window* old = fromHandle(oldHandle)) {
        WindowLock lock(old);
        send(old, WM_NCACTIVATE, FALSE, 0);
        send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, (old->style & WS_MINIMIZE) ? 1 : 0),
             reinterpret_cast<LPARAM>(newHandle));
    }
    s.active = newHandle;
    if (!w) {
        if (Window* f = fromHandle(s.focus)) {
            // Cleared before the message, so a handler that calls GetFocus already sees no focus.
            s.focus = nullptr;
            send(f, WM_KILLFOCUS, 0, 0);
        }
        return;
    }
    WindowLock lock(w);
    if (!(w->exStyle & WS_EX_TOPMOST) || true) moveInZOrder(w, HWND_TOP);
    send(w, WM_NCACTIVATE, TRUE, 0);
    // The WM_NCACTIVATE handler may have destroyed the window or activated another one, and
    // WM_ACTIVATE would then be out of date.
    if (!lock.alive() || s.active != newHandle) return;
    send(w, WM_ACTIVATE, MAKEWPARAM(byMouse ? WA_CLICKACTIVE : WA_ACTIVE, (w->style & WS_MINIMIZE) ? 1 : 0),
         reinterpret_cast<LPARAM>(oldHandle));
    updatePeer(w);
}

// Clears the shared input handles that still name w, so later queries do not return a destroyed
// window. No messages are sent.
void windowDestroyedForInput(Window* w) {
    UserState& s = state();
    if (s.capture == w->handle) s.capture = nullptr;
    if (s.focus == w->handle) s.focus = nullptr;
    if (s.active == w->handle) s.active = nullptr;
    if (s.lockedUpdate == w->handle) s.lockedUpdate = nullptr;
}

}  // namespace orv_user

using namespace orv_user;

HWND SetFocus(HWND hwnd) {
    UserState& s = state();
    HWND old = s.focus;
    if (!hwnd) {
        if (Window* f = fromHandle(old)) {
            s.focus = nullptr;
            send(f, WM_KILLFOCUS, 0, 0);
        }
        return old;
    }
    Window* w = fromHandle(hwnd);
    if (!w) {
        SetLastError(1400);
        return nullptr;
    }
    if (hwnd == old) return old;
    for (Window* a = w; a; a = a->parent)
        if (a->style & (WS_DISABLED | WS_MINIMIZE)) {
            // A disabled window anywhere from w up through its parents refuses the focus, so a
            // control in a disabled dialog cannot take it.
            if (a->style & WS_DISABLED) return nullptr;
        }
    WindowLock lock(w);
    Window* top = topLevelOf(w);
    // The target's top-level window must be active first. Its activation handlers may destroy w or
    // move the focus, even to hwnd itself, so all of that is checked again and the old focus is
    // read anew.
    if (s.active != top->handle) {
        activateWindow(top, false);
        if (!lock.alive()) return nullptr;
        if (s.focus == hwnd) return old;
        old = s.focus;
    }
    if (Window* f = fromHandle(old)) {
        // No window has the focus while WM_KILLFOCUS is handled; its wParam names the window about
        // to get it.
        s.focus = nullptr;
        send(f, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
        if (!lock.alive()) return old;
    }
    s.focus = hwnd;
    send(w, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    // A handler may have destroyed the old window in the meantime, so its handle is returned only
    // if it is still valid.
    return IsWindow(old) ? old : nullptr;
}

HWND GetFocus() { return state().focus; }

HWND SetActiveWindow(HWND hwnd) {
    HWND old = state().active;
    Window* w = fromHandle(hwnd);
    if (hwnd && !w) {
        SetLastError(1400);
        return nullptr;
    }
    activateWindow(w, false);
    if (w) takeDisplayFocus(topLevelOf(w));
    return old;
}

HWND GetActiveWindow() { return state().active; }
// SetActiveWindow returns the previous window, which is null if none was active, so success is
// also judged by the window that is active now.
BOOL SetForegroundWindow(HWND hwnd) { return SetActiveWindow(hwnd) != nullptr || GetActiveWindow() == hwnd; }
HWND GetForegroundWindow() { return state().active; }

HWND SetCapture(HWND hwnd) {
    UserState& s = state();
    HWND old = s.capture;
    if (hwnd && !IsWindow(hwnd)) return nullptr;
    // Stored before WM_CAPTURECHANGED goes out, so the losing window's handler sees the new owner.
    // Capturing the same window again sends no message.
    s.capture = hwnd;
    followCaptureOnDisplay(hwnd);
    if (old && old != hwnd) SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

HWND GetCapture() { return state().capture; }

BOOL ReleaseCapture() {
    UserState& s = state();
    HWND old = s.capture;
    s.capture = nullptr;
    followCaptureOnDisplay(nullptr);
    if (old) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = fromHandle(hwnd);
    if (!w) {
        SetLastError(1400);
        return FALSE;
    }
    BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
    // Both sides are 0 or 1, so they are equal exactly when the state would not change: enabling
    // an enabled window compares 0 with 0 and sends nothing.
    if (wasDisabled == !enable) return wasDisabled;
    WindowLock lock(w);
    if (enable) {
        w->style &= ~static_cast<DWORD>(WS_DISABLED);
    } else {
        w->style |= WS_DISABLED;
        Window* f = fromHandle(state().focus);
        // A disabled window must not keep the keyboard, whether it or one of its descendants has
        // the focus.
        if (f && (f == w || isDescendant(w, f))) SetFocus(nullptr);
        if (state().capture == hwnd) ReleaseCapture();
    }
    // The focus and capture messages above, and WM_ENABLE itself, run handlers that may destroy
    // the window, so each step checks the lock first.
    if (lock.alive()) send(w, WM_ENABLE, enable ? TRUE : FALSE, 0);
    if (lock.alive()) invalidate(w, nullptr, true, false);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = fromHandle(hwnd);
    return w && !(w->style & WS_DISABLED);
}

BOOL ClipCursor(const RECT* rect) {
    UserState& s = state();
    s.cursorClipped = rect != nullptr;
    if (rect) {
        s.cursorClip = *rect;
        // The right and bottom edges are exclusive: left 10 and right 110 allow x from 10 to 109.
        // For an empty rectangle, std::max keeps the upper bound from falling below the lower,
        // which std::clamp requires.
        s.cursorPos.x = std::clamp<LONG>(s.cursorPos.x, rect->left, std::max(rect->left, rect->right - 1));
        s.cursorPos.y = std::clamp<LONG>(s.cursorPos.y, rect->top, std::max(rect->top, rect->bottom - 1));
    }
    return TRUE;
}

BOOL GetClipCursor(LPRECT rect) {
    if (!rect) return FALSE;
    const UserState& s = state();
    if (s.cursorClipped) {
        *rect = s.cursorClip;
    } else {
        *rect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    return TRUE;
}

BOOL GetCursorPos(LPPOINT point) {
    if (!point) return FALSE;
    *point = state().cursorPos;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    UserState& s = state();
    if (s.cursorClipped) {
        x = std::clamp<int>(x, s.cursorClip.left, std::max(s.cursorClip.left, s.cursorClip.right - 1));
        y = std::clamp<int>(y, s.cursorClip.top, std::max(s.cursorClip.top, s.cursorClip.bottom - 1));
    }
    s.cursorPos = {x, y};
    return TRUE;
}

namespace {
// Cursor handles: stock ids and resource ids map to small records that
// remember the id; the peer turns them into Qt cursor shapes.
struct CursorRecord {
    UINT id;
    // Part of the key: id 5 from two modules gives two records.
    HINSTANCE module;
};
// A cursor handle is the address of its record. The unique_ptr keeps that address fixed when the
// vector grows, and the list is never freed, so handles last as long as the process.
std::vector<std::unique_ptr<CursorRecord>>& cursorRecords() {
    static auto* list = new std::vector<std::unique_ptr<CursorRecord>>;
    return *list;
}
}  // namespace

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    if (!name) return nullptr;
    UINT id = 0;
    if (IS_INTRESOURCE(name)) {
        // Integer resource ids fit in 16 bits, so they cannot collide with the 0x10000 used below.
        id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name));
    } else {
        // Named cursor resources are not kept apart: one record per name.
        id = 0x10000;
    }
    // A module's cursor must exist among its resources. Stock cursors come with a null instance
    // and skip this check.
    if (instance) {
        HRSRC found = FindResource(instance, name, MAKEINTRESOURCE(12));  // RT_GROUP_CURSOR
        if (!found) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
    }
    // Loading the same cursor again returns the same handle.
    for (auto& c : cursorRecords())
        if (c->id == id && c->module == instance) return reinterpret_cast<HCURSOR>(c.get());
    cursorRecords().push_back(std::make_unique<CursorRecord>(CursorRecord{id, instance}));
    return reinterpret_cast<HCURSOR>(cursorRecords().back().get());
}
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) { return LoadCursor(instance, name); }

BOOL DestroyCursor(HCURSOR) { return TRUE; }  // cursor records are shared and kept

// Compares addresses without following the handle, so a null or unknown cursor gives 0.
UINT winCursorId(HCURSOR cursor) {
    for (auto& c : cursorRecords())
        if (reinterpret_cast<HCURSOR>(c.get()) == cursor) return c->id;
    return 0;
}

HCURSOR SetCursor(HCURSOR cursor) {
    UserState& s = state();
    HCURSOR old = s.cursor;
    s.cursor = cursor;
    return old;
}

HCURSOR GetCursor() { return state().cursor; }

// Returns the count after the change, so hide and show calls balance each other.
int ShowCursor(BOOL show) { return show ? ++state().cursorShowCount : --state().cursorShowCount; }

SHORT GetKeyState(int virtualKey) {
    BYTE k = state().keys[virtualKey & 0xFF];
    if (virtualKey == VK_SHIFT || virtualKey == VK_CONTROL || virtualKey == VK_MENU) {
        int left = virtualKey == VK_SHIFT ? VK_LSHIFT : virtualKey == VK_CONTROL ? VK_LCONTROL : VK_LMENU;
        // The general key is down if either side is. Each right-hand code directly follows its
        // left one, so VK_LSHIFT + 1 is VK_RSHIFT.
        k |= state().keys[left] | state().keys[left + 1];
    }
    SHORT r = 0;
    // Bit 0x80 of a table entry means down and becomes the sign bit of the result, so a caller may
    // test for a negative value. Bit 0x01 is the toggle state.
    if (k & 0x80) r = static_cast<SHORT>(0x8000);
    if (k & 0x01) r = static_cast<SHORT>(r | 1);
    return r;
}

SHORT GetAsyncKeyState(int virtualKey) {
    // Pending events are handled first, so that they can update the key tables before the read.
    pumpQt();
    const UserState& s = state();
    bool down = ((s.asyncKeys[virtualKey & 0xFF] | s.keys[virtualKey & 0xFF]) & 0x80) != 0;
    return down ? static_cast<SHORT>(0x8000) : static_cast<SHORT>(GetKeyState(virtualKey) & 0x8000);
}

BOOL GetKeyboardState(PBYTE keys) {
    if (!keys) return FALSE;
    // The caller's buffer must hold 256 bytes.
    std::memcpy(keys, state().keys, 256);
    return TRUE;
}

void winSetKeyDown(int virtualKey, bool down) {
    // Both tables change together, and only the down bit does, so the toggle bit survives.
    for (BYTE* table : {state().keys, state().asyncKeys}) {
        BYTE& k = table[virtualKey & 0xFF];
        if (down)
            k |= 0x80;
        else
            k &= static_cast<BYTE>(~0x80);
    }
}

namespace {
UINT beeps = 0;
}  // namespace

BOOL MessageBeep(UINT) {
    ++beeps;
    std::fputc('\a', stderr);
    return TRUE;
}

UINT winBeepCount() { return beeps; }

UINT GetDoubleClickTime() { return 500; }

BOOL DragDetect(HWND hwnd, POINT) {
    // Without a pressed button nothing is dragged; a posted move while the
    // left button is down counts as a drag.
    if (!(GetKeyState(VK_LBUTTON) & 0x8000)) return FALSE;
    MSG m;
    // The mouse messages examined are removed from the queue, including the one that decides the
    // result. The loop does not wait: an empty queue means no drag.
    while (PeekMessage(&m, hwnd, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
        if (m.message == WM_LBUTTONUP) return FALSE;
        if (m.message == WM_MOUSEMOVE) return TRUE;
    }
    return FALSE;
}
