// A bitmap's region, made from a 1-bit mask.
#include "imgkit/region.h"

#include <cstdlib>

namespace {

// Mask pixel (x, displayed row y) of a 1-bit bitmap.
bool maskSet(const KITBITMAP& mask, int x, int y)
{
    // Callers count rows from the top of the picture, while a bottom-left bitmap stores its last
    // row first: with height 10, row 0 is stored row 9.
    int stored = mask.viewPerspective == KIT_BOTTOM_LEFT ? mask.height - 1 - y : y;
    const BYTE* row = mask.data + size_t(stored) * size_t(mask.bytesPerLine);
    // The leftmost pixel is the highest bit, so x = 10 is bit 5 of byte 1.
    return (row[x >> 3] >> (7 - (x & 7))) & 1;
}

}  // namespace

extern "C" int kitSetBitmapRgnBitmap(KITBITMAP* bitmap, const void* reserved, const KITBITMAP* mask, int combineMode)
{
    if (bitmap == nullptr || mask == nullptr || reserved != nullptr || !(bitmap->flags & KIT_ALLOCATED) ||
        !(mask->flags & KIT_ALLOCATED) || mask->bitsPerPixel != 1 || mask->width != bitmap->width ||
        mask->height != bitmap->height || (combineMode != KIT_RGN_SET && combineMode != KIT_RGN_SETNOT))
        return KIT_ERR_BAD_PARAMETER;
    // The region takes one byte per pixel, without row padding.
    auto* region = static_cast<BYTE*>(std::malloc(size_t(bitmap->width) * size_t(bitmap->height)));
    if (region == nullptr)
        return KIT_ERR_NOMEM;
    const bool inside = combineMode == KIT_RGN_SET;
    for (int y = 0; y < bitmap->height; ++y) {
        // The region follows the bitmap's own row order, which may differ from the mask's.
        int stored = bitmap->viewPerspective == KIT_BOTTOM_LEFT ? bitmap->height - 1 - y : y;
        BYTE* row = region + size_t(stored) * size_t(bitmap->width);
        for (int x = 0; x < bitmap->width; ++x)
            row[x] = maskSet(*mask, x, y) == inside ? 1 : 0;
    }
    // The old region is released only now, so a failed call leaves it in place.
    std::free(bitmap->region);
    bitmap->region = region;
    return KIT_SUCCESS;
}

extern "C" int kitFreeBitmapRgn(KITBITMAP* bitmap)
{
    if (bitmap == nullptr)
        return KIT_ERR_BAD_PARAMETER;
    std::free(bitmap->region);
    // Clearing the pointer lets a second call free null, which does nothing.
    bitmap->region = nullptr;
    return KIT_SUCCESS;
}
