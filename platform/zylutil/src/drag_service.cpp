#include "zylutil/drag_service.h"

#include <algorithm>
#include <vector>

#include "zylutil/dragdrop.h"
#include "zylutil/stock_objects.h"

namespace zylutil_drag {

struct Registration {
    HWND window;
    DWORD flags;
    DWORD id;
    std::vector<DWORD> accepted;
    HCURSOR cursor;
    WNDPROC original;
};

struct DragRun {
    HWND pressed = nullptr;  // a press on a registered window, not yet a drag
    POINT start{};           // screen point of the press
    HWND source = nullptr;   // the running drag's source
    HWND target = nullptr;   // the registered window under the pointer
    bool refused = false;    // the target's last answer was a no-drop or locked cursor
    bool left = true;        // the left button drags, else the right one
};

// Whether the running or last drag was made with the left button.
bool& leftButtonDrag() {
    static bool left = true;
    return left;
}

std::vector<Registration>& registrations() {
    static std::vector<Registration> list;
    return list;
}

DragRun& run() {
    static DragRun r;
    return r;
}

Registration* find(HWND window) {
    for (Registration& r : registrations())
        if (r.window == window) return &r;
    return nullptr;
}

tagDRAGSTATE stateFor(HWND receiver, POINT screen) {
    POINT client = screen;
    ::ScreenToClient(receiver, &client);
    return {sizeof(tagDRAGSTATE), client.x, client.y, run().source, run().target};
}

bool accepts(const Registration& target, const Registration& source) {
    return target.accepted.empty() ||
           std::find(target.accepted.begin(), target.accepted.end(), source.id) != target.accepted.end();
}

// The registered window under a screen point that takes drops from the
// source: the window there or its nearest registered ancestor.
HWND targetAt(POINT screen) {
    const Registration* source = find(run().source);
    for (HWND w = ::WindowFromPoint(screen); w; w = ::GetParent(w))
        if (const Registration* r = find(w)) return source && accepts(*r, *source) ? w : nullptr;
    return nullptr;
}

void follow(POINT screen) {
    DragRun& d = run();
    const HWND under = targetAt(screen);
    if (under != d.target) {
        if (d.target) {
            tagDRAGSTATE left = stateFor(d.target, screen);
            ::SendMessage(d.target, WM_DRAGFEEDBACK, DRAG_FEEDBACK_LEAVE, reinterpret_cast<LPARAM>(&left));
        }
        d.target = under;
        if (under) ::SendMessage(under, WM_DRAGFEEDBACK, DRAG_FEEDBACK_ENTER, reinterpret_cast<LPARAM>(d.source));
    }
    HCURSOR cursor = nullptr;
    if (d.target) {
        tagDRAGSTATE over = stateFor(d.target, screen);
        cursor = reinterpret_cast<HCURSOR>(
            ::SendMessage(d.target, WM_DRAGFEEDBACK, DRAG_FEEDBACK_OVER, reinterpret_cast<LPARAM>(&over)));
    }
    if (!cursor) {
        const Registration* target = find(d.target);
        cursor = target && target->cursor ? target->cursor : ::LoadCursor(nullptr, IDC_NO);
    }
    d.refused = !d.target || cursor == utlGetStockObject(UTL_STOCK_NODROP) || cursor == utlGetStockObject(UTL_STOCK_LOCKED);
    ::SetCursor(cursor);
}

void finish(POINT screen, bool drop) {
    DragRun& d = run();
    const HWND source = d.source, target = d.target;
    HWND took = nullptr;
    if (drop && target && !d.refused) {
        tagDRAGSTATE at = stateFor(target, screen);
        ::SendMessage(target, WM_DRAGDROP, reinterpret_cast<WPARAM>(source), reinterpret_cast<LPARAM>(&at));
        took = target;
    } else if (target) {
        tagDRAGSTATE left = stateFor(target, screen);
        ::SendMessage(target, WM_DRAGFEEDBACK, DRAG_FEEDBACK_LEAVE, reinterpret_cast<LPARAM>(&left));
    }
    d = DragRun{};
    if (::GetCapture() == source) ::ReleaseCapture();
    if (::IsWindow(source)) ::SendMessage(source, WM_DRAGEND, reinterpret_cast<WPARAM>(took), 0);
}

POINT screenPoint(HWND window, LPARAM lParam) {
    POINT p{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    ::ClientToScreen(window, &p);
    return p;
}

// A press on a registered window or in one of its descendants: the
// registered window may drag once the pointer moves far enough.
void press(HWND registered, POINT screen, bool left) {
    DragRun& d = run();
    if (d.source) return;
    d.pressed = registered;
    d.start = screen;
    d.left = left;
}

// A move with the button held: begins the registered window's drag when the
// pointer has left the press's drag distance and the window takes the drag.
// True when the drag began.
bool beginsDrag(HWND registered, POINT screen, WPARAM keys) {
    DragRun& d = run();
    if (d.pressed != registered || !(keys & (d.left ? MK_LBUTTON : MK_RBUTTON))) return false;
    if (std::abs(screen.x - d.start.x) <= ::GetSystemMetrics(SM_CXDRAG) &&
        std::abs(screen.y - d.start.y) <= ::GetSystemMetrics(SM_CYDRAG))
        return false;
    d.pressed = nullptr;
    tagDRAGSTATE begin = stateFor(registered, d.start);
    begin.hSource = registered;
    if (::SendMessage(registered, WM_DRAGBEGIN, 0, reinterpret_cast<LPARAM>(&begin)) != 1) return false;
    d.source = registered;
    leftButtonDrag() = d.left;
    ::SetCapture(registered);
    follow(screen);
    return true;
}

LRESULT CALLBACK watch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Registration* r = find(window);
    if (!r) return ::DefWindowProc(window, message, wParam, lParam);
    const WNDPROC original = r->original;
    DragRun& d = run();
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: press(window, screenPoint(window, lParam), message == WM_LBUTTONDOWN); break;
    case WM_MOUSEMOVE:
        if (d.source == window) {
            follow(screenPoint(window, lParam));
            return 0;
        }
        if (beginsDrag(window, screenPoint(window, lParam), wParam)) return 0;
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        if ((message == WM_LBUTTONUP) != d.left) break;
        d.pressed = nullptr;
        if (d.source == window) {
            finish(screenPoint(window, lParam), true);
            // A right-button drag ends in the target's drop menu, not in
            // the source's context menu.
            if (message == WM_RBUTTONUP) return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        if (d.source == window && reinterpret_cast<HWND>(lParam) != window) finish({}, false);
        break;
    case WM_NCDESTROY: dragUnregister(window); break;
    default: break;
    }
    return ::CallWindowProc(original, window, message, wParam, lParam);
}

// The nearest registered window a child window lies in; none for a window
// that is itself registered (its own watch follows it) or not a child.
HWND registeredAncestor(HWND window) {
    if (find(window)) return nullptr;
    for (HWND w = window; ::GetWindowLong(w, GWL_STYLE) & WS_CHILD;) {
        w = ::GetParent(w);
        if (!w) break;
        if (find(w)) return w;
    }
    return nullptr;
}

// Presses and moves in the descendants of a registered window drag that
// window, as its views and controls cover it; the descendant still gets its
// own clicks and moves (a move that begins a drag ends its pending click).
// A press ends with its button's release anywhere. A move over any other
// window with the button held begins the pressed window's drag: a busy
// program gets one move for several, and the first it sees of a press can
// lie over another window already.
void watchDescendants(const MSG* message, void*) {
    const HWND registered = registeredAncestor(message->hwnd);
    DragRun& d = run();
    const POINT screen = screenPoint(message->hwnd, message->lParam);
    switch (message->message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        if (registered) press(registered, screen, message->message == WM_LBUTTONDOWN);
        break;
    case WM_MOUSEMOVE:
        if (registered)
            beginsDrag(registered, screen, message->wParam);
        else if (d.pressed && d.pressed != message->hwnd)
            beginsDrag(d.pressed, screen, message->wParam);
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        if ((message->message == WM_LBUTTONUP) == d.left) d.pressed = nullptr;
        break;
    default: break;
    }
}

}  // namespace zylutil_drag

extern "C" BOOL dragRegister(HWND window, DWORD flags, DWORD id, const DWORD* accepted, int count, HCURSOR cursor) {
    if (!::IsWindow(window)) return FALSE;
    dragUnregister(window);
    zylutil_drag::Registration r{window, flags, id, {}, cursor, nullptr};
    if (accepted && count > 0) r.accepted.assign(accepted, accepted + count);
    r.original = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(window, GWLP_WNDPROC));
    zylutil_drag::registrations().push_back(r);
    ::winSetMouseMessageHook(&zylutil_drag::watchDescendants, nullptr);
    ::SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&zylutil_drag::watch));
    return TRUE;
}

extern "C" BOOL dragUnregister(HWND window) {
    zylutil_drag::Registration* r = zylutil_drag::find(window);
    if (!r) return FALSE;
    if (::IsWindow(window) && reinterpret_cast<WNDPROC>(::GetWindowLongPtr(window, GWLP_WNDPROC)) == &zylutil_drag::watch)
        ::SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(r->original));
    zylutil_drag::DragRun& d = zylutil_drag::run();
    if (d.source == window || d.target == window || d.pressed == window) d = zylutil_drag::DragRun{};
    std::erase_if(zylutil_drag::registrations(), [window](const zylutil_drag::Registration& x) { return x.window == window; });
    return TRUE;
}

extern "C" LRESULT dragRequest(HWND window, UINT message, LPARAM record) {
    if (!zylutil_drag::find(window)) return 0;
    if (message == 0) {
        tagDRAGITEM item{};
        item.dwKind = 1;
        return ::SendMessage(window, WM_DRAGREQUEST, 0, reinterpret_cast<LPARAM>(&item)) ? item.dwItem : 0;
    }
    return ::SendMessage(window, message, 0, record);
}

extern "C" DWORD dragGetID(HWND window) {
    const zylutil_drag::Registration* r = zylutil_drag::find(window);
    return r ? r->id : 0;
}

extern "C" DWORD dragGetProps(HWND window) {
    const zylutil_drag::Registration* r = zylutil_drag::find(window);
    return r ? r->flags : 0;
}

extern "C" HWND dragGetSource(void) { return zylutil_drag::run().source; }

extern "C" BOOL dragLeftButton(void) { return zylutil_drag::leftButtonDrag() ? TRUE : FALSE; }
