// Kit bitmaps brought to the three forms image buffers take, and the colour
// resolution that keeps few colours exact.
#include "pixutil/bridge.h"
#include "pixutil/colour_tables.h"

#include "bridge_internal.h"

#include <imgkit/colour.h>

namespace bridge_normalise {

// Converts kit bitmaps in place to 8-bit gray, 8-bit palette or 24-bit BGR by passing the same
// record to the kit as source and destination. The gray conversion first runs the gray test and
// refuses a coloured palette. Deep bitmaps that need a palette go through the colour resolution
// function here, which takes an exact path when few colours occur. That function returns 1 or 2,
// while the others return 1 or 0.
constexpr DWORD kDithering = 0xFF0000;

// Comparing red is enough because the caller has already passed bmpxIsGray. A shorter palette
// passes too, as long as its entries run 0, 1, 2 and so on.
bool isGrayRamp(const KITBITMAP* bitmap) {
    for (int i = 0; i < bitmap->colors; ++i)
        if (bitmap->palette[i].rgbRed != i) return false;
    return true;
}

}  // namespace bridge_normalise

extern "C" DWORD bmpxIsGray(const KITBITMAP* bitmap) {
    if (bitmap == nullptr || !(bitmap->flags & KIT_ALLOCATED) || bitmap->bitsPerPixel > 8 || bitmap->colors <= 0)
        return 0;
    for (int i = 0; i < bitmap->colors && i < 256; ++i) {
        const RGBQUAD& c = bitmap->palette[i];
        if (c.rgbRed != c.rgbGreen || c.rgbRed != c.rgbBlue) return 0;
    }
    return 1;
}

extern "C" DWORD bmpxCvtToGrayBitmap(KITBITMAP* bitmap) {
    using namespace bridge_normalise;
    if (!bmpxIsGray(bitmap)) return 0;
    // On a ramp the pixel values already are the gray levels. With a palette of 0, 17, 34 entry 1
    // fails the test, and pixels of value 1 are mapped to 17 below.
    if (bitmap->bitsPerPixel == 8 && isGrayRamp(bitmap)) return 1;
    RGBQUAD grays[256];
    for (int i = 0; i < 256; ++i) grays[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
    return kitColorResBitmap(bitmap, bitmap, 8, bridge::kUserPalette, grays, 256) == KIT_SUCCESS ? 1 : 0;
}

extern "C" DWORD bmpxCvtToPaletteBitmap(KITBITMAP* bitmap) {
    using namespace bridge_normalise;
    if (bitmap == nullptr || !(bitmap->flags & KIT_ALLOCATED)) return 0;
    // The comparison with 1 matters, since a failure comes back as 2 and would otherwise count as
    // true.
    if (bitmap->bitsPerPixel > 8)
        return bmpxColorResBitmap(bitmap, bitmap, 8, KIT_CRF_OPTIMIZEDPALETTE, nullptr, 0) == 1 ? 1 : 0;
    if (bitmap->bitsPerPixel == 8) return 1;
    // The bitmap's own colours come first and the entries behind them stay black.
    RGBQUAD own[256] = {};
    kitGetBitmapColors(bitmap, 0, bitmap->colors, own);
    return kitColorResBitmap(bitmap, bitmap, 8, bridge::kUserPalette, own, 256) == KIT_SUCCESS ? 1 : 0;
}

extern "C" DWORD bmpxCvtToRGBBitmap(KITBITMAP* bitmap) {
    if (bitmap == nullptr) return 0;
    return kitColorResBitmap(bitmap, bitmap, 24, KIT_CRF_BYTEORDERBGR, nullptr, 0) == KIT_SUCCESS ? 1 : 0;
}

extern "C" DWORD bmpxCopyBitsAndPalette(KITBITMAP* destination, const KITBITMAP* source) {
    if (destination == nullptr || source == nullptr || destination == source ||
        kitCopyBitmap(destination, source) != KIT_SUCCESS)
        return 0;
    RGBQUAD colours[256] = {};
    const int count = kitGetBitmapColors(source, 0, source->colors, colours);
    if (count > 0) kitPutBitmapColors(destination, 0, count, colours);
    return 1;
}

extern "C" DWORD bmpxColorResBitmap(KITBITMAP* source, KITBITMAP* destination, int bitsPerPixel, DWORD flags,
                                    const RGBQUAD* palette, int colors) {
    using namespace bridge_normalise;
    if (source == nullptr || destination == nullptr) return 2;
    DWORD count = 0;
    // The colour count stands behind the cheap tests, so the pixels are counted just when the rest
    // fits. A 24-bit image of 200 colours takes the exact path, one of 257 goes to the kit.
    if ((flags & KIT_CRF_OPTIMIZEDPALETTE) && !(flags & kDithering) && bitsPerPixel == 8 &&
        source->bitsPerPixel == 24 && kitColorCount(source, &count) == KIT_SUCCESS && count <= 256)
        return bmpxCvtRGBtoPaletteExact(source, destination, 1) ? 1 : 2;
    return kitColorResBitmap(source, destination, bitsPerPixel, flags, palette, colors) == KIT_SUCCESS ? 1 : 2;
}
