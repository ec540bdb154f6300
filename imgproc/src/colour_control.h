#pragma once
// The phase colour control of the threshold pages: the utility library's
// colour drop-down, addressed through the 16-colour table.
#include <windows.h>

namespace imgproc {

// Sets the control up (mask 0x1011, kind 1004).
void colourControlInit(HWND control);
// Shows a colour: its index in the table (16 when it is not there); with
// `advance` the next entry of the table instead. The colour shown.
COLORREF colourControlSet(HWND control, COLORREF colour, BOOL advance);
// The colour shown, or -1 (as a COLORREF) when the control has none.
COLORREF colourControlGet(HWND control);

}  // namespace imgproc
