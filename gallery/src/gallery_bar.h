#pragma once
// The dockable bar of the main frame that holds the manager's tab
// container, its sizes and their keeping in the bar-state files.
#include <windows.h>

namespace zylgal {

// The manager's background colour ("BkColor", else the 3D face colour).
COLORREF backgroundColour();
// Sets the bar's caption to "Image Manager" in the current language.
void refreshBarCaption();
// The bar's docked size (tests, the bar-state event).
SIZE dockedSize();

}  // namespace zylgal
