// What the window modes share: the main window they work on, and floating
// a bar.
#include <afx/bars.h>
#include <afx/winapp.h>

#include "windowmodes_internal.h"

namespace zylmain {

CWnd* liveMainWindow() {
    CWinApp* host = AfxGetApp();
    CWnd* main = host ? host->m_pMainWnd : nullptr;
    return main && ::IsWindow(main->m_hWnd) ? main : nullptr;
}

void floatBar(CControlBar* bar) {
    CFrameWnd* site = bar->m_pDockSite;
    if (!site || bar->IsFloating()) return;
    CPoint place = bar->m_ptMRUFloatPos;
    if (place.x == LONG(0x80000000)) {
        CRect window;
        bar->GetWindowRect(&window);
        place = window.TopLeft();
    }
    site->FloatControlBar(bar, place);
}

void resetWindowModes() {
    resetFullScreen();
    resetTopMost();
}

}  // namespace zylmain
