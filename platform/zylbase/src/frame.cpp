// The base library's parts of the main frame: its status bar.
#include <map>

#include "afx/bars.h"
#include "afx/frame.h"
#include "afx/winapp.h"
#include "zylbase/application.h"
#include "zylbase/status.h"

namespace {

// The status bar made for each frame window.
std::map<HWND, HWND>& statusBars() {
    static std::map<HWND, HWND> bars;
    return bars;
}

}  // namespace

int baseFrameOnCreate(CFrameWnd* frame) {
    if (!frame || !::IsWindow(frame->m_hWnd)) return -1;
    auto* bar = new CStatusBar;
    if (!bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR)) {
        delete bar;
        return -1;
    }
    bar->m_bAutoDelete = TRUE;  // from now on it goes with its window
    static const UINT indicators[] = {0};  // one pane (a separator) for the messages
    if (!bar->SetIndicators(indicators, 1)) {
        bar->DestroyWindow();
        return -1;
    }
    statusBars()[frame->m_hWnd] = bar->m_hWnd;
    frame->DelayRecalcLayout();
    return 0;
}

void baseFrameOnDestroy(HWND frame) {
    auto it = statusBars().find(frame);
    if (it == statusBars().end()) return;
    if (::IsWindow(it->second)) ::DestroyWindow(it->second);
    statusBars().erase(it);
}

void statusShowGripper(BOOL show) {
    CWinApp* app = AfxGetApp();
    CWnd* main = app ? app->m_pMainWnd : nullptr;
    auto it = main ? statusBars().find(main->m_hWnd) : statusBars().end();
    if (it == statusBars().end() || !::IsWindow(it->second)) return;
    const LONG style = ::GetWindowLong(it->second, GWL_STYLE);
    const LONG wanted = show ? style | SBARS_SIZEGRIP : style & ~SBARS_SIZEGRIP;
    if (wanted == style) return;
    ::SetWindowLong(it->second, GWL_STYLE, wanted);
    ::InvalidateRect(it->second, nullptr, TRUE);
}
