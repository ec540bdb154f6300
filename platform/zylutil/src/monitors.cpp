// Monitors, through the window system's monitor calls.
#include "zylutil/monitors.h"

HMONITOR mdsMonitorFromRect(LPCRECT rect, DWORD flags) { return MonitorFromRect(rect, flags); }

HMONITOR mdsMonitorFromWindow(HWND window, DWORD flags) { return MonitorFromWindow(window, flags); }

HMONITOR mdsMonitorFromPoint(POINT point, DWORD flags) { return MonitorFromPoint(point, flags); }

// The caller must set info->cbSize before the call, because GetMonitorInfo uses it to tell which
// structure it was given.
BOOL mdsGetMonitorInfo(HMONITOR monitor, LPMONITORINFO info) { return GetMonitorInfo(monitor, info); }
