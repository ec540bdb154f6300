#pragma once
// Colour bitmaps whose pixels are made when they are first needed: the
// owner hands a fill function instead of pixels, and only the parts that a
// blit reads (or everything, for any other use) are ever filled.
#include "win/types.h"

#include <cstddef>
#include <cstdint>

extern "C" {

// Fills `rect` of the bitmap: rows of 0xFFRRGGBB, `stride` bytes apart,
// `pixels` pointing at the bitmap's top left pixel.
typedef void (*WINBITMAPFILL)(void* context, const RECT* rect, uint32_t* pixels, size_t stride);

// Makes every pixel of the colour bitmap (see winBitmapPixels) pending:
// `fill` makes each part before it is read or drawn on, and `release`
// (may be null) frees `context` once nothing is pending any more, when the
// bitmap is deleted or deferred anew. FALSE (and `release` not called) for
// bitmaps whose memory is not lent.
BOOL winBitmapDefer(HBITMAP bitmap, WINBITMAPFILL fill, void* context, void (*release)(void* context));

}  // extern "C"
