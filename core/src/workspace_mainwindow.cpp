// The main window state as a workspace or the user profile stored it.
#include <cstdio>

#include <zylutil/monitors.h>
#include <zylutil/profile.h>

#include <afx/wnd.h>

#include "windowmodes_internal.h"
#include "workspace_internal.h"
#include "zylmain/bar_states.h"
#include "zylmain/documents.h"
#include "zylmain/mainframe.h"
#include "zylmain/windowmodes.h"

namespace zylmain {
namespace {

// Passed as an int in place of a file name, which selects the profile function for the user
// profile.
constexpr int kUserProfile = 1;

// "%lu,%d,%d,%d,%d": a state word and a rectangle; the count of values read.
int readStateLine(const char* file, const char* key, DWORD& state, RECT& rect) {
    char text[128] = "";
    if (file)
        appGetProfileString("AppState", key, "", text, sizeof text, file, nullptr);
    else
        appGetProfileString("AppState", key, "", text, sizeof text, kUserProfile);
    // Values go to locals first so that a short line keeps the caller's defaults: "4" sets the
    // state only, and "4,10,20" gives a count of 3 and still leaves rect alone.
    unsigned long word = 0;
    RECT r{};
    const int count = std::sscanf(text, "%lu,%d,%d,%d,%d", &word, &r.left, &r.top, &r.right, &r.bottom);
    if (count >= 1) state = DWORD(word);
    if (count == 5) rect = r;
    // sscanf returns EOF, a negative value, for an empty text; callers see that as 0 values read.
    return count < 0 ? 0 : count;
}

// Must keep the field order and separators that readStateLine parses.
void writeStateLine(const char* file, const char* key, DWORD state, const RECT& rect) {
    char text[128];
    std::snprintf(text, sizeof text, "%lu,%d,%d,%d,%d", static_cast<unsigned long>(state), int(rect.left),
                  int(rect.top), int(rect.right), int(rect.bottom));
    if (file)
        appWriteProfileString("AppState", key, text, file, nullptr);
    else
        appWriteProfileString("AppState", key, text, kUserProfile);
}

bool sameMonitor(const RECT& rect, HWND window) {
    return mdsMonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST) == mdsMonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
}

// Takes edges and passes a size: 100,50,900,650 becomes 800 by 600 at 100,50. Stacking order and
// activation stay as they are.
void moveMainWindow(CWnd* main, const RECT& rect) {
    main->SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void writeMainWindowState(const char* file) {
    CWnd* main = liveMainWindow();
    if (!main) return;
    // One of the three show states is chosen, then flags are added to it: maximized, full screen
    // and topmost gives 4 + 8 + 16 = 28.
    DWORD state = main->IsIconic() ? kMainStateMinimized : main->IsZoomed() ? kMainStateMaximized : kMainStateNormal;
    if (appIsFullScreen()) state |= kMainStateFullScreen;
    if (topMostAllowed() ? topMostOn() : appIsTopMost()) state |= kMainStateTopMost;
    RECT normal{};
    appGetNormalRect(&normal);
    writeStateLine(file, "AppState", state, normal);
    // The work area is kept beside the rectangle so that a later read can scale from the old
    // monitor size to the new one.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    const POINT corner{normal.left, normal.top};
    // Stays empty when the monitor cannot be queried; the reader then skips the scaling.
    RECT work{};
    if (mdsGetMonitorInfo(mdsMonitorFromPoint(corner, MONITOR_DEFAULTTONEAREST), &monitor)) work = monitor.rcWork;
    writeStateLine(file, "WorkArea", 0, work);
}

// Modes that stand in the way are switched off first, then the window is moved and shown, and
// topmost comes last. Each step looks at the current mode again, so the order matters.
void restoreMainWindowState(const char* file) {
    CWnd* main = liveMainWindow();
    if (!main) return;
    DWORD stored = 0;
    RECT rect{};
    // Checked on the raw line, because readMainWindowState reports maximized when nothing is
    // stored and would hide that case.
    if (readStateLine(file, "AppState", stored, rect) == 0) return;
    if (IsRectEmpty(&rect) && stored == 0) return;
    // The rectangle fitted to today's work area.
    const DWORD state = readMainWindowState(file, &rect);
    // An empty rectangle never counts as another monitor, so the branches below may move the
    // window without testing it again.
    const bool onOtherMonitor = !IsRectEmpty(&rect) && !sameMonitor(rect, main->m_hWnd);
    const bool wantsFullScreen = (state & kMainStateFullScreen) != 0;
    const bool wantsTopMost = (state & kMainStateTopMost) != 0;
    bool topMostAgain = false;
    if (topMostAllowed() && topMostOn()) {
        if (!wantsTopMost) {
            // The workspace does not want topmost, so it goes off for good; in the next branch it
            // is only suspended while the monitor or the full screen mode changes.
            appShowTopMost(0, 0);
        } else if (onOtherMonitor || wantsFullScreen != bool(appIsFullScreen())) {
            appShowTopMost(0, 0);
            topMostAgain = true;
        }
    }
    // Also left when full screen is wanted but on another monitor; the next step then enters it
    // again after the move.
    if (appIsFullScreen() && (!wantsFullScreen || onOtherMonitor)) appShowFullScreen(0, 0);
    if (wantsFullScreen && !appIsFullScreen()) {
        if (!IsRectEmpty(&rect)) {
            if (onOtherMonitor) {
                CLayoutLock lock;
                // A minimized or maximized window is restored before it gets its normal rectangle
                // on the new monitor.
                if (main->IsIconic() || main->IsZoomed()) main->ShowWindow(SW_RESTORE);
                moveMainWindow(main, rect);
            } else {
                moveMainWindow(main, rect);
            }
        }
        appShowFullScreen(1, 0);
    } else if (!topMostOn()) {
        CLayoutLock lock;
        if (onOtherMonitor) {
            main->ShowWindow(SW_RESTORE);
            moveMainWindow(main, rect);
        }
        // Drops the full screen and topmost bits, so 20 (16 + 4) compares as maximized.
        const DWORD shown = state & (kMainStateNormal | kMainStateMinimized | kMainStateMaximized);
        if (shown == kMainStateMinimized) {
            main->ShowWindow(SW_MINIMIZE);
        } else if (shown == kMainStateMaximized) {
            main->ShowWindow(SW_MAXIMIZE);
        } else if (!onOtherMonitor && !IsRectEmpty(&rect)) {
            if (main->IsIconic() || main->IsZoomed()) main->ShowWindow(SW_RESTORE);
            moveMainWindow(main, rect);
        }
    }
    if (topMostAgain || (wantsTopMost && !topMostOn())) appShowTopMost(1, 0);
}

// The defaults set here survive a missing or short line, and *normal is written on every path, so
// it must not be null.
DWORD readMainWindowState(const char* file, RECT* normal) {
    DWORD state = kMainStateMaximized;
    RECT rect{};
    readStateLine(file, "AppState", state, rect);
    DWORD unused = 0;
    RECT storedWork{};
    // The work area counts only when all five values were read; its state word is a filler.
    const bool workStored = readStateLine(file, "WorkArea", unused, storedWork) == 5;
    if (!IsRectEmpty(&rect) && workStored && !IsRectEmpty(&storedWork)) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        // The monitor is the one nearest to the rectangle as stored, before any scaling. If the
        // query fails, the rectangle is returned unscaled.
        if (mdsGetMonitorInfo(mdsMonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &monitor)) {
            const RECT& work = monitor.rcWork;
            // With a work area of 1280 by 1000 today, the margin below comes to 128 by 100.
            const SIZE from{storedWork.right - storedWork.left, storedWork.bottom - storedWork.top};
            const SIZE to{work.right - work.left, work.bottom - work.top};
            docScaleRect(&rect, &from, &to);
            // At least a tenth of the work area stays in view.
            const RECT margin{to.cx / 10, to.cy / 10, 0, 0};
            appMakeRectVisible(&rect, MKVIS_MARGIN, &margin);
        }
    }
    *normal = rect;
    return state;
}

}  // namespace zylmain
