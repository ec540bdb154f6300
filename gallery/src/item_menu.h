#pragma once
// The context menu of the manager's lists: the host's menu of the visible
// item type, at the point of the right-button click, which the commands
// then find through the tracking point.
#include <windows.h>

namespace zylgal {

// Remembers the list and its client point (lParam of WM_RBUTTONUP) as the
// tracking point and lets the host show menu 5251 (image buffers visible)
// or 5252 (another item type) there.
void trackItemMenu(HWND list, LPARAM clientPoint);

}  // namespace zylgal
