#pragma once
// Direct access to the pixels of a device-dependent colour bitmap, for
// code that renders whole images and would otherwise convert them twice
// (into a DIB, then through SetDIBits).
#include "win/types.h"

#include <cstddef>
#include <cstdint>

extern "C" {

// The pixels of a colour bitmap made by CreateBitmap, CreateCompatibleBitmap
// or CreateDIBitmap: top-down rows of 0xFFRRGGBB (the top byte must stay
// 0xFF), `*stride` bytes apart. Null for monochrome bitmaps, DIB sections
// and handles that are no bitmap. The pointer is valid until the bitmap is
// deleted or drawn on.
uint32_t* winBitmapPixels(HBITMAP bitmap, size_t* stride);

}  // extern "C"
