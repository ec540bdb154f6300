#pragma once
// The imaging kit: counting colours and grey conversion.
#include <imgkit/imgkit.h>

extern "C" {

// *count = the number of distinct colours the pixels show: distinct
// (R, G, B) triples for 24 bits; for palette bitmaps the distinct palette
// colours of the indices in use (repeated entries count once, unused
// entries not at all).
int kitColorCount(const KITBITMAP* bitmap, DWORD* count);

// Converts the bitmap in place to 8-bit grey (order KIT_ORDER_GRAY, the grey
// ramp as palette, same view perspective and resolution), each pixel from
// its colour: v = floor((299 R + 587 G + 114 B + 500) / 1000), i.e.
// 0.299 R + 0.587 G + 0.114 B rounded half up. `bitsPerPixel` must be 8.
// The region is dropped.
int kitGrayScaleBitmap(KITBITMAP* bitmap, int bitsPerPixel);

}  // extern "C"
