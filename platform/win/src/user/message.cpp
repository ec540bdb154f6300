// Sent messages (synchronous, re-entrant calls of window procedures), the
// posted-message queue and its retrieval in the Windows order: posted and
// input messages, the quit message, WM_PAINT, then WM_TIMER.
#include "user/user_internal.h"
#include "user/input_delivery.h"

#include <algorithm>

namespace orv_user {

namespace {

void fillTimeAndPos(MSG& m) {
    m.time = static_cast<DWORD>(GetTickCount());
    m.pt = state().cursorPos;
}

// Decides the place in the queue and who receives the message. Key and pointer entries are marked
// so that addresseeOf picks the window when the message is taken, not when it is queued.
enum class Queued {
    Posted,        // for its window, behind all that waits
    KeyInput,      // a key of the keyboard, behind all that waits, for the focus
    PointerInput,  // a pointer event, behind all that waits, for the capture
    // The character of a key just taken: behind the characters that wait,
    // ahead of the keys and pointer events that came after that key, so
    // that typed text keeps the order of its keys.
    Character,
};

// A key or a pointer event itself, not a character made of a key.
bool isDeviceInput(UINT message) {
    // Characters are left out so that a new one is placed behind those already waiting and not in
    // front of them.
    return isUserInputMessage(message) && message != WM_CHAR && message != WM_SYSCHAR && message != WM_DEADCHAR &&
           message != WM_SYSDEADCHAR;
}

void queueMessage(MSG m, Queued how) {
    UserState& s = state();
    const POINT pointer = m.pt;
    fillTimeAndPos(m);
    // A pointer event keeps the position where it happened; other messages get the cursor position
    // of this moment.
    if (how == Queued::PointerInput) m.pt = pointer;
    {
        // The guard covers just the insertion. It is released before wakeQueue, so whoever wakes
        // can lock the queue.
        std::lock_guard<std::mutex> guard(s.queueMutex);
        auto at = s.posted.end();
        // With WM_USER, WM_CHAR 'a' and the key-down of C waiting, a new 'b' goes in front of that
        // key-down. When no key or pointer event waits, it goes to the end.
        if (how == Queued::Character)
            at = std::find_if(s.posted.begin(), s.posted.end(),
                              [](const QueuedMessage& q) { return isDeviceInput(q.msg.message); });
        s.posted.insert(at, QueuedMessage{m, how == Queued::KeyInput, how == Queued::PointerInput});
    }
    wakeQueue();
}

}  // namespace

// Every call of a window's own procedure passes through here. sendDepth counts the calls now
// running, so a procedure that sends another message raises it to 2. The WindowLock is held
// throughout because the procedure may destroy its own window.
LRESULT callWindowProc(Window* w, WNDPROC proc, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!w || !proc) return 0;
    WindowLock lock(w);
    UserState& s = state();
    ++s.sendDepth;
    LRESULT r = proc(w->handle, msg, wParam, lParam);
    --s.sendDepth;
    return r;
}

// A window already marked destroyed no longer gets messages; the sender sees 0.
LRESULT send(Window* w, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!w || w->destroyed) return 0;
    return callWindowProc(w, w->proc, msg, wParam, lParam);
}

void notifyParentCommand(Window* control, UINT code) {
    if (!control || !control->parent) return;
    send(control->parent, WM_COMMAND, MAKEWPARAM(control->id, code), reinterpret_cast<LPARAM>(control->handle));
}

void notifyParentCommand(HWND control, UINT code) { notifyParentCommand(fromHandle(control), code); }

DWORD styleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)); }

// Fills in only the sender's handle and id. The caller must have set the notification code and any
// fields behind the header, and gets the parent's answer, or 0 without a parent.
LRESULT notifyParent(Window* control, NMHDR* header) {
    if (!control || !control->parent) return 0;
    header->hwndFrom = control->handle;
    header->idFrom = control->id;
    return send(control->parent, WM_NOTIFY, control->id, reinterpret_cast<LPARAM>(header));
}

void removeQueuedFor(HWND hwnd) {
    UserState& s = state();
    // Pointer events queued for this window are dropped as well, even if another window holds the
    // capture and would have received them.
    std::lock_guard<std::mutex> guard(s.queueMutex);
    // Keys stay: they go to whichever window has the focus when they are taken.
    s.posted.erase(std::remove_if(s.posted.begin(), s.posted.end(),
                                  [&](const QueuedMessage& q) { return !q.toFocus && q.msg.hwnd == hwnd; }),
                   s.posted.end());
}

// The fallback window receives the key only if no window has the focus when the key is taken.
void postKeyInput(HWND fallback, UINT msg, WPARAM wParam, LPARAM lParam) {
    queueMessage(MSG{fallback, msg, wParam, lParam, 0, {}}, Queued::KeyInput);
}

namespace {

// The point is a by-value copy, so the conversion leaves the caller's screen position intact.
LPARAM clientPoint(HWND window, POINT screen) {
    ScreenToClient(window, &screen);
    return MAKELPARAM(screen.x, screen.y);
}

}  // namespace

// Stores both forms of the position: client coordinates in lParam and the screen point in pt. For
// a client area starting at (100, 50), the screen point (110, 70) gives (10, 20). takeMessage
// needs the screen point to recompute lParam when the capture redirects the event.
void postPointerInput(HWND over, UINT msg, WPARAM keys, POINT screen) {
    queueMessage(MSG{over, msg, keys, clientPoint(over, screen), 0, screen}, Queued::PointerInput);
}

}  // namespace orv_user

using namespace orv_user;

namespace {

// A range of 0 to 0 means no filter; otherwise both ends are included.
bool inRange(UINT msg, UINT lo, UINT hi) { return (lo == 0 && hi == 0) || (msg >= lo && msg <= hi); }

// The window filter of GetMessage/PeekMessage: the window and its
// descendants; -1 selects messages without a window.
bool matchesWindow(HWND msgWindow, HWND filter) {
    if (!filter) return true;
    if (filter == reinterpret_cast<HWND>(static_cast<intptr_t>(-1))) return msgWindow == nullptr;
    if (msgWindow == filter) return true;
    Window* f = fromHandle(filter);
    Window* w = fromHandle(msgWindow);
    return f && w && isDescendant(f, w);
}

// Runs when a message leaves the queue, not when the input arrives, so the key state a program
// sees fits the message it is handling. Bit 0x80 means down, bit 0x01 is the toggle: from 0x00 a
// press gives 0x81, a repeat leaves 0x81, release gives 0x01 and the next press 0x80.
void trackKeyState(const MSG& m) {
    UserState& s = state();
    auto set = [&](int vk, bool down) {
        if (down) {
            if (!(s.keys[vk] & 0x80)) s.keys[vk] ^= 0x01;  // toggle on each new press
            s.keys[vk] |= 0x80;
        } else {
            s.keys[vk] &= static_cast<BYTE>(~0x80);
        }
    };
    switch (m.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: set(static_cast<int>(m.wParam & 0xFF), true); break;
        case WM_KEYUP:
        case WM_SYSKEYUP: set(static_cast<int>(m.wParam & 0xFF), false); break;
        case WM_LBUTTONDOWN: set(VK_LBUTTON, true); break;
        case WM_LBUTTONUP: set(VK_LBUTTON, false); break;
        case WM_RBUTTONDOWN: set(VK_RBUTTON, true); break;
        case WM_RBUTTONUP: set(VK_RBUTTON, false); break;
        case WM_MBUTTONDOWN: set(VK_MBUTTON, true); break;
        case WM_MBUTTONUP: set(VK_MBUTTON, false); break;
        default: break;
    }
}

// The window a queued message goes to if the program takes it now.
HWND addresseeOf(const QueuedMessage& q) {
    // Focus and capture are read at this moment, so a key typed before a focus change goes to the
    // new focus window. Without focus or capture, the window stored with the entry gets it.
    const UserState& s = state();
    if (q.toFocus && s.focus) return s.focus;
    if (q.toCapture && s.capture) return s.capture;
    return q.msg.hwnd;
}

// One look at the queue. Returns true with the message when one matches.
bool takeMessage(MSG* out, HWND hwnd, UINT lo, UINT hi, bool remove) {
    // Tries the sources in a fixed order, and a later one is reached only if no earlier one
    // matches both filters. With remove false nothing changes: the entry, the quit flag, the key
    // state and the timer's due time all stay.
    UserState& s = state();
    bool found = false, recaptured = false;
    {
        std::lock_guard<std::mutex> guard(s.queueMutex);
        for (auto it = s.posted.begin(); it != s.posted.end(); ++it) {
            // The filter is tested against the window that would receive the message now, which
            // may differ from the one stored in the entry.
            const HWND addressee = addresseeOf(*it);
            if (!inRange(it->msg.message, lo, hi) || !matchesWindow(addressee, hwnd)) continue;
            *out = it->msg;
            out->hwnd = addressee;
            found = true;
            recaptured = it->toCapture && addressee != it->msg.hwnd;
            if (remove) s.posted.erase(it);
            break;
        }
    }
    if (found) {
        // A pointer event that the capture took over: where it happened, in
        // the capturing window's client coordinates.
        if (recaptured) out->lParam = clientPoint(out->hwnd, out->pt);
        // Must come before the caller sees the message, as TranslateMessage reads Shift and Ctrl
        // from this state.
        if (remove) trackKeyState(*out);
        return true;
    }
    // The quit request is a flag and not a queue entry, so matching posted messages are delivered
    // before it. A filter for a particular window never sees it.
    if (s.quitPosted && inRange(WM_QUIT, lo, hi) &&
        (!hwnd || hwnd == reinterpret_cast<HWND>(static_cast<intptr_t>(-1)))) {
        *out = MSG{};
        out->message = WM_QUIT;
        out->wParam = static_cast<WPARAM>(s.quitCode);
        fillTimeAndPos(*out);
        if (remove) s.quitPosted = false;
        return true;
    }
    if (inRange(WM_PAINT, lo, hi)) {
        // WM_PAINT is made up on demand and has nothing to remove. It comes back on each look
        // until the window's update area is validated.
        if (Window* w = findWindowToPaint(hwnd)) {
            *out = MSG{};
            out->hwnd = w->handle;
            out->message = WM_PAINT;
            fillTimeAndPos(*out);
            return true;
        }
    }
    if (inRange(WM_TIMER, lo, hi)) {
        uint64_t now = nowMs();
        for (Timer& t : s.timers) {
            if (t.due > now || !matchesWindow(t.hwnd, hwnd)) continue;
            *out = MSG{};
            out->hwnd = t.hwnd;
            out->message = WM_TIMER;
            out->wParam = t.id;
            out->lParam = reinterpret_cast<LPARAM>(t.proc);
            fillTimeAndPos(*out);
            // The next tick counts from now, so missed ticks are not made up. A 100 ms timer due
            // at 1000 but taken at 1350 yields one message and is due again at 1450.
            if (remove) t.due = now + t.elapse;
            return true;
        }
    }
    return false;
}

bool inputMessageWaiting() {
    UserState& s = state();
    std::lock_guard<std::mutex> guard(s.queueMutex);
    return std::any_of(s.posted.begin(), s.posted.end(),
                       [](const QueuedMessage& q) { return isUserInputMessage(q.msg.message); });
}

// One look at the queue; with nothing there, queued user input may come.
bool takeMessageOrInput(MSG* out, HWND hwnd, UINT lo, UINT hi, bool remove) {
    // New input is fed only when nothing matches and no input message waits at all, even one the
    // filters reject. Input thus enters in small steps, behind matching posted, paint and timer
    // messages. After feeding, a second look applies the same filters.
    if (takeMessage(out, hwnd, lo, hi, remove)) return true;
    return !inputMessageWaiting() && feedQueuedInput() && takeMessage(out, hwnd, lo, hi, remove);
}

bool peek(MSG* msg, HWND hwnd, UINT lo, UINT hi, bool remove) {
    MSG m{};
    if (!takeMessageOrInput(&m, hwnd, lo, hi, remove)) return false;
    if (msg) *msg = m;
    // Only a removed message becomes the current one, which GetMessagePos and GetMessageTime
    // report.
    if (remove) state().current = m;
    return true;
}

// Sleeps until the next timer, at most 50 ms. A timer due in 20 ms gives 20, an overdue one 0, and
// none at all 50. The cap is applied before the cast, so a distant due time cannot overflow the
// int.
void waitForWork() {
    uint64_t due = 0;
    int timeout = 50;
    if (nextTimerDue(due)) {
        uint64_t now = nowMs();
        timeout = due <= now ? 0 : static_cast<int>(std::min<uint64_t>(due - now, 50));
    }
    waitQt(timeout);
}

}  // namespace

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd == HWND_BROADCAST) {
        // The handles are copied first, because a window procedure may create or close top-level
        // windows during the loop. Each is looked up again before its turn, so a window closed
        // meanwhile is skipped.
        std::vector<HWND> list;
        for (Window* w : state().topLevels) list.push_back(w->handle);
        for (HWND h : list)
            if (Window* w = fromHandle(h)) send(w, msg, wParam, lParam);
        return 0;
    }
    Window* w = fromHandle(hwnd);
    if (!w) {
        SetLastError(1400);
        return 0;
    }
    return send(w, msg, wParam, lParam);
}
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return SendMessage(hwnd, msg, wParam, lParam); }

// The flags and the time limit have no effect: the call returns when the procedure does. The
// return value 1 reports delivery, while the procedure's answer goes to result.
LRESULT SendMessageTimeout(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT, UINT, DWORD_PTR* result) {
    if (!IsWindow(hwnd) && hwnd != HWND_BROADCAST) return 0;
    LRESULT r = SendMessage(hwnd, msg, wParam, lParam);
    if (result) *result = static_cast<DWORD_PTR>(r);
    return 1;
}

BOOL SendNotifyMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(hwnd) && hwnd != HWND_BROADCAST) return FALSE;
    // The message is sent synchronously, so it has been handled when this returns.
    SendMessage(hwnd, msg, wParam, lParam);
    return TRUE;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!proc) return 0;
    Window* w = fromHandle(hwnd);
    // Without a known window there is nothing to lock, so the procedure is called directly. For a
    // known window the given procedure runs instead of the window's own, even if the window is
    // already marked destroyed.
    if (!w) return proc(hwnd, msg, wParam, lParam);
    return callWindowProc(w, proc, msg, wParam, lParam);
}
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return CallWindowProc(proc, hwnd, msg, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    UserState& s = state();
    if (hwnd == HWND_BROADCAST) {
        // Each top-level window gets its own queue entry. One that closes before its entry is
        // taken loses only that entry.
        std::vector<HWND> list;
        for (Window* w : s.topLevels) list.push_back(w->handle);
        for (HWND h : list) PostMessage(h, msg, wParam, lParam);
        return TRUE;
    }
    // A null window is allowed and makes a message without a window, which only an absent filter
    // or the -1 filter finds.
    if (hwnd && !IsWindow(hwnd)) {
        SetLastError(1400);
        return FALSE;
    }
    queueMessage(MSG{hwnd, msg, wParam, lParam, 0, {}}, Queued::Posted);
    return TRUE;
}
BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return PostMessage(hwnd, msg, wParam, lParam); }

// The thread id is ignored; the message goes into the one queue as a message without a window.
BOOL PostThreadMessage(DWORD, UINT msg, WPARAM wParam, LPARAM lParam) {
    return PostMessage(nullptr, msg, wParam, lParam);
}

// A second call before the quit message is taken only replaces the exit code, so the program still
// gets a single WM_QUIT.
void PostQuitMessage(int exitCode) {
    UserState& s = state();
    s.quitPosted = true;
    s.quitCode = exitCode;
    wakeQueue();
}

// Of the flags, only PM_REMOVE counts. Unlike GetMessage, it returns TRUE for WM_QUIT too, so the
// caller must check the message itself.
BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    pumpQt();
    return peek(msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}
BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    return PeekMessage(msg, hwnd, filterMin, filterMax, removeFlags);
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (hwnd && hwnd != reinterpret_cast<HWND>(static_cast<intptr_t>(-1)) && !IsWindow(hwnd)) {
        SetLastError(1400);
        // The -1 counts as true in a plain while condition; a caller's loop has to tell it apart
        // from TRUE.
        return -1;
    }
    // Blocks by pumping Qt, looking once and then sleeping briefly. Qt is pumped on every round,
    // so its events are handled even while no message matches the filters.
    for (;;) {
        pumpQt();
        MSG m{};
        if (peek(&m, hwnd, filterMin, filterMax, true)) {
            if (msg) *msg = m;
            return m.message == WM_QUIT ? FALSE : TRUE;
        }
        waitForWork();
    }
}
BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    return GetMessage(msg, hwnd, filterMin, filterMax);
}

BOOL WaitMessage() {
    for (;;) {
        pumpQt();
        MSG m{};
        // Looks without removing, so the message that ended the wait is still there for the next
        // GetMessage.
        if (takeMessageOrInput(&m, nullptr, 0, 0, false)) return TRUE;
        waitForWork();
    }
}

namespace {

// The characters of the punctuation keys of a US keyboard, plain and shifted.
int punctuationChar(int vk, bool shift) {
    static const struct {
        int vk;
        char plain, shifted;
    } keys[] = {{VK_OEM_1, ';', ':'},      {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'},
                {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},
                {VK_OEM_5, '\\', '|'},     {VK_OEM_6, ']', '}'},    {VK_OEM_7, '\'', '"'}};
    for (const auto& k : keys)
        if (k.vk == vk) return shift ? k.shifted : k.plain;
    return 0;
}

}  // namespace

// Queues the character a key-down stands for and leaves the key message itself as it is. It relies
// on the key having been taken with removal, since that is what updates the Shift and Ctrl state
// read here. Returns TRUE only if a character was queued.
BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    int vk = static_cast<int>(msg->wParam);
    const UserState& s = state();
    bool shift = (s.keys[VK_SHIFT] & 0x80) != 0;
    bool ctrl = (s.keys[VK_CONTROL] & 0x80) != 0;
    int ch = 0;
    if (vk >= 'A' && vk <= 'Z') {
        // For C this gives 3 with Ctrl, 67 ('C') with Shift and 99 ('c') alone.
        ch = ctrl ? vk - 'A' + 1 : (shift ? vk : vk - 'A' + 'a');
    } else if (vk >= '0' && vk <= '9' && !ctrl) {
        // The string is indexed by digit: Shift+2 gives '@'. A digit with Ctrl skips this branch,
        // reaches the default case below and produces no character.
        static const char shifted[] = ")!@#$%^&*(";
        ch = shift ? shifted[vk - '0'] : vk;
    } else if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) {
        ch = '0' + vk - VK_NUMPAD0;
    } else {
        switch (vk) {
            case VK_SPACE: ch = ' '; break;
            case VK_RETURN: ch = '\r'; break;
            case VK_BACK: ch = '\b'; break;
            case VK_TAB: ch = '\t'; break;
            case VK_ESCAPE: ch = 0x1B; break;
            case VK_DECIMAL: ch = '.'; break;
            case VK_SUBTRACT: ch = '-'; break;
            case VK_ADD: ch = '+'; break;
            default: ch = ctrl ? 0 : punctuationChar(vk, shift);
        }
        if (!ch) return FALSE;
    }
    // The window may have closed since the key was taken; a message without a window passes.
    if (msg->hwnd && !IsWindow(msg->hwnd)) return FALSE;
    const UINT character = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // Addressed to the window that got the key, not to the focus, so a focus change in between
    // does not split a key from its character.
    queueMessage(MSG{msg->hwnd, character, static_cast<WPARAM>(ch), msg->lParam, 0, {}}, Queued::Character);
    return TRUE;
}

namespace {

struct MouseMessageHook {
    WinMouseMessageHook hook = nullptr;
    void* context = nullptr;
};

MouseMessageHook& mouseMessageHook() {
    static MouseMessageHook h;
    return h;
}

}  // namespace

// Passing a null hook turns the observation off.
void winSetMouseMessageHook(WinMouseMessageHook hook, void* context) { mouseMessageHook() = {hook, context}; }

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg) return 0;
    // A timer with a callback never reaches a window procedure. It is handled before the window
    // lookup, so it works for timers without a window too. The callback gets the present tick
    // count, not the time stored in the message.
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, static_cast<DWORD>(GetTickCount()));
        return 0;
    }
    if (!fromHandle(msg->hwnd)) return 0;
    // The caller's message may be filled again while it is dispatched: a
    // loop inside (a modal dialog's) that takes its messages into the same
    // place, as the framework's current message is.
    const MSG dispatched = *msg;
    const UINT message = dispatched.message;
    if (const MouseMessageHook& h = mouseMessageHook(); h.hook && message >= WM_MOUSEFIRST && message <= WM_MOUSELAST)
        h.hook(&dispatched, h.context);
    Window* w = fromHandle(dispatched.hwnd);  // the hook may have closed it
    if (!w) return 0;
    // After the send, w may be gone. The lock's alive() has to be asked before w is touched again,
    // which is why it comes first in the WM_PAINT test.
    WindowLock lock(w);
    LRESULT r = send(w, message, dispatched.wParam, dispatched.lParam);
    // A window that does not validate its update area would get WM_PAINT
    // forever; Windows validates it after an unanswered WM_PAINT.
    if (message == WM_PAINT && lock.alive() && needsPaint(w) && !w->inPaint) ValidateRect(w->handle, nullptr);
    return r;
}
LRESULT DispatchMessageA(const MSG* msg) { return DispatchMessage(msg); }

DWORD GetMessagePos() {
    const MSG& m = state().current;
    // The position belongs to the last removed message and not to the cursor now. The casts to
    // SHORT keep negative coordinates, as on a monitor left of the primary one: x -5 is stored as
    // 0xFFFB.
    return static_cast<DWORD>(MAKELONG(static_cast<SHORT>(m.pt.x), static_cast<SHORT>(m.pt.y)));
}

LONG GetMessageTime() { return static_cast<LONG>(state().current.time); }

BOOL InSendMessage() { return FALSE; }

DWORD GetQueueStatus(UINT flags) {
    pumpQt();
    DWORD status = 0;
    UserState& s = state();
    {
        std::lock_guard<std::mutex> guard(s.queueMutex);
        for (const QueuedMessage& q : s.posted) {
            const MSG& m = q.msg;
            // The order of the tests matters: WM_MOUSEMOVE lies within the mouse range and would
            // count as a button if the range came first. Characters fall into the key range, so
            // they report QS_KEY.
            if (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST)
                status |= QS_KEY;
            else if (m.message == WM_MOUSEMOVE)
                status |= QS_MOUSEMOVE;
            else if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST)
                status |= QS_MOUSEBUTTON;
            else
                status |= QS_POSTMESSAGE;
        }
    }
    if (findWindowToPaint(nullptr)) status |= QS_PAINT;
    uint64_t due = 0;
    // A running timer counts only once it is due.
    if (nextTimerDue(due) && due <= nowMs()) status |= QS_TIMER;
    status &= flags;
    // Both words carry the same bits, so nothing is tracked as new since the last call. A due
    // timer alone gives 0x00100010.
    return (status << 16) | status;
}

BOOL GetInputState() { return (GetQueueStatus(QS_INPUT) & 0xFFFF) != 0; }

UINT RegisterWindowMessage(LPCSTR name) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    UserState& s = state();
    // The key is upper-cased, so "MyEvent" and "MYEVENT" share one id. A name keeps the id from
    // its first registration, and each new name takes the next number.
    std::string key = upper(name);
    auto it = s.registeredMessages.find(key);
    if (it != s.registeredMessages.end()) return it->second;
    UINT id = s.nextRegisteredMessage++;
    s.registeredMessages[key] = id;
    return id;
}
UINT RegisterWindowMessageA(LPCSTR name) { return RegisterWindowMessage(name); }
