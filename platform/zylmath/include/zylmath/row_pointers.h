#pragma once
// Row-pointer tables mapped to a region of an image: entry i points at the
// region's first pixel in image row top + i, so that the region can be
// walked as an image of its own.

#include "zylmath/zylmath.h"

#include <cstdint>

extern "C" {

// A new table of the region's rows in the width × height image `rows` of
// `pixelSize` bytes a pixel; a null region is the whole image. Null for an
// empty region, one that leaves the image, a pixel size of 0, null rows or
// no memory. Release it with bmpFreeMappedRowPointers; the image's own
// table stays the caller's.
void** bmpMapRowPointersToROI(void** rows, uint32_t width, uint32_t height, uint32_t pixelSize,
                              const MAT_AREA* region);

// Releases a table made by bmpMapRowPointersToROI: 1, or 0 for null.
int32_t bmpFreeMappedRowPointers(void** mapped);

}  // extern "C"
