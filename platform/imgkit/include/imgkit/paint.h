#pragma once
// The imaging kit: painting bitmaps through the window system's GDI.
#include <imgkit/imgkit.h>

extern "C" {

// Display mode bits.
#define KIT_DISPLAYMODE_RESAMPLE 0x80  // scale smoothly instead of by nearest pixel

// Sets the bits of `mask` to those of `flags`; returns the previous mode.
DWORD kitSetDisplayMode(DWORD mask, DWORD flags);

// A palette for painting the bitmap on `dc`: its own colours for palette
// and grey bitmaps, a 6 × 6 × 6 cube with grey ramp for 24-bit ones. The
// caller deletes it. Null on failure.
HPALETTE kitCreatePaintPalette(HDC dc, const KITBITMAP* bitmap);

// Paints `source` (bitmap pixels) into `destination` (device units) on `dc`,
// each clipped by its clip rectangle (null: none), with raster operation
// `rop`. KIT_SUCCESS or a negative code.
int kitPaintDC(HDC dc, const KITBITMAP* bitmap, const RECT* source, const RECT* sourceClip, const RECT* destination,
               const RECT* destinationClip, DWORD rop);

}  // extern "C"
