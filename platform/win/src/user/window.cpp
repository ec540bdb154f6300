// Window objects: handles, creation and destruction with the Windows
// message order, relations, text, window longs and properties.
#include "user/user_internal.h"

#include <QImage>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>

namespace orv_user {

// The state is never deleted, so no destructor runs for it at exit and code running that late can
// still look windows up.
UserState& state() {
    static UserState* s = new UserState;  // lives as long as the process
    return *s;
}

// The steady clock does not jump when the system time is changed, so only differences between two
// results mean anything.
uint64_t nowMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

Window::~Window() = default;

// Code that calls out to handlers holds one of these, because a handler may destroy the window. A
// null window is allowed and makes the lock do nothing.
WindowLock::WindowLock(Window* w) : w_(w) {
    if (w_) ++w_->lockCount;
}
WindowLock::~WindowLock() {
    // Destruction only marks the window; the last lock to go frees it. With a lock in
    // CreateWindowEx and a WM_CREATE handler calling DestroyWindow, the object outlives that call
    // and is freed when CreateWindowEx returns.
    if (w_ && --w_->lockCount == 0 && w_->destroyed) delete w_;
}

// A handle whose window is gone gives null, not a stale pointer. That is why code that must
// survive callbacks keeps handles and resolves them again.
Window* fromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    UserState& s = state();
    auto it = s.windows.find(reinterpret_cast<uintptr_t>(hwnd));
    return it == s.windows.end() ? nullptr : it->second;
}

HWND handleOf(const Window* w) { return w ? w->handle : nullptr; }

HWND newWindowHandle(Window* w) {
    UserState& s = state();
    // Handles count upward and a released one is not handed out again here, so an old handle does
    // not turn into a newer window.
    s.nextHandle += 4;
    w->handle = reinterpret_cast<HWND>(s.nextHandle);
    s.windows[s.nextHandle] = w;
    return w->handle;
}

void releaseWindowHandle(Window* w) { state().windows.erase(reinterpret_cast<uintptr_t>(w->handle)); }

// Copies at most size - 1 characters, ends them with a zero and returns the count without it:
// "Hello" into a buffer of 4 gives "Hel" and 3. With no buffer or no room nothing is written.
int copyText(const std::string& text, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    int n = std::min(static_cast<int>(text.size()), size - 1);
    std::memcpy(buffer, text.data(), static_cast<size_t>(n));
    buffer[n] = '\0';
    return n;
}

bool equalsIgnoreCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    // The cast to unsigned char matters: toupper is undefined for the negative values a plain char
    // can have.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Follows parent links, not owner links, and starts above w, so a window is not its own
// descendant. SetParent therefore tests for the window itself separately.
bool isDescendant(const Window* ancestor, const Window* w) {
    for (const Window* p = w ? w->parent : nullptr; p; p = p->parent)
        if (p == ancestor) return true;
    return false;
}

Window* topLevelOf(Window* w) {
    while (w && w->parent) w = w->parent;
    return w;
}

void removeFromParent(Window* w) {
    // The list is chosen by the current parent link, so this must run before that link is changed.
    auto& list = w->parent ? w->parent->children : state().topLevels;
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
}

}  // namespace orv_user

using namespace orv_user;

namespace {

constexpr DWORD kErrorInvalidWindowHandle = 1400;

struct CreateWindowHook {
    WinCreateWindowHook hook = nullptr;
    void* context = nullptr;
};
// One hook per thread: setting it affects only windows created by the thread that set it.
thread_local CreateWindowHook t_createHook;

// Only x and cx are tested for CW_USEDEFAULT; when one is, the y or cy that came with it is
// replaced too. Eight positions are used in turn: the first window lands at 40,40, the second at
// 64,64, the eighth at 208,208 and the ninth at 40,40 again.
void defaultTopLevelGeometry(int& x, int& y, int& cx, int& cy) {
    static int cascade = 0;
    if (x == CW_USEDEFAULT) {
        x = 40 + 24 * (cascade % 8);
        y = 40 + 24 * (cascade % 8);
        ++cascade;
    }
    if (cx == CW_USEDEFAULT) {
        cx = GetSystemMetrics(SM_CXSCREEN) * 2 / 3;
        cy = GetSystemMetrics(SM_CYSCREEN) * 2 / 3;
    }
}

// WM_DESTROY goes to a window before its children.
void sendDestroy(Window* w) {
    WindowLock lock(w);
    // Set before the message, so a handler that calls DestroyWindow on this window gets TRUE at
    // once and does not start a second destruction.
    w->destroying = true;
    send(w, WM_DESTROY);
    // Handles are copied because a handler can destroy or move children while the loop runs. Each
    // is resolved again and skipped if it is gone or now has another parent.
    std::vector<HWND> kids;
    for (Window* c : w->children) kids.push_back(c->handle);
    for (HWND k : kids)
        if (Window* c = fromHandle(k); c && c->parent == w) sendDestroy(c);
}

// WM_NCDESTROY goes to children before their parent; then the window is
// unlinked and its handle stops resolving.
void finishDestroy(Window* w) {
    WindowLock lock(w);
    std::vector<HWND> kids;
    for (Window* c : w->children) kids.push_back(c->handle);
    for (HWND k : kids)
        if (Window* c = fromHandle(k); c && c->parent == w) finishDestroy(c);
    // The handle still resolves during this message, so the handler can use it for a last time.
    // The clean-up below must come after it, since the handler could still start timers or post
    // messages.
    send(w, WM_NCDESTROY);
    removeTimersFor(w->handle);
    removeQueuedFor(w->handle);
    windowDestroyedForInput(w);
    releasePaintResources(w);
    destroyPeer(w);
    if (w->parent && isMdiChild(w)) mdiChildDestroyed(w->parent, w);
    // The menu is destroyed together with a window that is not a child. IsMenu guards against a
    // menu that was already destroyed, for example by a handler.
    if (!(w->style & WS_CHILD) && w->menu && IsMenu(w->menu)) DestroyMenu(w->menu);
    if (w->systemMenu && IsMenu(w->systemMenu)) DestroyMenu(w->systemMenu);
    w->menu = nullptr;
    w->systemMenu = nullptr;
    for (Window* c : w->children) c->parent = nullptr;  // children already gone
    w->children.clear();
    removeFromParent(w);
    // Windows that outlive their owner must not keep a pointer to it, since the object may be
    // freed as soon as the last lock goes.
    for (Window* o : state().topLevels)
        if (o->owner == w) o->owner = nullptr;
    w->destroyed = true;
    releaseWindowHandle(w);
    // The control's data goes now, though the window object itself may stay until outer locks are
    // released.
    w->control.reset();
}

}  // namespace

// Builds the window, links it in, then sends WM_GETMINMAXINFO (framed windows that are not
// children), WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE and WM_MOVE, notifies the parent, and
// shows it last. Handlers may destroy the window on the way, in which case the result is null.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    WindowClass* cls = findClass(className, instance);
    if (!cls) {
        SetLastError(1407);  // ERROR_CANNOT_FIND_WND_CLASS
        return nullptr;
    }
    Window* parentWindow = nullptr;
    if (parent) {
        parentWindow = fromHandle(parent);
        if (!parentWindow) {
            SetLastError(kErrorInvalidWindowHandle);
            return nullptr;
        }
    }
    if ((style & WS_CHILD) && !parentWindow) {
        SetLastError(1406);  // ERROR_TLW_WITH_WSCHILD
        return nullptr;
    }

    auto* w = new Window;
    w->cls = cls;
    w->proc = cls->proc;
    // These three bits are held back so that the window does not count as visible, maximized or
    // minimized while its handlers set it up. The style parameter keeps them for the end of the
    // function.
    w->style = style & ~(WS_VISIBLE | WS_MAXIMIZE | WS_MINIMIZE);
    // A window that is neither child nor popup is an overlapped one and gets a caption even if the
    // caller did not ask for it.
    if (!(style & (WS_CHILD | WS_POPUP))) w->style |= WS_CAPTION | WS_CLIPSIBLINGS;
    w->exStyle = exStyle;
    w->instance = instance;
    w->extra.assign(static_cast<size_t>(cls->windowExtraBytes), 0);
    w->acceptFiles = (exStyle & WS_EX_ACCEPTFILES) != 0;
    if (style & WS_CHILD) {
        w->parent = parentWindow;
        // For a child the menu parameter carries the control id and is not a menu handle.
        w->id = reinterpret_cast<UINT_PTR>(menu);
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) width = height = 0;
    } else {
        // A parent given for a window that is not a child becomes its owner, and the owner is the
        // top-level window above it: naming a button as parent makes the button's dialog the
        // owner.
        w->owner = topLevelOf(parentWindow);
        // A menu passed by the caller wins over the class menu, and a numeric class menu id wins
        // over a name.
        if (!menu && (cls->menuId || !cls->menuName.empty()))
            menu = LoadMenu(cls->instance, cls->menuId ? MAKEINTRESOURCE(cls->menuId) : cls->menuName.c_str());
        w->menu = menu;
        if (!(style & WS_POPUP)) defaultTopLevelGeometry(x, y, width, height);
        // Reached with CW_USEDEFAULT only for popups, which do not take part in the cascade and
        // start at 0,0 with no size.
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) width = height = 0;
    }
    HWND hwnd = newWindowHandle(w);
    // A new child goes to the back of its siblings while a new top-level window goes to the front,
    // so GetTopWindow(nullptr) finds the newest window but GetWindow with GW_CHILD finds the
    // oldest child.
    if (w->parent)
        w->parent->children.push_back(w);
    else
        state().topLevels.insert(state().topLevels.begin(), w);

    // Taken before the first call out, so w stays readable through the rest of the function even
    // when a handler destroys the window.
    WindowLock lock(w);
    if (t_createHook.hook) {
        // The hook runs before the first message is sent, so it sees the handle ahead of the
        // window procedure.
        t_createHook.hook(hwnd, t_createHook.context);
        if (!lock.alive()) return nullptr;
    }
    if (!(style & WS_CHILD) && (w->style & (WS_THICKFRAME | WS_CAPTION))) {
        MINMAXINFO mmi{};
        mmi.ptMaxSize = {GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED)};
        mmi.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
        mmi.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
        send(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        // The lower bound is capped by the upper one because clamp is undefined when they cross.
        // If a handler sets a minimum of 120 and a maximum of 100, the range becomes 100 to 100.
        width = std::clamp<int>(width, std::min<int>(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x), mmi.ptMaxTrackSize.x);
        height = std::clamp<int>(height, std::min<int>(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y), mmi.ptMaxTrackSize.y);
    }
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    w->windowRect = {x, y, x + width, y + height};
    RECT insets{};
    nonClientInsets(w->style, w->exStyle, w->menu && !(w->style & WS_CHILD), insets);
    // A first client rectangle, so handlers have one before WM_NCCALCSIZE decides it. The max
    // keeps it from turning inside out: x 10, width 5 and insets of 4 give left 14 and right 14,
    // not 11.
    w->clientRect = {x + insets.left, y + insets.top, std::max<LONG>(x + insets.left, x + width - insets.right),
                     std::max<LONG>(y + insets.top, y + height - insets.bottom)};

    // Handlers get the position and size after defaults and limits, and the menu actually loaded,
    // but the style as the caller passed it. Changes they make here are not read back.
    CREATESTRUCT cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                    className, exStyle};
    if (!send(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        // A refused window goes through WM_NCDESTROY only; WM_DESTROY is left out because
        // WM_CREATE was not sent. The test covers a handler that destroyed the window itself.
        if (!w->destroyed) finishDestroy(w);
        SetLastError(1400);
        return nullptr;
    }
    if (!lock.alive()) return nullptr;
    {
        // Goes in as the whole window rectangle and comes back as the client area. A handler that
        // leaves it alone gets a window that is all client area.
        RECT r = w->windowRect;
        send(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
        if (!lock.alive()) return nullptr;
        w->clientRect = r;
    }
    // Only -1 stops creation here. The window has been created far enough to get the full
    // DestroyWindow sequence.
    if (send(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (lock.alive()) DestroyWindow(hwnd);
        SetLastError(1400);
        return nullptr;
    }
    if (!lock.alive()) return nullptr;
    RECT client = clientRectInClient(w);
    send(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    if (!lock.alive()) return nullptr;
    send(w, WM_MOVE, 0, MAKELPARAM(w->clientRect.left, w->clientRect.top));
    if (!lock.alive()) return nullptr;
    if (!(exStyle & WS_EX_NOPARENTNOTIFY) && w->parent) {
        send(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, w->id), reinterpret_cast<LPARAM>(hwnd));
        if (!lock.alive()) return nullptr;
    }
    // Maximizing or minimizing takes precedence over WS_VISIBLE, and both read the caller's style
    // because w->style was stripped of these bits.
    if (style & (WS_MAXIMIZE | WS_MINIMIZE)) {
        applyCreationShowState(w, style);
    } else if (style & WS_VISIBLE) {
        ShowWindow(hwnd, SW_SHOW);
    }
    if (!lock.alive()) return nullptr;
    return hwnd;
}

void winSetCreateWindowHook(WinCreateWindowHook hook, void* context) { t_createHook = {hook, context}; }

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    return CreateWindowEx(exStyle, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

// Goes through owned windows, the notice to the parent, hiding, WM_DESTROY from the top down and
// then WM_NCDESTROY from the bottom up. The whole tree has seen WM_DESTROY before the first
// WM_NCDESTROY, so children still exist when their parent handles WM_DESTROY.
BOOL DestroyWindow(HWND hwnd) {
    Window* w = fromHandle(hwnd);
    if (!w) {
        SetLastError(kErrorInvalidWindowHandle);
        return FALSE;
    }
    // A nested call from one of the window's own handlers reports success and leaves the work to
    // the outer call.
    if (w->destroying) return TRUE;
    WindowLock lock(w);
    w->destroying = true;
    // Owned windows go first.
    std::vector<HWND> owned;
    for (Window* o : state().topLevels)
        if (o->owner == w) owned.push_back(o->handle);
    // Works on the copied handles, since each destruction changes the list of top-level windows.
    // An owned window already destroyed by another one's handler just fails to resolve.
    for (HWND o : owned) DestroyWindow(o);
    if (w->parent && !(w->exStyle & WS_EX_NOPARENTNOTIFY)) {
        send(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, w->id), reinterpret_cast<LPARAM>(hwnd));
        // The handler may have completed the destruction in the meantime, for example by way of
        // the parent. Reading w is still valid because of the lock.
        if (w->destroyed) return TRUE;
    }
    if (w->style & WS_VISIBLE) {
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (w->destroyed) return TRUE;
    }
    sendDestroy(w);
    if (!w->destroyed) finishDestroy(w);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return fromHandle(hwnd) != nullptr; }

// Unlike isDescendant, the climb ends at the first window without WS_CHILD, so a window inside a
// popup is not a child of what lies above that popup.
BOOL IsChild(HWND parent, HWND hwnd) {
    Window* p = fromHandle(parent);
    Window* w = fromHandle(hwnd);
    if (!p || !w) return FALSE;
    for (Window* a = w; a && (a->style & WS_CHILD); a = a->parent)
        if (a->parent == p) return TRUE;
    return FALSE;
}

// Gives the parent for a child and the owner for a popup. An overlapped window gets null even if
// it has an owner; GetWindow with GW_OWNER finds that one.
HWND GetParent(HWND hwnd) {
    Window* w = fromHandle(hwnd);
    if (!w) {
        SetLastError(kErrorInvalidWindowHandle);
        return nullptr;
    }
    if (w->style & WS_CHILD) return handleOf(w->parent);
    if (w->style & WS_POPUP) return handleOf(w->owner);
    return nullptr;
}

HWND SetParent(HWND child, HWND newParent) {
    Window* w = fromHandle(child);
    Window* p = newParent ? fromHandle(newParent) : nullptr;
    // A window cannot move into itself or into one of its own descendants: that would close a
    // loop, and walks up the parent links would not end.
    if (!w || (newParent && !p) || (p && (p == w || isDescendant(w, p)))) {
        SetLastError(kErrorInvalidWindowHandle);
        return nullptr;
    }
    HWND old = handleOf(w->parent);
    // Child rectangles are relative to the parent's client area, so the corner goes through screen
    // coordinates to keep the window in place. A child at 10,10 in a parent at screen 100,100 is
    // at 110,110; under a parent at 200,50 that is -90,60, a shift of -100,50.
    POINT screen = {w->windowRect.left, w->windowRect.top};
    if (w->parent) ClientToScreen(old, &screen);
    removeFromParent(w);
    w->parent = p;
    if (p) {
        p->children.insert(p->children.begin(), w);
        ScreenToClient(newParent, &screen);
    } else {
        state().topLevels.insert(state().topLevels.begin(), w);
    }
    LONG dx = screen.x - w->windowRect.left;
    LONG dy = screen.y - w->windowRect.top;
    OffsetRect(&w->windowRect, dx, dy);
    OffsetRect(&w->clientRect, dx, dy);
    updatePeer(w);
    // Null is also the answer for a window that had no parent, so it does not by itself mean
    // failure.
    return old;
}

// The desktop is the null handle, which fits the functions here that take null as the parent of
// the top-level windows, such as GetTopWindow, EnumChildWindows and FindWindowEx.
HWND GetDesktopWindow() { return nullptr; }

HWND GetAncestor(HWND hwnd, UINT flags) {
    Window* w = fromHandle(hwnd);
    if (!w) return nullptr;
    switch (flags) {
        case GA_PARENT: return handleOf(w->parent);
        case GA_ROOT: return handleOf(topLevelOf(w));
        case GA_ROOTOWNER: {
            // GA_ROOT stops at the top of the parent links; this goes on from there along the
            // owners, so a dialog leads to the main window that owns it.
            Window* r = topLevelOf(w);
            while (r->owner) r = r->owner;
            return r->handle;
        }
        default: return nullptr;
    }
}

HWND GetWindow(HWND hwnd, UINT relation) {
    Window* w = fromHandle(hwnd);
    if (!w) {
        SetLastError(kErrorInvalidWindowHandle);
        return nullptr;
    }
    // Siblings are listed front to back: next moves towards the back, previous towards the front,
    // and both ends give null.
    const auto& siblings = w->parent ? w->parent->children : state().topLevels;
    auto it = std::find(siblings.begin(), siblings.end(), w);
    switch (relation) {
        case GW_HWNDFIRST: return siblings.empty() ? nullptr : siblings.front()->handle;
        case GW_HWNDLAST: return siblings.empty() ? nullptr : siblings.back()->handle;
        case GW_HWNDNEXT: return (it == siblings.end() || it + 1 == siblings.end()) ? nullptr : (*(it + 1))->handle;
        case GW_HWNDPREV: return (it == siblings.begin() || it == siblings.end()) ? nullptr : (*(it - 1))->handle;
        case GW_OWNER: return handleOf(w->owner);
        case GW_CHILD: return w->children.empty() ? nullptr : w->children.front()->handle;
        case GW_ENABLEDPOPUP:
            for (Window* o : state().topLevels)
                if (o->owner == w && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED)) return o->handle;
            return nullptr;
        default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd) {
    if (!hwnd) return state().topLevels.empty() ? nullptr : state().topLevels.front()->handle;
    return GetWindow(hwnd, GW_CHILD);
}

HWND GetNextWindow(HWND hwnd, UINT relation) { return GetWindow(hwnd, relation); }

HWND GetLastActivePopup(HWND hwnd) {
    HWND popup = GetWindow(hwnd, GW_ENABLEDPOPUP);
    return popup ? popup : hwnd;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM param) {
    // The callback may create or destroy windows, so it is run over a copy of the handles. Windows
    // that have gone are skipped and new ones are not visited.
    std::vector<HWND> list;
    for (Window* w : state().topLevels) list.push_back(w->handle);
    for (HWND h : list)
        if (IsWindow(h) && !proc(h, param)) return FALSE;
    return TRUE;
}

// The thread id is ignored, in line with GetWindowThreadProcessId, which reports thread 1 for
// every window.
BOOL EnumThreadWindows(DWORD, WNDENUMPROC proc, LPARAM param) { return EnumWindows(proc, param); }

namespace {
void collectDescendants(Window* w, std::vector<HWND>& out) {
    // Each child comes before its own descendants: with A holding a1 and a2, followed by B, the
    // order is A, a1, a2, B.
    for (Window* c : w->children) {
        out.push_back(c->handle);
        collectDescendants(c, out);
    }
}
}  // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM param) {
    std::vector<HWND> list;
    if (!parent) return EnumWindows(proc, param);
    Window* p = fromHandle(parent);
    if (!p) return FALSE;
    collectDescendants(p, list);
    for (HWND h : list)
        if (IsWindow(h) && !proc(h, param)) return FALSE;
    return TRUE;
}

HWND FindWindowEx(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName) {
    const std::vector<Window*>* list = &state().topLevels;
    if (parent) {
        Window* p = fromHandle(parent);
        if (!p) return nullptr;
        list = &p->children;
    }
    // The search begins just after childAfter. If that handle is not in this list, it does not
    // begin at all and the result is null. Only direct children are looked at.
    bool started = childAfter == nullptr;
    for (Window* w : *list) {
        if (!started) {
            started = w->handle == childAfter;
            continue;
        }
        if (className) {
            // A class can be given as an atom in place of a string pointer, so this test must come
            // before the name is read. Class names ignore case; the window text below must match
            // exactly.
            if (IS_INTRESOURCE(className) ? w->cls->atom != reinterpret_cast<ULONG_PTR>(className)
                                          : !equalsIgnoreCase(w->cls->name, className))
                continue;
        }
        if (windowName && w->text != windowName) continue;
        return w->handle;
    }
    return nullptr;
}

HWND FindWindow(LPCSTR className, LPCSTR windowName) { return FindWindowEx(nullptr, nullptr, className, windowName); }

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
    if (!IsWindow(hwnd)) return 0;
    if (processId) *processId = 1;
    return 1;
}

// ---- text -------------------------------------------------------------------
int GetWindowText(HWND hwnd, LPSTR text, int size) {
    if (!IsWindow(hwnd)) {
        if (text && size > 0) text[0] = '\0';
        return 0;
    }
    // Sent as a message, not read from the window, so a window procedure can supply its own text.
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(text)));
}
int GetWindowTextA(HWND hwnd, LPSTR text, int size) { return GetWindowText(hwnd, text, size); }

int GetWindowTextLength(HWND hwnd) { return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    if (!IsWindow(hwnd)) {
        SetLastError(kErrorInvalidWindowHandle);
        return FALSE;
    }
    return static_cast<BOOL>(SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}
BOOL SetWindowTextA(HWND hwnd, LPCSTR text) { return SetWindowText(hwnd, text); }

// ---- window longs ---------------------------------------------------------------
namespace {

// A value of type T in the window's extra bytes at a byte offset, or NULL
// (with the error set) for an unknown window or a range past the bytes the
// class reserved.
template <class T>
BYTE* extraSlot(Window* w, int index) {
    if (!w) {
        SetLastError(kErrorInvalidWindowHandle);
        return nullptr;
    }
    // The negative test comes first because the cast would turn a negative index into a huge one.
    // With 8 extra bytes a 4-byte value fits at index 4 (4 + 4 = 8) but not at 5.
    if (index < 0 || static_cast<size_t>(index) + sizeof(T) > w->extra.size()) {
        SetLastError(1413);
        return nullptr;
    }
    return w->extra.data() + index;
}

template <class T>
T readExtra(HWND hwnd, int index) {
    T value{};
    // Copied byte by byte because the index need not be aligned for T. On failure the result is 0,
    // which a stored 0 also gives; only the error code differs.
    if (BYTE* slot = extraSlot<T>(fromHandle(hwnd), index)) std::memcpy(&value, slot, sizeof(value));
    return value;
}

// Returns the value it replaced.
template <class T>
T writeExtra(HWND hwnd, int index, T value) {
    T old{};
    if (BYTE* slot = extraSlot<T>(fromHandle(hwnd), index)) {
        std::memcpy(&old, slot, sizeof(old));
        std::memcpy(slot, &value, sizeof(value));
    }
    return old;
}

}  // namespace

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    // Indexes from 0 up are byte offsets into the extra bytes; the negative ones name fields of
    // the window.
    if (index >= 0) return readExtra<LONG_PTR>(hwnd, index);
    Window* w = fromHandle(hwnd);
    if (!w) {
        SetLastError(kErrorInvalidWindowHandle);
        return 0;
    }
    switch (index) {
        case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
        case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
        case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent ? w->parent->handle : handleOf(w->owner));
        // Passing through LONG extends the sign, so a style with the top bit set, such as
        // WS_POPUP, comes back negative, as it does from GetWindowLong.
        case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
        case GWL_EXSTYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
        case GWLP_USERDATA: return w->userData;
        case GWLP_ID: return static_cast<LONG_PTR>(w->id);
        default: SetLastError(1413); return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    if (index >= 0) return writeExtra<LONG_PTR>(hwnd, index, value);
    Window* w = fromHandle(hwnd);
    if (!w) {
        SetLastError(kErrorInvalidWindowHandle);
        return 0;
    }
    LONG_PTR old = GetWindowLongPtr(hwnd, index);
    switch (index) {
        case GWLP_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); break;
        case GWLP_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); break;
        case GWLP_HWNDPARENT:
            // For a child the request is ignored and the current parent returned; SetParent is
            // what moves it. For others a null value clears the owner.
            if (!(w->style & WS_CHILD)) w->owner = topLevelOf(fromHandle(reinterpret_cast<HWND>(value)));
            break;
        case GWL_STYLE:
        case GWL_EXSTYLE: {
            WindowLock lock(w);
            STYLESTRUCT ss{static_cast<DWORD>(old), static_cast<DWORD>(value)};
            WPARAM which = static_cast<WPARAM>(index);
            // The handler may edit styleNew, and what it leaves there is what gets stored, not the
            // caller's value.
            send(w, WM_STYLECHANGING, which, reinterpret_cast<LPARAM>(&ss));
            if (!lock.alive()) return 0;
            if (index == GWL_STYLE)
                w->style = ss.styleNew;
            else
                w->exStyle = ss.styleNew;
            // The flag copies a style bit and is also set at creation, so it must follow each
            // change of the extended style.
            if (index == GWL_EXSTYLE) w->acceptFiles = (w->exStyle & WS_EX_ACCEPTFILES) != 0;
            send(w, WM_STYLECHANGED, which, reinterpret_cast<LPARAM>(&ss));
            updatePeer(w);
            break;
        }
        case GWLP_USERDATA: w->userData = value; break;
        case GWLP_ID: w->id = static_cast<UINT_PTR>(value); break;
        default: SetLastError(1413); return 0;
    }
    return old;
}

LONG GetWindowLong(HWND hwnd, int index) {
    if (index < 0) return static_cast<LONG>(GetWindowLongPtr(hwnd, index));
    // Reads only the size of a LONG, so a class that reserved 4 bytes can use index 0 here, while
    // a pointer-sized read there would be out of range in a 64-bit program.
    return readExtra<LONG>(hwnd, index);
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    if (index < 0) return static_cast<LONG>(SetWindowLongPtr(hwnd, index, value));
    return writeExtra<LONG>(hwnd, index, value);
}

// Words exist only in the extra bytes: a negative index is out of range here and does not reach
// the window's fields.
WORD GetWindowWord(HWND hwnd, int index) { return readExtra<WORD>(hwnd, index); }

WORD SetWindowWord(HWND hwnd, int index, WORD value) { return writeExtra<WORD>(hwnd, index, value); }

// ---- properties -------------------------------------------------------------
namespace {
// Numeric names are tested first because they are not pointers to text: 17 becomes "#17". Text is
// put in upper case, so "Icon" and "ICON" are one property.
std::string propKey(LPCSTR name) {
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name));
    return upper(name);
}
}  // namespace

// Setting a name again replaces its value, so a name occurs once in the list and GetProp and
// RemoveProp can stop at the first match.
BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data) {
    Window* w = fromHandle(hwnd);
    if (!w || !name) return FALSE;
    std::string key = propKey(name);
    for (auto& p : w->props)
        if (p.first == key) {
            p.second = data;
            return TRUE;
        }
    w->props.emplace_back(key, data);
    return TRUE;
}

HANDLE GetProp(HWND hwnd, LPCSTR name) {
    Window* w = fromHandle(hwnd);
    if (!w || !name) return nullptr;
    std::string key = propKey(name);
    for (auto& p : w->props)
        if (p.first == key) return p.second;
    return nullptr;
}

// Hands the stored value back to the caller and drops the entry; the value itself is not freed.
HANDLE RemoveProp(HWND hwnd, LPCSTR name) {
    Window* w = fromHandle(hwnd);
    if (!w || !name) return nullptr;
    std::string key = propKey(name);
    for (auto it = w->props.begin(); it != w->props.end(); ++it)
        if (it->first == key) {
            HANDLE h = it->second;
            w->props.erase(it);
            return h;
        }
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = fromHandle(hwnd);
    // The id field has meaning only for children, so other windows, like unknown handles, give 0.
    return (w && (w->style & WS_CHILD)) ? static_cast<int>(w->id) : 0;
}
