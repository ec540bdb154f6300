// The main frame comes back where, how large and in which mode it was, and
// keeps its normal (restored) rectangle for the workspace files.
#include <afx/winapp.h>
#include <zylbase/application.h>
#include <zylutil/dragdrop.h>
#include <zylutil/monitors.h>
#include <zylutil/profile.h>

#include "core_internal.h"
#include "documents_internal.h"
#include "mainframe_internal.h"
#include "optional_calls.h"
#include "windowmodes_internal.h"
#include "workspace_internal.h"
#include "zylmain/mainframe.h"
#include "zylmain/bar_states.h"
#include "zylmain/windowmodes.h"

namespace {

constexpr char kFrameClass[] = "zylFrame";
constexpr UINT kMainIcon = 10000;
// SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_NOOWNERZORDER
constexpr UINT kQuietMove = 0x31C;

// Leaving full-screen mode because the frame was resized by hand.
bool checkingFullScreen = false;

void registerFrameClass() {
    WNDCLASS wc{};
    if (::GetClassInfo(nullptr, kFrameClass, &wc)) return;
    // CS_GLOBALCLASS lets other modules of the process create windows of this class although it is
    // registered under this library's instance.
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = AfxWndProc;
    wc.hInstance = zylmain::coreInstance();
    wc.hIcon = ::LoadIcon(zylmain::coreInstance(), MAKEINTRESOURCE(kMainIcon));
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kFrameClass;
    ::RegisterClass(&wc);
}

// The host's show command; SW_SHOWNORMAL without a host.
int hostShowCommand() {
    CWinApp* host = AfxGetApp();
    return host ? host->m_nCmdShow : SW_SHOWNORMAL;
}

}  // namespace

// Settles place and show mode before the window exists. The saved state and the normal rectangle
// are read together, then the show command, the window style and the creation rectangle are
// derived from them.
BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    std::string workspace;
    const bool found = zylmain::findStartupWorkSpace(workspace);
    const char* stateFile = found ? workspace.c_str() : nullptr;
    const DWORD state = zylmain::readMainWindowState(stateFile, &m_rectNormal);

    int show = hostShowCommand();
    // A minimized start wins over a saved maximized state, and it also leaves a saved full-screen
    // mode unrequested.
    if (show != SW_SHOWMINIMIZED && show != SW_SHOWMINNOACTIVE) {
        // The profile entry counts only when no workspace was found; otherwise the state from the
        // workspace decides.
        if (show == SW_SHOWMAXIMIZED || (state & zylmain::kMainStateMaximized) ||
            (!found && appGetProfileInt("GUI", "ActivateMaximized", 0, 3))) {
            if (state & zylmain::kMainStateFullScreen) zylmain::requestFullScreenAtStart(true);
            show = SW_SHOWMAXIMIZED;
            // The command is written back to the host because OnCreate reads it from there to tell
            // whether the frame will be maximized.
            if (CWinApp* host = AfxGetApp()) host->m_nCmdShow = show;
        }
    }
    if (state & zylmain::kMainStateTopMost) zylmain::requestTopMostAtStart(true);
    if (zylmain::initialRectsRestored()) zylmain::docReadDefDocRects(stateFile);

    if (show == SW_SHOWMAXIMIZED) cs.style |= WS_MAXIMIZE;
    // An empty rectangle means that no place is known, and the position already in `cs` is kept.
    if (!m_rectNormal.IsRectEmpty()) {
        cs.x = m_rectNormal.left;
        cs.y = m_rectNormal.top;
        cs.cx = m_rectNormal.Width();
        cs.cy = m_rectNormal.Height();
    }
    registerFrameClass();
    return CMDIFrameWnd::PreCreateWindow(cs);
}

int CMainFrame::OnCreate(LPCREATESTRUCT cs) {
    if (CMDIFrameWnd::OnCreate(cs) == -1) return -1;
    // The rectangle at creation is kept so that it can be put back after the base library has seen
    // the larger frame.
    CRect created;
    GetWindowRect(&created);
    const bool maximized = hostShowCommand() == SW_SHOWMAXIMIZED;
    if (maximized) {
        // The base library fits its parts to the frame as it will be shown.
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        // If the monitor cannot be queried the frame keeps its size, and the base library fits its
        // parts to that.
        if (mdsGetMonitorInfo(mdsMonitorFromRect(&created, MONITOR_DEFAULTTONEAREST), &monitor)) {
            const RECT& work = monitor.rcWork;
            SetWindowPos(nullptr, work.left, work.top, work.right - work.left, work.bottom - work.top, kQuietMove);
        }
    }
    const int result = baseFrameOnCreate(this);
    if (maximized) {
        // Layouts are held off while the frame shrinks back; otherwise RecalcLayout would refit
        // the parts to the smaller rectangle. They must be allowed again right after, or the frame
        // would stop laying itself out.
        zylmain::allowLayouts(false);
        SetWindowPos(nullptr, created.left, created.top, created.Width(), created.Height(), kQuietMove);
        zylmain::allowLayouts(true);
    }
    EnableDocking(CBRS_ALIGN_ANY);
    if (appGetProfileInt("System", "EnableDragDrop", 0, 2)) ddControl(0, m_hWnd);
    return result;
}

void CMainFrame::OnDestroy() {
    SetMessageText("avoid memory leak");
    // Both switches go off before the base library's and the framework's teardown, which run while
    // the bars are being taken down.
    CZylToolBar::EnableSaveState(FALSE);
    CZylToolBar::EnableLoadState(FALSE);
    baseFrameOnDestroy(m_hWnd);
    ddControl(1, nullptr);
    CMDIFrameWnd::OnDestroy();
}

// Records the rectangle only in the ordinary state. Minimized, maximized, top-most or full-screen,
// the last ordinary rectangle stays, and that is the one to come back to.
void CMainFrame::UpdateNormalRect() {
    if (!m_hWnd || IsIconic() || IsZoomed() || zylmain::topMostOn() || appIsFullScreen()) return;
    GetWindowRect(&m_rectNormal);
}

void CMainFrame::OnSize(UINT type, int cx, int cy) {
    bool resizedOutOfFullScreen = false;
    // Leaving full-screen mode below resizes the frame and re-enters this handler; the flag keeps
    // the inner call from starting the same exit again.
    if (!checkingFullScreen && appIsFullScreen() && !IsIconic() && !zylmain::topMostOn()) {
        CRect window;
        GetWindowRect(&window);
        const RECT screen = zylmain::fullScreenRect();
        // Decided before the base handler runs, but acted on after it, so the framework has
        // finished with this size first.
        resizedOutOfFullScreen = !window.EqualRect(&screen);
    }
    UpdateNormalRect();
    CMDIFrameWnd::OnSize(type, cx, cy);
    if (!resizedOutOfFullScreen) return;
    checkingFullScreen = true;
    appShowFullScreen(0, 0);
    checkingFullScreen = false;
    // Once the mode is off the frame may be in its ordinary state, so the rectangle is taken
    // again.
    UpdateNormalRect();
}

void CMainFrame::OnMove(int x, int y) {
    UpdateNormalRect();
    CMDIFrameWnd::OnMove(x, y);
    zylmain::notifyViewportsMoved();
}

BOOL appGetNormalRect(RECT* rect) {
    CRect normal;
    if (CMainFrame* frame = zylmain::mainFrame()) normal = frame->m_rectNormal;
    // Top-most mode parks the frame off screen; its place is remembered.
    if (zylmain::topMostOn() && normal.left >= 20000) {
        const POINT place = zylmain::topMostReturnPosition();
        // The rectangle is shifted and keeps its size: 800 by 600 parked at (20000, 20000) with
        // the place (100, 50) becomes left 100, top 50, right 900, bottom 650.
        normal.OffsetRect(place.x - normal.left, place.y - normal.top);
    }
    if (rect) *rect = normal;
    return !normal.IsRectEmpty();
}
