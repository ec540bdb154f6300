#pragma once
// The imaging kit: a bitmap's region. The processing calls (filters,
// colour changes) change only the pixels inside it; a bitmap without one is
// changed whole. Geometry and colour resolution drop the region.
#include <imgkit/imgkit.h>

extern "C" {

// Combine modes of kitSetBitmapRgnBitmap.
#define KIT_RGN_SET 1     // inside where the mask is set
#define KIT_RGN_SETNOT 6  // inside where the mask is clear

// Makes the region from a 1-bit mask of the bitmap's size (pixel value 1 =
// set, whatever its palette; each in its own view perspective, so that
// displayed pixel (x, y) of the mask decides displayed pixel (x, y) of the
// bitmap). `reserved` is null. Replaces an earlier region. Anything else
// (another mode, size or depth) is KIT_ERR_BAD_PARAMETER, region unchanged.
// kitCopyBitmap copies the region, kitFreeBitmap frees it.
int kitSetBitmapRgnBitmap(KITBITMAP* bitmap, const void* reserved, const KITBITMAP* mask, int combineMode);
// Drops the region: the whole bitmap again.
int kitFreeBitmapRgn(KITBITMAP* bitmap);

}  // extern "C"

// Whether stored row `row`, column `x` lies in the region (always, without one).
inline bool kitRegionContains(const KITBITMAP* bitmap, int x, int row)
{
    return bitmap->region == nullptr || bitmap->region[size_t(row) * size_t(bitmap->width) + size_t(x)] != 0;
}
