// Mirroring a bitmap in place: rows top to bottom, columns left to right.
#include "imgkit/geometry.h"
#include "imgkit/region.h"
#include "raster.h"

#include <algorithm>
#include <vector>

// Mirrors a bitmap inside its own pixel buffer, either by swapping whole stored rows or by
// reversing the pixels of each row. Both entry points turn down a bitmap without KIT_ALLOCATED.
// Both finish by freeing the region, whose mask would still describe the pixels where they lay
// before.
extern "C" int kitFlipBitmap(KITBITMAP* bitmap)
{
    if (bitmap == nullptr || !(bitmap->flags & KIT_ALLOCATED))
        return KIT_ERR_BAD_PARAMETER;
    const size_t line = size_t(bitmap->bytesPerLine);
    for (int top = 0, bottom = bitmap->height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(bitmap->data + size_t(top) * line, bitmap->data + size_t(top + 1) * line,
                         bitmap->data + size_t(bottom) * line);
    kitFreeBitmapRgn(bitmap);
    return KIT_SUCCESS;
}

extern "C" int kitReverseBitmap(KITBITMAP* bitmap)
{
    if (bitmap == nullptr || !(bitmap->flags & KIT_ALLOCATED))
        return KIT_ERR_BAD_PARAMETER;
    const int width = bitmap->width, bits = bitmap->bitsPerPixel;
    // One index per pixel, reused for each row; 24-bit rows leave it empty.
    std::vector<uint8_t> indexes(bits <= 8 ? size_t(width) : 0);
    for (int y = 0; y < bitmap->height; ++y) {
        BYTE* row = bitmap->data + size_t(y) * size_t(bitmap->bytesPerLine);
        if (bits == 24) {
            for (int left = 0, right = width - 1; left < right; ++left, --right)
                std::swap_ranges(row + 3 * left, row + 3 * left + 3, row + 3 * right);
            continue;
        }
        // Packed pixels share bytes, so they are spread out before reversing. A 1-bit row of width
        // 10 fills 2 bytes with 6 unused low bits, which swapping bytes would move to the front.
        imgkit::unpackIndexes(row, width, bits, indexes.data());
        std::reverse(indexes.begin(), indexes.end());
        imgkit::packIndexes(indexes.data(), width, bits, row);
    }
    kitFreeBitmapRgn(bitmap);
    return KIT_SUCCESS;
}
