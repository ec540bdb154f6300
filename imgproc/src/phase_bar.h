#pragma once
// A phase's bar in a diagram's strip: filled with the phase's colour when
// it is active, outlined in black when the colour is white, hatched grey
// when it is inactive.
#include <windows.h>

namespace imgproc {

void drawPhaseBar(HDC dc, const RECT& bar, COLORREF colour, DWORD type, HBRUSH hatch);

}  // namespace imgproc
