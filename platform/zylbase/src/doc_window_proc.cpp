// The message procedure of the document windows. The application core
// links the base library, not the other way round, so the core's base
// procedure is found by name in the loaded module "zylmain".
#include "afx/wnd.h"
#include "zylbase/documents.h"

namespace {

using BaseWindowProc = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// The core's docCallBaseWindowProc, once the core is loaded. The core links
// the host program and stays loaded, so a bound address stays good.
BaseWindowProc coreBaseWindowProc() {
    static BaseWindowProc bound = nullptr;
    if (!bound) {
        if (HMODULE core = ::GetModuleHandle("zylmain"))
            bound = reinterpret_cast<BaseWindowProc>(::GetProcAddress(core, "docCallBaseWindowProc"));
    }
    return bound;
}

}  // namespace

LRESULT baseDocWindowProc(CWnd* window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!window || !window->m_hWnd) return 0;
    // The base library handles no message of the document windows itself.
    if (BaseWindowProc proc = coreBaseWindowProc()) return proc(window->m_hWnd, message, wParam, lParam);
    return ::DefMDIChildProc(window->m_hWnd, message, wParam, lParam);
}
