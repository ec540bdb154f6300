// Putting the other top-level windows aside while an operation shows its
// own, and bringing them back.
#include <afx/mdi.h>
#include <afx/winapp.h>
#include <pixutil/window_utils.h>

namespace {

// Hides the active windows one after another and later brings them back in reverse order. Both
// exported functions share `g_stack`, so what bmpxHideOtherWindow pushes is what
// bmpxShowOtherWindow pops. The walk ends at `keep`, at an MDI child, when no window is active or
// when the stack is full.
constexpr int kWindowStackSize = 5;

// The windows put aside, the last at `g_top` (-1: none).
HWND g_stack[kWindowStackSize];
int g_top = -1;

struct MainFrameWindows {
    HWND frame = nullptr;
    HWND client = nullptr;
};

// The application's main frame and its MDI client; nulls when either is
// missing.
MainFrameWindows mainFrameAndClient() {
    CWnd* main = AfxGetMainWnd();
    if (!main || !main->m_hWnd || !main->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) return {};
    HWND client = static_cast<CMDIFrameWnd*>(main)->m_hWndMDIClient;
    return client ? MainFrameWindows{main->m_hWnd, client} : MainFrameWindows{};
}

}  // namespace

extern "C" DWORD bmpxHideOtherWindow(DWORD, HWND keep) {
    const MainFrameWindows main = mainFrameAndClient();
    if (!main.frame) return 0;
    for (;;) {
        HWND active = ::GetActiveWindow();
        // With the frame itself active, its active MDI child is the one that counts; without a
        // child this gives null and ends the walk.
        if (active == main.frame) active = reinterpret_cast<HWND>(::SendMessage(main.client, WM_MDIGETACTIVE, 0, 0));
        // `g_top + 1` is the next free slot: at `g_top` 4 all five are taken and the window stays
        // shown.
        if (!active || g_top + 1 >= kWindowStackSize || active == keep) return 1;
        g_stack[++g_top] = active;
        // An MDI child is remembered so that it can be activated again, but it is not hidden.
        if (::GetParent(active) == main.client) return 1;
        ::SetWindowPos(main.frame, active, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ::ShowWindow(active, SW_HIDE);
        ::SetActiveWindow(::GetWindow(active, GW_OWNER));
    }
}

extern "C" DWORD bmpxShowOtherWindow(HWND given) {
    const MainFrameWindows main = mainFrameAndClient();
    if (!main.frame) return 0;
    while (g_top >= 0) {
        HWND window = g_stack[g_top];
        g_stack[g_top--] = nullptr;
        // A window destroyed in the meantime is skipped, its slot already cleared.
        if (!window || !::IsWindow(window)) continue;
        if (::GetParent(window) == main.client) {
            ::SendMessage(main.client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window), 0);
            if (::IsIconic(given)) ::SendMessage(main.client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(window), 0);
        } else {
            ::ShowWindow(window, SW_SHOW);
        }
        ::InvalidateRect(window, nullptr, TRUE);
        ::UpdateWindow(window);
    }
    return 1;
}
