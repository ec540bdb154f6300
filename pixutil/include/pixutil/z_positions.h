#pragma once
// The Z calibration of an image stack: every frame's Z position (offset +
// index × spacing, frame property 3) and the stack's Z unit (stack
// property 9), set in the "Define Z-Positions" dialog; and the number
// format its scales are shown in.
#include <win/types.h>

extern "C" {

// Shows the stack's X and Y scale, its frame count and its Z offset,
// spacing and unit, and lets the user change the last three. On OK every
// frame i gets the Z position offset + i × spacing and the stack the unit:
// 1. Cancel leaves the stack as it was: 2. 0 when the buffer holds no image
// or the dialog cannot show.
int bmpxDefineZPosition3D(WORD stack);

// Writes `value` as the scales are shown: "0" below 1e-12 in magnitude;
// with a magnitude from `lower` to `upper` with `decimals` decimals (0 to
// 20), trailing zeros and a bare point dropped; otherwise in "%lg" form.
// The point is the user's decimal separator. The length of the text; 0,
// with nothing copied, when the text with its terminator needs `size`
// characters or more.
int bmpxFormatNumber(double value, double lower, double upper, int decimals, LPSTR buffer, int size);

}  // extern "C"
