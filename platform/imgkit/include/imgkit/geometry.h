#pragma once
// The imaging kit: resizing, rotation, shear and mirroring, in place.
// Each drops the bitmap's region.
#include <imgkit/imgkit.h>

extern "C" {

// Bitmaps of every depth (1, 4, 8, 24) keep their depth, palette, colour
// order and view perspective; pixel (x, y) is the displayed one. Sampling
// is at pixel centres, pixel centres at whole numbers: nearest takes the
// pixel at (floor(x + ½), floor(y + ½)); bilinear takes, per channel,
// (1 − fy)·((1 − fx)·p(x0, y0) + fx·p(x0 + 1, y0)) + fy·((1 − fx)·p(x0, y0 + 1)
// + fx·p(x0 + 1, y0 + 1)) with x0 = floor(x), fx = x − x0 (same for y),
// rounded half up and clamped to 0–255. For bitmaps of up to 8 bits
// nearest copies the index; bilinear blends the palette colours and takes
// the nearest palette entry (least squared distance, lowest index first).

// Resize flags.
#define KIT_SIZE_NORMAL 0    // nearest pixel
#define KIT_SIZE_BILINEAR 2  // bilinear
// Resamples a w × h bitmap to width × height (1 to 65535 each): destination
// pixel (i, j) takes the source at x = (i + ½)·w / width − ½,
// y = (j + ½)·h / height − ½, edges repeated. Other flags:
// KIT_ERR_BAD_PARAMETER, nothing changed.
int kitSizeBitmap(KITBITMAP* bitmap, int width, int height, DWORD flags);

// Rotation flags.
#define KIT_ROTATE_RESIZE 0x1  // enlarge to hold the rotated outline
// Rotates about the centre by `angle` hundredths of a degree, positive
// clockwise on the screen, bilinear; uncovered pixels take `fill`
// (COLORREF; for palette bitmaps the nearest entry). Multiples of 90° are
// exact permutations.
int kitRotateBitmap(KITBITMAP* bitmap, int angle, DWORD flags, COLORREF fill);

// Shear flags.
#define KIT_SHEAR_HORIZONTAL 0x1  // rows shift along x; else columns along y
#define KIT_SHEAR_RESIZE 0x2      // always widened so nothing is cut
// Shears by `angle` hundredths of a degree (−45° to 45°); the bitmap grows
// by |tan(angle)| × the other extent, uncovered pixels `fill`.
int kitShearBitmap(KITBITMAP* bitmap, int angle, DWORD flags, COLORREF fill);

// Top row to bottom, and left column to right.
int kitFlipBitmap(KITBITMAP* bitmap);
int kitReverseBitmap(KITBITMAP* bitmap);

}  // extern "C"
