#pragma once
// Monitors: which monitor holds a rectangle, a window or a point, and its
// rectangle and work area.
#include <windows.h>

extern "C" {

// `flags` as MonitorFromRect: 0 null when none holds it, 1 the primary,
// 2 the nearest.
HMONITOR mdsMonitorFromRect(LPCRECT rect, DWORD flags);
HMONITOR mdsMonitorFromWindow(HWND window, DWORD flags);
HMONITOR mdsMonitorFromPoint(POINT point, DWORD flags);
BOOL mdsGetMonitorInfo(HMONITOR monitor, LPMONITORINFO info);

}  // extern "C"
