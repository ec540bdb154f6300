// The main window state as a workspace or the user profile stored it.
#include <cstdio>

#include <zylutil/monitors.h>
#include <zylutil/profile.h>

#include "workspace_internal.h"
#include "zylmain/documents.h"
#include "zylmain/bar_states.h"

namespace zylmain {
namespace {

constexpr int kUserProfile = 1;

// "%lu,%d,%d,%d,%d": a state word and a rectangle; the count of values read.
int readStateLine(const char* file, const char* key, DWORD& state, RECT& rect) {
    char text[128] = "";
    if (file)
        appGetProfileString("AppState", key, "", text, sizeof text, file, nullptr);
    else
        appGetProfileString("AppState", key, "", text, sizeof text, kUserProfile);
    unsigned long word = 0;
    RECT r{};
    const int count = std::sscanf(text, "%lu,%d,%d,%d,%d", &word, &r.left, &r.top, &r.right, &r.bottom);
    if (count >= 1) state = DWORD(word);
    if (count == 5) rect = r;
    return count < 0 ? 0 : count;
}

}  // namespace

DWORD readMainWindowState(const char* file, RECT* normal) {
    DWORD state = kMainStateMaximized;
    RECT rect{};
    readStateLine(file, "AppState", state, rect);
    DWORD unused = 0;
    RECT storedWork{};
    const bool workStored = readStateLine(file, "WorkArea", unused, storedWork) == 5;
    if (!IsRectEmpty(&rect) && workStored && !IsRectEmpty(&storedWork)) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        if (mdsGetMonitorInfo(mdsMonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &monitor)) {
            const RECT& work = monitor.rcWork;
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
