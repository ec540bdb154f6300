// Monitors: the one screen the window system has, seen as the primary
// monitor. Its rectangle and work area are those of the metrics, so both
// ways of asking agree.
#include "user/user_internal.h"

#include <cstring>

// The handle of the one monitor is the address of this object.
struct HMONITOR__ {};

namespace {

HMONITOR__ g_primary;

HMONITOR primary() { return &g_primary; }

RECT monitorRect() { return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

HMONITOR outside(DWORD flags) { return flags == MONITOR_DEFAULTTONULL ? nullptr : primary(); }

}  // namespace

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
    const RECT screen = monitorRect();
    return PtInRect(&screen, point) ? primary() : outside(flags);
}

HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags) {
    if (!rect) return outside(flags);
    if (IsRectEmpty(rect)) return MonitorFromPoint({rect->left, rect->top}, flags);
    const RECT screen = monitorRect();
    RECT common;
    return IntersectRect(&common, &screen, rect) ? primary() : outside(flags);
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
    RECT rect;
    if (!IsWindow(hwnd) || !GetWindowRect(hwnd, &rect)) return outside(flags);
    return MonitorFromRect(&rect, flags);
}

BOOL GetMonitorInfo(HMONITOR monitor, LPMONITORINFO info) {
    if (monitor != primary() || !info || (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEX))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    info->rcMonitor = monitorRect();
    SystemParametersInfo(SPI_GETWORKAREA, 0, &info->rcWork, 0);
    info->dwFlags = MONITORINFOF_PRIMARY;
    if (info->cbSize == sizeof(MONITORINFOEX)) {
        auto* ex = static_cast<MONITORINFOEX*>(info);
        std::strncpy(ex->szDevice, "\\\\.\\DISPLAY1", CCHDEVICENAME);
    }
    return TRUE;
}

BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info) { return GetMonitorInfo(monitor, info); }
