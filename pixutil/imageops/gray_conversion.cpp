// Image buffers to 8-bit grey images: by a rule of the caller's, and as
// luminance.
#include "pixutil/buffer_ops.h"
#include "pixutil/bridge.h"

#include "buffer_rows.h"

#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>
#include <zylmath/image_arrays.h>

#include <algorithm>

namespace gray_conversion {

using buffer_rows::Rows;

// Reduces colour, 16-bit and palette images to one grey byte per pixel. bmpxConvertTo8BitGray
// checks the buffers, picks a target and lets convert choose by pixel size: ofColour for three
// bytes, a scaled range for two, a table built from the palette for one. When source and
// destination are the same buffer, the work goes through a temporary one. bmpxConvertToLuminance
// stands apart, with fixed weights and RGB sources only.
BYTE ofColour(const BYTE* bgr, DWORD flags) {
    const BYTE blue = bgr[0], green = bgr[1], red = bgr[2];
    // The first matching flag wins, so red together with maximum gives red. Without any of these
    // flags the result is the truncated average: 10, 20 and 40 give 70 / 3 = 23.
    if (flags & BMPX_GRAY_RED) return red;
    if (flags & BMPX_GRAY_GREEN) return green;
    if (flags & BMPX_GRAY_BLUE) return blue;
    if (flags & BMPX_GRAY_MAX) return std::max({red, green, blue});
    if (flags & BMPX_GRAY_MIN) return std::min({red, green, blue});
    return BYTE((red + green + blue) / 3);
}

// The grey value of each table entry by the palette rules.
void tableRule(WORD buffer, DWORD flags, BYTE rule[256]) {
    // Zeroed first, so entries that the read does not fill count as black. The table is ordered
    // red, green, blue, unlike the pixels, which start with blue.
    BYTE table[256 * 3] = {};
    bmpReadLUT(buffer, 0, 256, table);
    for (int i = 0; i < 256; ++i) {
        const BYTE red = table[3 * i], green = table[3 * i + 1], blue = table[3 * i + 2];
        if (flags & BMPX_GRAY_LUT_RED) rule[i] = red;
        else if (flags & BMPX_GRAY_LUT_GREEN) rule[i] = green;
        else if (flags & BMPX_GRAY_LUT_BLUE) rule[i] = blue;
        else if (flags & BMPX_GRAY_LUT_MAX) rule[i] = std::max({red, green, blue});
        else if (flags & BMPX_GRAY_LUT_MIN) rule[i] = std::min({red, green, blue});
        else rule[i] = BYTE((red + green + blue) / 3);
    }
}

// The range two-byte values are scaled through.
void wideRange(WORD buffer, const Rows& rows, int width, int height, DWORD flags, WORD& low, WORD& high) {
    // The full range is the fallback when the array's range cannot be had. The image's own range
    // takes precedence over the display map if both flags are set.
    low = 0;
    high = 65535;
    if (flags & BMPX_GRAY_OWN_RANGE) {
        double minimum = 0, maximum = 0;
        if (matGetRangeOfArray2v(rows.table(), 4, 0, 0, 0, uint32_t(width), uint32_t(height), &minimum, &maximum) ==
            MAT_OK) {
            low = WORD(minimum);
            high = WORD(maximum);
        }
    } else if (flags & BMPX_GRAY_DISPLAY_MAP) {
        bmpGetDisplayMap(buffer, &low, &high);
    }
    // An empty or reversed range cannot be scaled through: a flat image with every value at 500
    // has low equal to high and is mapped over 0 to 65535 instead.
    if (high <= low) low = 0, high = 65535;
}

void convert(WORD source, const Rows& from, const Rows& to, int pixelSize, int width, int height, DWORD flags) {
    if (pixelSize == 3) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) to[y][x] = ofColour(from[y] + 3 * x, flags);
    } else if (pixelSize == 2) {
        WORD low = 0, high = 0;
        wideRange(source, from, width, height, flags, low, high);
        for (int y = 0; y < height; ++y)
            bmpxScaleRow16To8(to[y], reinterpret_cast<const WORD*>(from[y]), width, low, high);
    } else {
        // The rule is worked out once for the 256 possible bytes, which leaves one lookup per
        // pixel.
        BYTE rule[256];
        tableRule(source, flags, rule);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) to[y][x] = rule[from[y][x]];
    }
}

}  // namespace gray_conversion

extern "C" DWORD bmpxConvertTo8BitGray(DWORD source, DWORD destination, DWORD flags) {
    using namespace gray_conversion;
    const WORD from = kpxBufferOf(WORD(source));
    const WORD to = kpxBufferOf(WORD(destination));
    WORD width = 0, height = 0;
    const int pixelSize = bmpGetDimension(from, &width, &height);
    const int kind = bmpGetType(from);
    if (imgIsEmpty(from) || imgIsBusy(to) || to == 0xFF || pixelSize < 1 || pixelSize > 3) return 0;
    // One-byte images that are already binary or grey, or whose bytes the caller wants kept, are
    // copied without applying the palette; in place there is nothing to do.
    if (pixelSize == 1 && (kind == KPX_TYPE_BINARY || kind == KPX_TYPE_MONO || (flags & BMPX_GRAY_KEEP_BYTES)))
        return from == to ? 1 : imgCopy(from, to);

    // Taken before any writing, because in-place conversion overwrites the source buffer.
    const LONG instance = imgGetInstance(from);
    const bool inPlace = from == to;
    // In place, the source must stay readable until every row is converted, so the result is built
    // in a newly allocated buffer. That one already has its size, and bmpCreate is called only for
    // a separate destination.
    const WORD target = inPlace ? imgAlloc(width, height, 1) : to;
    if (target == KPX_NO_BUFFER || (!inPlace && !bmpCreate(target, width, height, 8, KPX_TYPE_MONO))) return 0;
    bmpSetType(target, KPX_TYPE_MONO);
    imgCopyProps(from, target);
    bool converted = false;
    {
        // The inner block ends the lifetime of both Rows objects before the buffers are copied or
        // freed below.
        const Rows targetRows(target), sourceRows(from);
        if (targetRows && sourceRows) {
            convert(from, sourceRows, targetRows, pixelSize, width, height, flags);
            converted = true;
        }
    }
    if (inPlace) {
        // The temporary buffer is freed whether or not the conversion and the copy succeeded.
        converted = converted && imgCopy(target, to);
        imgFree(target);
    }
    // The destination gets the source's instance number plus one, 8 for a source at 7, and only
    // after success.
    if (converted) imgSetInstance(to, instance + 1);
    return converted ? 1 : 0;
}

extern "C" DWORD bmpxConvertToLuminance(DWORD source, DWORD destination) {
    using namespace gray_conversion;
    const WORD from = kpxBufferOf(WORD(source));
    const WORD to = kpxBufferOf(WORD(destination));
    WORD width = 0, height = 0;
    // bmpCreate stands last so that a refused call leaves the destination as it was. Identical
    // buffers are refused because creating the destination would replace the source before it is
    // read.
    if (imgIsSame(from, to) || imgIsBusy(to) || bmpGetType(from) != KPX_TYPE_RGB ||
        bmpGetDimension(from, &width, &height) != 3 || !bmpCreate(to, width, height, 8, KPX_TYPE_MONO))
        return 0;
    const Rows targetRows(to), sourceRows(from);
    if (!targetRows || !sourceRows) return 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Pixels are stored blue, green, red, so p[2] takes the red weight. Pure red gives
            // 3086 * 255 / 10000 = 78 after truncation.
            const BYTE* p = sourceRows[y] + 3 * x;
            // In ten-thousandths, so that white stays 255 and the truncation is exact.
            targetRows[y][x] = BYTE((3086 * p[2] + 6094 * p[1] + 820 * p[0]) / 10000);
        }
    return 1;
}
