#pragma once
// Resampling a page through an affine map: what resizing, rotation and
// shear share.
#include "raster.h"

#include <optional>

namespace imgkit {

// Where the centre of destination pixel (u, v) lies in the source: with
// pixel (i, j) covering the square from (i, j) to (i + 1, j + 1) in both,
// x = xu·(u + ½) + xv·(v + ½) + x0 and y = yu·(u + ½) + yv·(v + ½) + y0.
struct AffineMap {
    double xu, xv, x0;
    double yu, yv, y0;
};

// A width × height page whose pixel (u, v) is the source at map(u, v):
// the pixel whose square holds the point, or bilinear between the four
// nearest centres (edges repeated), rounded half up and clamped. Points
// outside the source take `fill` when one is given, else the
// nearest edge. Index pages stay index pages with the same palette: the
// nearest pixel keeps its index; bilinear blends the palette colours and
// takes the entry nearest to the blend; the fill is the entry nearest to it.
Raster resample(const Raster& source, int width, int height, const AffineMap& map, bool bilinear,
                std::optional<RGBQUAD> fill);

// The page of a COLORREF (red in bits 0 to 7, green 8 to 15, blue 16 to 23).
RGBQUAD colourOfColorref(DWORD colour);

}  // namespace imgkit
