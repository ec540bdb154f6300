// The container's layout pass after the row limit changed: the windows
// inside are told their new sizes by size messages instead of being moved.
#include "zylgal/tab_container.h"

namespace zylgal {

namespace {

bool g_layoutPass = false;

}  // namespace

bool inLayoutPass() { return g_layoutPass; }

void relayoutContainer() {
    const HWND container = containerWindow();
    if (!::IsWindow(container)) return;
    RECT client;
    ::GetClientRect(container, &client);
    g_layoutPass = true;
    ::SendMessage(container, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    g_layoutPass = false;
}

}  // namespace zylgal
