// Full-screen mode: the main frame covers a whole monitor with its frame
// and caption outside the screen. The mode keeps its own bar layout in the
// ".baf" file beside the user profile.
#include <afx/winapp.h>
#include <afx/wnd.h>
#include <hosa/commands.h>
#include <zylutil/monitors.h>

#include "bar_states_internal.h"
#include "core_internal.h"
#include "optional_calls.h"
#include "windowmodes_internal.h"
#include "zylmain/documents.h"
#include "zylmain/mainframe.h"
#include "zylmain/windowmodes.h"

namespace {

// appShowFullScreen asks the host for the state of this command before entering; a zero state
// refuses the mode. Leaving it does not ask.
constexpr UINT kCommandFullScreen = 128;
constexpr UINT kMainToolBar = 7210;

// Filled by enterFullScreen and read back by leaveFullScreen. The two flags change at different
// moments: active is set before the window is moved, on only after the bars are loaded, and
// leaving clears both before the window moves back.
struct FullScreenState {
    bool on = false;
    bool wasMaximized = false;
    RECT before{};      // the window rectangle before entering
    RECT screen{};      // the window rectangle in the mode
    bool active = false;  // the size limits follow the mode
    POINT maxPosition{};
};

FullScreenState fullScreen;
bool fullScreenAskedAtStart = false;

// Gives the whole monitor or only its work area without the task bar. When the monitor can't be
// read the result is an empty rectangle at 0,0.
RECT workAreaOf(HMONITOR monitor, bool whole) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!mdsGetMonitorInfo(monitor, &info)) return RECT{};
    return whole ? info.rcMonitor : info.rcWork;
}

void enterFullScreen(CWnd* main, DWORD flags) {
    HMONITOR monitor;
    // At start-up the frame's own rectangle is not used: the normal rectangle of the application
    // is the place to return to, and it also chooses the monitor. The mode then counts as entered
    // from a normal window, so leaving it never ends maximized.
    if (fullScreenAskedAtStart) {
        appGetNormalRect(&fullScreen.before);
        monitor = mdsMonitorFromRect(&fullScreen.before, MONITOR_DEFAULTTONEAREST);
        fullScreen.wasMaximized = false;
    } else {
        monitor = mdsMonitorFromWindow(main->m_hWnd, MONITOR_DEFAULTTOPRIMARY);
        main->GetWindowRect(&fullScreen.before);
        fullScreen.wasMaximized = main->IsZoomed();
    }
    // This must come before the active profile changes below, so that the layout outside the mode
    // is stored before the mode's own layout replaces it.
    if (!(flags & WINMODE_NOBARSTATES)) CZylToolBar::SaveBarStates(nullptr, nullptr);
    // Only the style bit is set; the window is not maximized through ShowWindow, because its place
    // is computed here. The margins below are taken from the style with this bit in it.
    if (!fullScreen.wasMaximized) main->ModifyStyle(0, WS_MAXIMIZE);
    // The frame and caption lie just outside the monitor.
    RECT margins{0, 0, 0, 0};
    ::AdjustWindowRectEx(&margins, main->GetStyle(), TRUE, main->GetExStyle());
    const RECT whole = workAreaOf(monitor, true);
    // The margins of an empty client rectangle are negative at the left and top. With margins
    // -8,-51,8,8 on a monitor 0,0,1920,1080 the window becomes -8,-51,1928,1089: the frame hangs
    // over on each side, and one more pixel is added at the bottom.
    fullScreen.screen = {whole.left + margins.left, whole.top + margins.top, whole.right + margins.right,
                         whole.bottom + margins.bottom + 1};
    // This is an offset from the monitor's corner, not a screen position: on a monitor that begins
    // at x = 1920 with a margin of -8, the window lies at 1912 but this holds -8.
    fullScreen.maxPosition = {margins.left, margins.top};
    // Set before SetWindowPos, which sends its size messages while it runs; whoever asks
    // fullScreenActive then already finds the new rectangle and position.
    fullScreen.active = true;
    const RECT& s = fullScreen.screen;
    main->SetWindowPos(nullptr, s.left, s.top, s.right - s.left, s.bottom - s.top, SWP_NOZORDER | SWP_NOACTIVATE);
    const std::string modeFile = zylmain::profileWithExtension(".baf");
    // Without a file for the mode the bars stay as they are and the active profile is kept.
    // leaveFullScreen makes the same test, so the two must agree.
    if (!modeFile.empty()) {
        zylmain::setActiveBarProfile(modeFile);
        if (!(flags & WINMODE_NOBARSTATES)) {
            CZylToolBar::LoadBarStates(modeFile.c_str(), BARLOAD_HIDEMISSING, nullptr);
            // The main tool bar shows unless the mode's file says otherwise.
            const HWND mainBar = barGet(kMainToolBar, nullptr);
            if (mainBar && !barIsStoredInFile(mainBar, modeFile.c_str(), nullptr, 0)) barShow(mainBar, TRUE);
        }
    }
    fullScreen.on = true;
    if (HWND viewports = docGetActiveImage()) {
        ::InvalidateRect(viewports, nullptr, TRUE);
        zylmain::notifyViewportsMoved();
    }
}

void leaveFullScreen(CWnd* main, DWORD flags) {
    const std::string modeFile = zylmain::profileWithExtension(".baf");
    // The mode's layout goes to its own file while its bars are still in place, before the other
    // layout is loaded below.
    if (!(flags & WINMODE_NOBARSTATES) && !modeFile.empty()) CZylToolBar::SaveBarStates(modeFile.c_str(), nullptr);
    fullScreen.on = false;
    fullScreen.active = false;
    // A minimized window is restored first, so that the rectangle below is given to a shown window
    // and not to its icon.
    if (main->IsIconic()) main->ShowWindow(SW_RESTORE);
    const RECT& before = fullScreen.before;
    bool staysMaximized = false;
    // A maximized window is larger than the work area by its borders. With a work area of 1920 by
    // 1040 and an old size of 1936 by 1056 the maximized style stays. If the work area is now 2560
    // wide, 1936 no longer exceeds it, and the window returns as a normal one at its old
    // rectangle.
    if (fullScreen.wasMaximized) {
        const RECT work = workAreaOf(mdsMonitorFromWindow(main->m_hWnd, MONITOR_DEFAULTTOPRIMARY), false);
        staysMaximized = before.right - before.left > work.right - work.left &&
                         before.bottom - before.top > work.bottom - work.top;
    }
    if (!staysMaximized) main->ModifyStyle(WS_MAXIMIZE, 0);
    main->SetWindowPos(nullptr, before.left, before.top, before.right - before.left, before.bottom - before.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    // Without a bar file of the mode the bar profile never changed.
    if (!modeFile.empty()) zylmain::setActiveBarProfile(zylmain::profileWithExtension(".bar"));
    // The null path names no file, so the profile has to be switched back before this load.
    if (!(flags & WINMODE_NOBARSTATES)) CZylToolBar::LoadBarStates(nullptr, 0, nullptr);
    zylmain::notifyViewportsMoved();
}

}  // namespace

namespace zylmain {

// The request only changes how enterFullScreen finds the place to return to. Entering doesn't
// clear it: the caller passes false, or resetFullScreen does it.
void requestFullScreenAtStart(bool request) { fullScreenAskedAtStart = request; }
bool fullScreenRequestedAtStart() { return fullScreenAskedAtStart; }

// Already true while the window is being placed, when appIsFullScreen still answers false.
bool fullScreenActive() { return fullScreen.active; }
RECT fullScreenRect() { return fullScreen.screen; }
POINT fullScreenMaxPosition() { return fullScreen.maxPosition; }

// Forgets the state only; the window and the bars are left as they are.
void resetFullScreen() {
    fullScreen = FullScreenState{};
    fullScreenAskedAtStart = false;
}

}  // namespace zylmain

BOOL appIsFullScreen() { return fullScreen.on; }

// A mode of -1 toggles, 0 leaves and any other value enters. The result is the state before the
// call, so it does not tell whether the change took place. While top-most mode is on nothing
// happens, and a caller that wants both modes off has to leave that one first.
BOOL appShowFullScreen(int mode, DWORD flags) {
    const BOOL previous = fullScreen.on;
    if (zylmain::topMostOn()) return previous;
    const bool wanted = mode == -1 ? !fullScreen.on : mode != 0;
    CWnd* main = zylmain::liveMainWindow();
    if (wanted == fullScreen.on || !main) return previous;
    if (wanted) {
        if (!HOSAGetModuleState(kCommandFullScreen) || main->IsIconic()) return previous;
        enterFullScreen(main, flags);
    } else {
        leaveFullScreen(main, flags);
    }
    return previous;
}
