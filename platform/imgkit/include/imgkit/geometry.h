#pragma once
// The imaging kit: resizing, rotation, shear and mirroring, in place.
// Each drops the bitmap's region.
#include <imgkit/imgkit.h>

extern "C" {

// Resize flags.
#define KIT_SIZE_NORMAL 0    // nearest pixel
#define KIT_SIZE_BILINEAR 2  // bilinear
// Resamples to width × height. Destination pixel (i, j) takes the source at
// ((i + ½) · w / width − ½, (j + ½) · h / height − ½), edges repeated.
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
