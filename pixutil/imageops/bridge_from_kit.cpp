// Kit bitmaps into image buffers: a buffer made from a bitmap, a bitmap
// written into a buffer's area, and the way back that keeps the buffer's
// properties.
#include "pixutil/bridge.h"

#include "bridge_internal.h"

#include <imgkit/geometry.h>
#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <kpx/overlays.h>
#include <kpx/regions.h>
#include <zylbase/image_properties.h>

#include <algorithm>

namespace bridge_from_kit {

// The buffer kind and pixel size a normalised bitmap goes into, or kind 0
// when the normalisation failed.
struct Form {
    int kind;
    int pixelSize;
};

Form normalise(KITBITMAP* bitmap) {
    if (bmpxIsGray(bitmap)) {
        const bool twoColours = bitmap->colors == 2;
        if (!bmpxCvtToGrayBitmap(bitmap)) return {0, 0};
        return {twoColours ? KPX_TYPE_BINARY : KPX_TYPE_MONO, 1};
    }
    if (bitmap->bitsPerPixel <= 8) return {bmpxCvtToPaletteBitmap(bitmap) ? KPX_TYPE_PALETTE : 0, 1};
    return {bmpxCvtToRGBBitmap(bitmap) ? KPX_TYPE_RGB : 0, 3};
}

// The buffer row that kit row `y` of `height` rows lands in, from `top`.
int targetRow(const KITBITMAP* bitmap, int top, int height, int y) {
    return bitmap->viewPerspective == KIT_TOP_LEFT ? top + y : top + height - 1 - y;
}

// Turns a buffer of another kind into a colour image of its own size: its
// pixels as they are shown.
bool makeColourBuffer(WORD plain) {
    KITBITMAP whole{};
    const bool done = bridge::bitmapOfArea(plain, &whole) && bmpxCvtToRGBBitmap(&whole) &&
                      bmpxCreateFromBitmapHandle(plain, &whole);
    kitFreeBitmap(&whole);
    return done;
}

// What the way back keeps of a buffer while its image is rewritten: its
// properties and overlay in a small buffer of their own, and its size.
struct Kept {
    WORD holder = KPX_NO_BUFFER;
    WORD width = 0, height = 0;
};

Kept keep(WORD buffer) {
    Kept kept;
    bmpGetDimension(buffer, &kept.width, &kept.height);
    kept.holder = imgAlloc(1, 1, 1);
    if (kept.holder != KPX_NO_BUFFER) {
        imgCopyProps(buffer, kept.holder);
        ovlCopy(buffer, kept.holder);  // a colour conversion re-creates the image
    }
    return kept;
}

}  // namespace bridge_from_kit

extern "C" DWORD bmpxCreateFromBitmapHandle(DWORD buffer, KITBITMAP* bitmap) {
    using namespace bridge_from_kit;
    if (bitmap == nullptr || !(bitmap->flags & KIT_ALLOCATED)) return 0;
    const WORD plain = kpxBufferOf(WORD(buffer));
    const Form form = normalise(bitmap);
    if (form.kind == 0) return 0;
    const int width = bitmap->width, height = bitmap->height;
    WORD oldWidth = 0, oldHeight = 0;
    const int oldPixelSize = bmpGetDimension(plain, &oldWidth, &oldHeight);
    const bool matches = bmpGetType(plain) == form.kind && oldPixelSize == form.pixelSize && oldWidth == width &&
                         oldHeight == height;
    if (!matches && !bmpCreate(plain, width, height, form.pixelSize * 8, form.kind)) return 0;
    if (form.kind == KPX_TYPE_PALETTE) {
        for (int i = 0; i < bitmap->colors && i < 256; ++i) {
            const RGBQUAD& c = bitmap->palette[i];
            const BYTE triple[3] = {c.rgbRed, c.rgbGreen, c.rgbBlue};
            bmpWriteLUT(plain, i, 1, triple);
        }
    }
    auto row = bridge::rowBuffer(size_t(width) * 4 + 16);
    if (!row) return 0;
    for (int y = 0; y < height; ++y) {
        kitGetBitmapRow(bitmap, row.get(), y, bitmap->bytesPerLine);
        bmpWriteRow(plain, 0, targetRow(bitmap, 0, height, y), width, row.get(), 0);
    }
    return 1;
}

extern "C" DWORD bmpxCombineWithBitmapHandle(DWORD buffer, KITBITMAP* bitmap) {
    using namespace bridge_from_kit;
    if (bitmap == nullptr || !(bitmap->flags & KIT_ALLOCATED)) return 0;
    bridge::Area area{};
    if (!bridge::areaOf(WORD(buffer & 0xFFFF), area)) return 0;
    const WORD plain = area.plain;
    const int kind = area.kind;

    if (bmpxIsGray(bitmap) && (kind == KPX_TYPE_MONO || kind == KPX_TYPE_BINARY)) {
        if (!bmpxCvtToGrayBitmap(bitmap)) return 0;
    } else {
        if (!bmpxCvtToRGBBitmap(bitmap)) return 0;
        // The whole buffer becomes a colour image so that what lies outside
        // the area stays; the area then takes the bitmap as in a colour one.
        if (kind != KPX_TYPE_RGB) return makeColourBuffer(plain) ? bmpxCombineWithBitmapHandle(buffer, bitmap) : 0;
    }
    if ((bitmap->width != area.size.cx || bitmap->height != area.size.cy) &&
        kitSizeBitmap(bitmap, area.size.cx, area.size.cy, KIT_SIZE_BILINEAR) != KIT_SUCCESS)
        return 0;

    auto row = bridge::rowBuffer(size_t(std::max<int>(bitmap->width, area.imageWidth)) * 8 + 32);
    if (!row) return 0;
    WORD* wide = bridge::wideRowBehind(row.get(), area.imageWidth);
    const bridge::DisplayRange range = bridge::displayRange(plain);
    for (int y = 0; y < bitmap->height; ++y) {
        kitGetBitmapRow(bitmap, row.get(), y, bitmap->bytesPerLine);
        const int target = targetRow(bitmap, area.position.y, area.size.cy, y);
        if (area.pixelSize == 2) {
            bmpxScaleRow8To16(wide, row.get(), bitmap->width, range.low, range.high);
            bmpWriteRow(plain, area.position.x, target, bitmap->width, wide, 0);
        } else {
            bmpWriteRow(plain, area.position.x, target, bitmap->width, row.get(), 0);
        }
    }
    return 1;
}

extern "C" DWORD bmpxConvertFromBitmapHandle(DWORD destination, KITBITMAP* bitmap, DWORD source) {
    using namespace bridge_from_kit;
    const WORD target = kpxBufferOf(WORD(destination));
    const WORD origin = kpxBufferOf(WORD(source));
    Kept kept;
    LONG instance = 0;
    DWORD written = 0;
    if ((destination & 0xFF00) != 0 && bmpGetType(target) != KPX_TYPE_EMPTY) {
        instance = imgGetInstance(target);
        kept = keep(target);
        written = bmpxCombineWithBitmapHandle(destination, bitmap);
    } else {
        if (WORD(source) != KPX_NO_BUFFER) {
            instance = imgGetInstance(origin);
            if (bmpGetType(origin) != KPX_TYPE_EMPTY) kept = keep(origin);
        }
        written = bmpxCreateFromBitmapHandle(destination, bitmap);
    }
    if (written && kept.holder != KPX_NO_BUFFER) {
        const int kind = bmpGetType(target);
        BYTE table[256 * 3] = {};
        if (kind == KPX_TYPE_PALETTE) bmpReadLUT(target, 0, 256, table);
        imgCopyProps(kept.holder, target);
        bmpSetType(target, kind);
        if (kind == KPX_TYPE_PALETTE) bmpWriteLUT(target, 0, 256, table);
        WORD width = 0, height = 0;
        bmpGetDimension(target, &width, &height);
        if (target != origin && width == kept.width && height == kept.height) ovlCopy(kept.holder, target);
        imgSetInstance(target, instance + 1);
        imgShowProps(target, TRUE);
    }
    if (kept.holder != KPX_NO_BUFFER) imgFree(kept.holder);
    return written;
}
