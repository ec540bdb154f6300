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
// Replaces *bitmap by a new bitmap of `bits` per pixel holding `page`
// as it is: an index page with at most 2^bits palette entries for 1, 4 or 8
// bits (colour order `order`, KIT_ORDER_GRAY or KIT_ORDER_BGR), an RGB page
// for 24 bits (stored in `order`). Its first displayed row is the page's
// top row in either view perspective. The old bitmap, region included, is
// freed only on success.
int writePage(const Raster& page, KITBITMAP* bitmap, int bits, int order, int viewPerspective);
// writePage in the bitmap's own view perspective, keeping its resolution:
// how the in-place operations give back their results.
int replacePage(const Raster& page, KITBITMAP* bitmap, int bits, int order);
// An index page with at most `maxColors` palette entries.
Raster toIndexes(const Raster& source, int maxColors, DWORD flags, const RGBQUAD* palette, int colors);

}  // namespace imgkit
