#pragma once
// Showing images in view 0 for a while, as the blinking and playing tools do.
#include <windows.h>

namespace pixutil {

// Shows the buffer in view 0 and redraws it at once.
void showInViewZero(WORD buffer);

// Lets the windows work (and the keys arrive) for at least `period` ms;
// false as soon as Escape was pressed.
bool waitUnlessEscape(DWORD period);

} // namespace pixutil
