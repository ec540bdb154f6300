#pragma once
// The imaging kit: resizing, rotation, shear and mirroring, in place.
// Each drops the bitmap's region and keeps its view perspective.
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
// clockwise on the screen, bilinear. Without KIT_ROTATE_RESIZE the size
// stays; with it the bitmap becomes W = ceil(w·|cos a| + h·|sin a|) by
// H = ceil(w·|sin a| + h·|cos a|) (less 1e-6, so that whole sizes stay
// whole). With pixel (i, j) covering the square from (i, j) to (i + 1, j + 1),
// destination point (X, Y) comes from the source at
// x = cos a·(X − W/2) + sin a·(Y − H/2) + w/2,
// y = −sin a·(X − W/2) + cos a·(Y − H/2) + h/2;
// points outside the source take `fill` (COLORREF; for palette bitmaps the
// nearest entry). Sine and cosine are exact at multiples of 90°, which with
// KIT_ROTATE_RESIZE (or on square bitmaps) are exact permutations of the
// pixels. Other flags: KIT_ERR_BAD_PARAMETER, nothing changed.
int kitRotateBitmap(KITBITMAP* bitmap, int angle, DWORD flags, COLORREF fill);

// Shear flags.
#define KIT_SHEAR_HORIZONTAL 0x1  // rows shift along x; else columns along y
#define KIT_SHEAR_RESIZE 0x2      // accepted; the bitmap is always widened
// Shears by `angle` hundredths of a degree (−45° to 45°, t = tan a),
// positive leaning vertical lines (along x) or horizontal lines (along y)
// clockwise on the screen, bilinear along the shifted axis. Along x the
// width grows to W = w + ceil(|t|·h) and destination point (X, Y) comes
// from x = X + t·(Y − h/2) − (W − w)/2; along y the height grows to
// H = h + ceil(|t|·w) and (X, Y) comes from y = Y − t·(X − w/2) − (H − h)/2.
// Nothing is cut; uncovered pixels take `fill`.
int kitShearBitmap(KITBITMAP* bitmap, int angle, DWORD flags, COLORREF fill);

// Mirror the displayed picture top to bottom (kitFlipBitmap) or left to
// right (kitReverseBitmap); size, depth and palette stay.
int kitFlipBitmap(KITBITMAP* bitmap);
int kitReverseBitmap(KITBITMAP* bitmap);

}  // extern "C"
