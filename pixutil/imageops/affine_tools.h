#pragma once
// The "Transform Image" dialog's interactive tools on the image views.
#include <windows.h>

namespace pixutil {

// The rotation angle the user draws on the source (degrees, clockwise on
// the screen, or counter-clockwise with `left`); the largest finite double
// when cancelled. The displayed image returns afterwards.
double affineAskAngle(WORD source, bool left);

// A horizon point the user picks on the source in view 0, a horizontal
// line following the cursor from `previous` on: the point of a left click,
// (-1, -1) for any other end. View 0 shows what it showed before afterwards.
POINT affineAskHorizon(WORD source, POINT previous);

// Shows the preview and the reference in view 0 by turns, each at least
// 100 ms, until Escape, with the hourglass and a status text saying so;
// view 0 shows the preview afterwards.
void affineBlink(WORD preview, WORD reference);

}  // namespace pixutil
