/*
 * Carries out drag and drop within the process, over a map from window handles to drop targets
 * that holds a reference on each registered target. DoDragDrop runs a message loop: it asks the
 * source whether to go on, feeds mouse messages to a DragRun, and the DragRun finds the target
 * under the pointer and sends it the enter, over, leave or drop call. A Tracker keeps the mouse
 * captured for as long as the loop runs. The map has no lock, so registering, revoking and
 * dragging belong on one thread.
 */
#include "com/ole_dragdrop.h"

#include <map>

const IID IID_IDataObject = {0x0000010e, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDropSource = {0x00000121, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDropTarget = {0x00000122, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

namespace {

std::map<HWND, IDropTarget*>& targets() {
    // Built on first use, so a registration during static initialization finds the map ready.
    static std::map<HWND, IDropTarget*> registered;
    return registered;
}

// The registered window at the screen point: the window there or its
// nearest registered ancestor. Registrations of windows that are gone are
// dropped on the way.
std::pair<HWND, IDropTarget*> targetAt(POINT screen) {
    for (auto it = targets().begin(); it != targets().end();) {
        if (::IsWindow(it->first)) {
            ++it;
            continue;
        }
        it->second->Release();
        it = targets().erase(it);
    }
    // The walk starts at the innermost window, so a registered panel wins over the registered
    // frame around it.
    for (HWND w = ::WindowFromPoint(screen); w; w = ::GetParent(w))
        if (auto it = targets().find(w); it != targets().end()) return *it;
    return {nullptr, nullptr};
}

bool isMouseMessage(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST; }

// The key state of a mouse message's flags, with the keys the flags lack.
DWORD keysOf(const MSG& msg) {
    // The low word leaves out the wheel distance, which WM_MOUSEWHEEL carries in the high word.
    DWORD keys = LOWORD(msg.wParam) & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL);
    if (::GetKeyState(VK_MENU) & 0x8000) keys |= MK_ALT;
    return keys;
}

// The high bit of GetKeyState means that the key is down; the low bit is the toggle state and must
// not count.
DWORD currentKeys() {
    DWORD keys = 0;
    if (::GetKeyState(VK_LBUTTON) & 0x8000) keys |= MK_LBUTTON;
    if (::GetKeyState(VK_RBUTTON) & 0x8000) keys |= MK_RBUTTON;
    if (::GetKeyState(VK_SHIFT) & 0x8000) keys |= MK_SHIFT;
    if (::GetKeyState(VK_CONTROL) & 0x8000) keys |= MK_CONTROL;
    if (::GetKeyState(VK_MENU) & 0x8000) keys |= MK_ALT;
    return keys;
}

// A hidden window that holds the mouse while the drag runs, so that the
// moves and the release come to the drag's loop wherever the pointer is.
class Tracker {
public:
    Tracker() {
        // A window class can be registered once per process, so the static keeps later drags from
        // trying again.
        static const ATOM kClass = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = ::DefWindowProc;
            wc.lpszClassName = "OleDragTracker";
            return ::RegisterClass(&wc);
        }();
        (void)kClass;
        // Without a size and never shown, the window cannot be what WindowFromPoint finds under
        // the pointer.
        m_window = ::CreateWindowEx(0, "OleDragTracker", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        if (m_window) ::SetCapture(m_window);
    }
    ~Tracker() {
        // Capture that has passed to another window meanwhile is left alone.
        if (::GetCapture() == m_window) ::ReleaseCapture();
        if (m_window) ::DestroyWindow(m_window);
    }
    Tracker(const Tracker&) = delete;
    Tracker& operator=(const Tracker&) = delete;

private:
    HWND m_window = nullptr;
};

// One drag: the target under the pointer and what it last answered.
class DragRun {
public:
    DragRun(IDataObject* data, IDropSource* source, DWORD allowed) : m_data(data), m_source(source), m_allowed(allowed) {}

    // Keeps the calls to a target in order: DragEnter when the pointer reaches its window,
    // DragOver while it stays, DragLeave when it goes. The new window is stored after leave(),
    // which clears these members.
    void moveTo(POINT screen, DWORD keys) {
        const auto [window, target] = targetAt(screen);
        const POINTL at{screen.x, screen.y};
        if (window != m_window) {
            leave();
            m_window = window;
            m_target = target;
            if (m_target) {
                // This reference keeps the target alive if it is revoked in the middle of the
                // drag.
                m_target->AddRef();
                // The effect goes in as what the source allows and comes back as the target's
                // choice, so it is set anew before each call.
                m_effect = m_allowed;
                if (FAILED(m_target->DragEnter(m_data, keys, at, &m_effect))) m_effect = DROPEFFECT_NONE;
            }
        } else if (m_target) {
            m_effect = m_allowed;
            if (FAILED(m_target->DragOver(keys, at, &m_effect))) m_effect = DROPEFFECT_NONE;
        }
        if (!m_target) m_effect = DROPEFFECT_NONE;
        m_effect &= m_allowed | DROPEFFECT_SCROLL;
        // A scroll flag alone is no accepted effect, so it still shows the "no" cursor.
        if (m_source->GiveFeedback(m_effect) == DRAGDROP_S_USEDEFAULTCURSORS)
            ::SetCursor(::LoadCursor(nullptr, (m_effect & ~DROPEFFECT_SCROLL) ? IDC_ARROW : IDC_NO));
        m_point = screen;
    }

    // The drop on the target under the pointer; the effect it took.
    DROPEFFECT drop(DWORD keys) {
        // A target that refused the last move gets DragLeave in place of Drop, so it can still
        // clean up its drag display.
        if (!m_target || !(m_effect & ~DROPEFFECT_SCROLL)) {
            leave();
            return DROPEFFECT_NONE;
        }
        // Drop starts again from all allowed effects, not from the last answer. It also ends the
        // visit, so release() follows without a DragLeave.
        DWORD effect = m_allowed;
        const HRESULT result = m_target->Drop(m_data, keys, {m_point.x, m_point.y}, &effect);
        release();
        return SUCCEEDED(result) ? (effect & m_allowed) : DROPEFFECT_NONE;
    }

    void leave() {
        if (m_target) m_target->DragLeave();
        release();
    }

private:
    void release() {
        if (m_target) m_target->Release();
        m_target = nullptr;
        m_window = nullptr;
        m_effect = DROPEFFECT_NONE;
    }

    IDataObject* m_data;
    IDropSource* m_source;
    DWORD m_allowed;
    HWND m_window = nullptr;
    IDropTarget* m_target = nullptr;
    DWORD m_effect = DROPEFFECT_NONE;
    POINT m_point{};
};

POINT screenPointOf(const MSG& msg) {
    POINT p{static_cast<SHORT>(LOWORD(msg.lParam)), static_cast<SHORT>(HIWORD(msg.lParam))};
    if (msg.hwnd) ::ClientToScreen(msg.hwnd, &p);
    return p;
}

}  // namespace

// One target per window: a second registration fails and leaves the first in place. The reference
// is taken after the checks, so a refused call needs no Release.
extern "C" HRESULT RegisterDragDrop(HWND window, IDropTarget* target) {
    if (!target) return E_INVALIDARG;
    if (!::IsWindow(window)) return E_INVALIDARG;
    if (targets().count(window)) return DRAGDROP_E_ALREADYREGISTERED;
    target->AddRef();
    targets()[window] = target;
    return S_OK;
}

extern "C" HRESULT RevokeDragDrop(HWND window) {
    const auto it = targets().find(window);
    if (it == targets().end()) return DRAGDROP_E_NOTREGISTERED;
    IDropTarget* target = it->second;
    // Erased before the release, because Release may destroy the target and run code that comes
    // back to this map.
    targets().erase(it);
    target->Release();
    return S_OK;
}

extern "C" HRESULT DoDragDrop(IDataObject* data, IDropSource* source, DWORD allowedEffects, DWORD* effect) {
    if (!data || !source || !effect) return E_INVALIDARG;
    *effect = DROPEFFECT_NONE;
    // As a local it gives the mouse back on every return below.
    Tracker tracker;
    DragRun run(data, source, allowedEffects);
    DWORD keys = currentKeys();
    POINT start{};
    ::GetCursorPos(&start);
    // The target under the pointer is entered before any mouse message arrives.
    run.moveTo(start, keys);
    bool escape = false;
    for (;;) {
        // The source is asked before the wait, so a button that is already up drops at once. After
        // a left release the message's flags are 0, and the standard source answers with the drop
        // at the point just moved to.
        const HRESULT go = source->QueryContinueDrag(escape, keys);
        if (go == DRAGDROP_S_DROP) {
            *effect = run.drop(keys);
            return DRAGDROP_S_DROP;
        }
        if (go != S_OK) {
            run.leave();
            return DRAGDROP_S_CANCEL;
        }
        MSG msg;
        if (::GetMessage(&msg, nullptr, 0, 0) <= 0) {
            // The program ends: the drag ends with it, and so does the loop
            // that waits for the quit.
            run.leave();
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return DRAGDROP_S_CANCEL;
        }
        if (isMouseMessage(msg.message)) {
            keys = keysOf(msg);
            run.moveTo(screenPointOf(msg), keys);
            continue;
        }
        if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) {
            if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) escape = true;
            // A key message has no button flags, so the buttons stay as the last mouse message
            // gave them and the modifiers are read anew: MK_LBUTTON (1) with Ctrl now down gives
            // 9.
            keys = (keys & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) | (currentKeys() & (MK_SHIFT | MK_CONTROL | MK_ALT));
            continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// With pUnkForRelease set, that object owns the storage and the handle is not freed here. The
// medium ends up empty, so a second call does nothing.
extern "C" void ReleaseStgMedium(STGMEDIUM* medium) {
    if (!medium) return;
    if (medium->pUnkForRelease) {
        medium->pUnkForRelease->Release();
    } else if (medium->tymed == TYMED_HGLOBAL && medium->hGlobal) {
        ::GlobalFree(medium->hGlobal);
    } else if (medium->tymed == TYMED_ENHMF && medium->hEnhMetaFile) {
        ::DeleteEnhMetaFile(medium->hEnhMetaFile);
    }
    medium->tymed = TYMED_NULL;
    medium->hGlobal = nullptr;
    medium->pUnkForRelease = nullptr;
}
