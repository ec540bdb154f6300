/*
 * Opens the host's context menu at a clicked list point, after storing that point.
 */
#include "item_menu.h"

#include "hosa/module_calls.h"
#include "zylgal/requests.h"

namespace zylgal {

void trackItemMenu(HWND list, LPARAM clientPoint) {
    POINT at{static_cast<SHORT>(LOWORD(clientPoint)), static_cast<SHORT>(HIWORD(clientPoint))};
    // Must precede ClientToScreen, which overwrites the client coordinates in place.
    tbSetTracking(list, at.x, at.y);
    ::ClientToScreen(list, &at);
    HOSATrackMenu(tbGetVisibleType() == TBTYPE_IMAGE ? 5251 : 5252, nullptr, at.x, at.y, 0, 0, 0x4000);
}

}  // namespace zylgal
