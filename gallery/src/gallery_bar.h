#pragma once
// The dockable bar of the main frame that holds the manager's tab
// container, its sizes and their keeping in the bar-state files.
#include <windows.h>

namespace zylgal {

// The manager's background colour ("BkColor", else the 3D face colour).
COLORREF backgroundColour();
// The manager's background brush (the 3D face brush before the manager starts).
HBRUSH backgroundBrush();
// Sets the bar's caption to "Image Manager" in the current language.
void refreshBarCaption();
// The bar's docked size (tests, the bar-state event).
SIZE dockedSize();
// Gives the bar `width` (at least its minimum) by `height` as its docked and
// floating size: a floating bar's frame takes it, a docked bar's frame lays
// itself out again.
void resizeBar(int width, int height);

}  // namespace zylgal
