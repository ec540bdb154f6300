// Window message hooks chained on one window.
#include <zylpal/msg_hook.h>

#include <afx/collections.h>

#include <memory>

namespace zylpal {

namespace {

// The most recently installed hook of each hooked window.
CMapPtrToPtr& hookMap() {
    static std::unique_ptr<CMapPtrToPtr> map = [] {
        auto m = std::make_unique<CMapPtrToPtr>();
        m->InitHashTable(10);
        return m;
    }();
    return *map;
}

CMsgHook* firstHookOf(HWND hwnd) {
    void* hook = nullptr;
    return hookMap().Lookup(hwnd, hook) ? static_cast<CMsgHook*>(hook) : nullptr;
}

// The framework's record of the message being handled; the hook procedure
// is a window procedure of its own and keeps it up to date like the
// framework's does.
MSG& currentMessage() { return *const_cast<MSG*>(CWnd::GetCurrentMessage()); }

}  // namespace

}  // namespace zylpal

LRESULT CALLBACK msgHookWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG saved = zylpal::currentMessage();
    MSG& current = zylpal::currentMessage();
    current.hwnd = hwnd;
    current.message = message;
    current.wParam = wParam;
    current.lParam = lParam;
    CMsgHook* hook = zylpal::firstHookOf(hwnd);
    LRESULT result = 0;
    if (hook == nullptr) {
        result = DefWindowProc(hwnd, message, wParam, lParam);
    } else if (message == WM_NCDESTROY) {
        WNDPROC previous = hook->m_pOldWndProc;
        while (CMsgHook* first = zylpal::firstHookOf(hwnd)) first->HookWindow(nullptr);
        result = CallWindowProc(previous, hwnd, message, wParam, lParam);
    } else {
        result = hook->WindowProc(message, wParam, lParam);
    }
    zylpal::currentMessage() = saved;
    return result;
}

IMPLEMENT_DYNAMIC(CMsgHook, CWnd)

CMsgHook::CMsgHook() = default;

CMsgHook::~CMsgHook() {
    if (m_pWndHooked != nullptr) HookWindow(nullptr);
}

BOOL CMsgHook::HookWindow(CWnd* window) {
    if (window != nullptr) {
        // Attached twice, the hook would be its own next hook and pass
        // messages to itself for ever: it leaves its window first.
        if (m_pWndHooked != nullptr) HookWindow(nullptr);
        HWND hwnd = window->GetSafeHwnd();
        m_pNext = zylpal::firstHookOf(hwnd);
        zylpal::hookMap().SetAt(hwnd, this);
        if (m_pNext != nullptr)
            m_pOldWndProc = m_pNext->m_pOldWndProc;
        else
            m_pOldWndProc = reinterpret_cast<WNDPROC>(
                SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(msgHookWindowProc)));
        m_pWndHooked = window;
        m_hWndHooked = hwnd;
        return TRUE;
    }
    if (m_pWndHooked == nullptr) return TRUE;
    HWND hwnd = m_hWndHooked;
    CMsgHook* first = zylpal::firstHookOf(hwnd);
    if (first == this) {
        if (m_pNext != nullptr) {
            zylpal::hookMap().SetAt(hwnd, m_pNext);
        } else {
            zylpal::hookMap().RemoveKey(hwnd);
            SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pOldWndProc));
        }
    } else {
        for (CMsgHook* h = first; h != nullptr; h = h->m_pNext) {
            if (h->m_pNext == this) {
                h->m_pNext = m_pNext;
                break;
            }
        }
    }
    m_pWndHooked = nullptr;
    m_hWndHooked = nullptr;
    m_pOldWndProc = nullptr;
    return TRUE;
}

LRESULT CMsgHook::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pNext != nullptr) return m_pNext->WindowProc(message, wParam, lParam);
    if (m_pOldWndProc == nullptr) return DefWindowProc(message, wParam, lParam);
    return CallWindowProc(m_pOldWndProc, m_hWndHooked, message, wParam, lParam);
}

LRESULT CMsgHook::Default() {
    const MSG* m = GetCurrentMessage();
    return WindowProc(m->message, m->wParam, m->lParam);
}
