#pragma once
// Decoded pages to and from kit bitmaps, with colour reduction.
#include "raster.h"

namespace imgkit {

// The page of a bitmap, top-down, whatever its view perspective.
Raster rasterOf(const KITBITMAP& bitmap);
// A new bitmap (replacing *bitmap) at `bits` (0: the page's own depth) in
// `order`, top-down; pages with more colours than the depth holds are
// reduced as kitColorResBitmap's flags say.
int bitmapFromRaster(const Raster& page, KITBITMAP* bitmap, int bits, int order, DWORD flags,
                     const RGBQUAD* palette, int colors);
// An index page with at most `maxColors` palette entries.
Raster toIndexes(const Raster& source, int maxColors, DWORD flags, const RGBQUAD* palette, int colors);

}  // namespace imgkit
