#pragma once
// The imaging kit: counting colours and grey conversion.
#include <imgkit/imgkit.h>

extern "C" {

// The number of distinct colours the pixels show (for palette bitmaps the
// distinct palette colours of the indices in use).
int kitColorCount(const KITBITMAP* bitmap, DWORD* count);

// Converts the bitmap in place to 8-bit grey (order KIT_ORDER_GRAY, the grey
// ramp as palette): v = 0.299 R + 0.587 G + 0.114 B, rounded half up.
// `bitsPerPixel` must be 8.
int kitGrayScaleBitmap(KITBITMAP* bitmap, int bitsPerPixel);

}  // extern "C"
