// Buffer colour conversions through DIBs and the imaging kit.
#include "zylbase/colour_conversions.h"

#include <imgkit/colour.h>
#include <imgkit/imgkit.h>
#include <kpx/dib.h>

namespace {

// The source's area as a kit bitmap; false when it holds no image.
bool loadBitmap(WORD source, KITBITMAP* bitmap) {
    HGLOBAL dib = bmpToDIB(source);
    // The kit takes the block over and frees it in every case.
    return dib != nullptr && kitChangeFromDIB(bitmap, dib) == KIT_SUCCESS;
}

// Writes the bitmap as the target's image and frees it.
BOOL storeBitmap(KITBITMAP* bitmap, WORD target) {
    HGLOBAL dib = kitConvertToDIB(bitmap);
    kitFreeBitmap(bitmap);
    if (dib == nullptr) return FALSE;
    const BOOL stored = bmpFromDIB(target, dib, 2);
    GlobalFree(dib);
    return stored;
}

} // namespace

extern "C" BOOL bmpxConvertColorSpace(WORD source, WORD target, int bits, DWORD kitFlags, DWORD) {
    if (bits != 8 && bits != 24) return FALSE;
    KITBITMAP bitmap{};
    if (!loadBitmap(source, &bitmap)) return FALSE;
    if (kitColorResBitmap(&bitmap, &bitmap, bits, kitFlags, nullptr, 0) != KIT_SUCCESS) {
        kitFreeBitmap(&bitmap);
        return FALSE;
    }
    return storeBitmap(&bitmap, target);
}

extern "C" BOOL bmpxConvertToGrayScale(WORD source, WORD target) {
    KITBITMAP bitmap{};
    if (!loadBitmap(source, &bitmap)) return FALSE;
    if (kitGrayScaleBitmap(&bitmap, 8) != KIT_SUCCESS) {
        kitFreeBitmap(&bitmap);
        return FALSE;
    }
    return storeBitmap(&bitmap, target);
}
