// Mouse and key input as the user gives it: the path from a pointer or key
// event of the display to the messages our windows get. The display's peers
// call it, and so do scripts and tests that act as the user.
#include "user/input_delivery.h"

#include "user/nc_scrollbars.h"
#include "user/user_internal.h"

#include <deque>

namespace orv_user {

namespace {

// Whether the display reports the key held now, left or right for Shift
// and Ctrl.
bool heldOnDisplay(int virtualKey) {
    const BYTE* keys = state().asyncKeys;
    BYTE k = keys[virtualKey];
    if (virtualKey == VK_SHIFT) k |= keys[VK_LSHIFT] | keys[VK_RSHIFT];
    if (virtualKey == VK_CONTROL) k |= keys[VK_LCONTROL] | keys[VK_RCONTROL];
    return (k & 0x80) != 0;
}

}  // namespace

// The keys and buttons held when the pointer event happened, as the display
// gave them in order with it: a key message still waiting in the queue
// (a busy program) counts already, and one let go before the event does not.
WPARAM keyFlagsForMouse() {
    WPARAM f = 0;
    if (heldOnDisplay(VK_LBUTTON)) f |= MK_LBUTTON;
    if (heldOnDisplay(VK_RBUTTON)) f |= MK_RBUTTON;
    if (heldOnDisplay(VK_MBUTTON)) f |= MK_MBUTTON;
    if (heldOnDisplay(VK_SHIFT)) f |= MK_SHIFT;
    if (heldOnDisplay(VK_CONTROL)) f |= MK_CONTROL;
    return f;
}

void deliverMouse(HWND topLevel, POINT screen, MouseAction action, MouseButton button, bool doubleClick) {
    Window* top = fromHandle(topLevel);
    if (!top) return;
    state().cursorPos = screen;
    HWND target = state().capture;
    if (!target) {
        target = WindowFromPoint(screen);
        Window* t = fromHandle(target);
        if (!t || topLevelOf(t) != top) target = topLevel;
    }
    UINT msg = WM_MOUSEMOVE;
    const bool down = action == MouseAction::Press;
    const bool up = action == MouseAction::Release;
    if (down || up) {
        const int base = button == MouseButton::Right    ? WM_RBUTTONDOWN
                         : button == MouseButton::Middle ? WM_MBUTTONDOWN
                                                         : WM_LBUTTONDOWN;
        Window* t = fromHandle(target);
        const bool dbl = doubleClick && t && (t->cls->style & CS_DBLCLKS);
        msg = static_cast<UINT>(up ? base + 1 : (dbl ? base + 2 : base));
        if (down && state().active != topLevel) {
            LRESULT r = SendMessage(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(topLevel), MAKELPARAM(HTCLIENT, msg));
            if (r != MA_NOACTIVATE && r != MA_NOACTIVATEANDEAT) activateWindow(top, true);
            if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT) return;
        }
        if (down) SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(HTCLIENT, msg));
        const int vk = button == MouseButton::Right ? VK_RBUTTON : button == MouseButton::Middle ? VK_MBUTTON : VK_LBUTTON;
        state().asyncKeys[vk] = down ? 0x80 : 0;
    }
    // The left button on a scroll bar of the window: a non-client message.
    if (!state().capture && (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK)) {
        Window* t = fromHandle(target);
        if (int hit = t ? scrollBarHit(t, screen) : HTNOWHERE; hit != HTNOWHERE) {
            PostMessage(target, msg == WM_LBUTTONDOWN ? WM_NCLBUTTONDOWN : WM_NCLBUTTONDBLCLK, static_cast<WPARAM>(hit),
                        MAKELPARAM(screen.x, screen.y));
            return;
        }
    }
    WPARAM flags = keyFlagsForMouse();
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) flags |= MK_LBUTTON;
    if (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONDBLCLK) flags |= MK_RBUTTON;
    if (msg == WM_LBUTTONUP) flags &= ~static_cast<WPARAM>(MK_LBUTTON);
    if (msg == WM_RBUTTONUP) flags &= ~static_cast<WPARAM>(MK_RBUTTON);
    postPointerInput(target, msg, flags, screen);
}

void deliverKey(HWND fallback, int virtualKey, bool down, bool alt) {
    if (!virtualKey) return;
    state().asyncKeys[virtualKey & 0xFF] = down ? 0x80 : 0;
    const UINT msg = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    const LPARAM lp = 1 | (alt ? (1 << 29) : 0) | (down ? 0 : (3u << 30));
    postKeyInput(fallback, msg, static_cast<WPARAM>(virtualKey), lp);
}

void releaseModifiersLetGo(HWND fallback, bool shift, bool ctrl, bool alt) {
    const struct {
        int virtualKey;
        bool held;
    } modifiers[] = {{VK_SHIFT, shift}, {VK_CONTROL, ctrl}, {VK_MENU, alt}};
    for (const auto& m : modifiers)
        if (!m.held && (state().asyncKeys[m.virtualKey] & 0x80)) deliverKey(fallback, m.virtualKey, false, false);
}

bool isUserInputMessage(UINT message) {
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCRBUTTONUP);
}

namespace {

// One step of queued user input: a pointer event, a key event, or a key
// held or let go (a modifier around a click).
struct QueuedInput {
    enum class Kind { Mouse, Key, KeyState } kind;
    HWND window = nullptr;
    POINT screen{};
    UINT message = 0;
    int virtualKey = 0;
    bool down = false;
    bool alt = false;
};

std::deque<QueuedInput>& queuedInput() {
    static std::deque<QueuedInput> queue;
    return queue;
}


// The pointer event a mouse message stands for; false for another message.
bool mouseEventOf(UINT message, MouseAction* action, MouseButton* button, bool* doubleClick) {
    *action = MouseAction::Move;
    *button = MouseButton::Left;
    *doubleClick = false;
    switch (message) {
        case WM_MOUSEMOVE: return true;
        case WM_LBUTTONDBLCLK: *doubleClick = true; [[fallthrough]];
        case WM_LBUTTONDOWN: *action = MouseAction::Press; return true;
        case WM_LBUTTONUP: *action = MouseAction::Release; return true;
        case WM_RBUTTONDBLCLK: *doubleClick = true; [[fallthrough]];
        case WM_RBUTTONDOWN: *action = MouseAction::Press, *button = MouseButton::Right; return true;
        case WM_RBUTTONUP: *action = MouseAction::Release, *button = MouseButton::Right; return true;
        default: return false;
    }
}

// Delivers one queued step; true when it posted a message.
bool deliverQueued(const QueuedInput& in) {
    switch (in.kind) {
        case QueuedInput::Kind::KeyState: winSetKeyDown(in.virtualKey, in.down); return false;
        case QueuedInput::Kind::Key: deliverKey(GetActiveWindow(), in.virtualKey, in.down, in.alt); return true;
        case QueuedInput::Kind::Mouse: break;
    }
    if (!fromHandle(in.window)) return false;  // the window went away: the user's pointer is elsewhere
    MouseAction action;
    MouseButton button;
    bool doubleClick;
    mouseEventOf(in.message, &action, &button, &doubleClick);
    deliverMouse(in.window, in.screen, action, button, doubleClick);
    return true;
}

}  // namespace

bool feedQueuedInput() {
    auto& queue = queuedInput();
    while (!queue.empty()) {
        const QueuedInput next = queue.front();
        queue.pop_front();
        if (deliverQueued(next)) return true;
    }
    return false;
}

}  // namespace orv_user

BOOL winQueueMouseInput(HWND topLevel, POINT screen, UINT message) {
    orv_user::MouseAction action;
    orv_user::MouseButton button;
    bool doubleClick;
    if (!orv_user::mouseEventOf(message, &action, &button, &doubleClick) || !orv_user::fromHandle(topLevel)) return FALSE;
    orv_user::queuedInput().push_back({orv_user::QueuedInput::Kind::Mouse, topLevel, screen, message, 0, false, false});
    orv_user::wakeQueue();
    return TRUE;
}

BOOL winQueueKeyInput(int virtualKey, BOOL down, BOOL alt) {
    if (virtualKey <= 0 || virtualKey > 0xFF) return FALSE;
    orv_user::queuedInput().push_back(
        {orv_user::QueuedInput::Kind::Key, nullptr, {}, 0, virtualKey, down != FALSE, alt != FALSE});
    orv_user::wakeQueue();
    return TRUE;
}

BOOL winQueueKeyState(int virtualKey, BOOL down) {
    if (virtualKey <= 0 || virtualKey > 0xFF) return FALSE;
    orv_user::queuedInput().push_back({orv_user::QueuedInput::Kind::KeyState, nullptr, {}, 0, virtualKey, down != FALSE, false});
    return TRUE;
}

BOOL winInputQueued() { return orv_user::queuedInput().empty() ? FALSE : TRUE; }
