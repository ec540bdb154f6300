#pragma once
// The imaging kit: painting bitmaps through the window system's GDI.
#include <imgkit/imgkit.h>

extern "C" {

// Display mode bits (process-wide; 0 at start).
#define KIT_DISPLAYMODE_RESAMPLE 0x80  // stretch smoothly (GDI's HALFTONE) instead of by nearest pixel

// Sets the bits of `mask` to those of `flags`; returns the previous mode.
DWORD kitSetDisplayMode(DWORD mask, DWORD flags);

// A palette for painting the bitmap on `dc`: its own `colors` colours for
// palette and grey bitmaps; for 24-bit ones the 216 colours of the cube
// (levels 0, 51 … 255, red slowest, blue fastest) followed by 40 greys
// i·255/39 (integer division). The caller deletes it. Null on failure.
HPALETTE kitCreatePaintPalette(HDC dc, const KITBITMAP* bitmap);

// Paints `source` (bitmap pixels of the displayed picture, whatever the view
// perspective; right and bottom exclusive; null: the whole bitmap) stretched
// onto `destination` (logical units of `dc`; null: the source rectangle)
// with raster operation `rop`. Destination pixel (x, y) shows source pixel
// (s.left + (x − d.left)·sw / dw, s.top + (y − d.top)·sh / dh) by nearest
// pixel, or a smooth blend with KIT_DISPLAYMODE_RESAMPLE. Only source pixels
// inside `sourceClip` and destination pixels inside `destinationClip` are
// painted (null: no clip); the DC's own clipping and state are kept.
// KIT_SUCCESS (also when the clips leave nothing), or KIT_ERR_BAD_PARAMETER
// for a missing bitmap or empty rectangles.
int kitPaintDC(HDC dc, const KITBITMAP* bitmap, const RECT* source, const RECT* sourceClip, const RECT* destination,
               const RECT* destinationClip, DWORD rop);

}  // extern "C"
