// Blending of two image buffers through the mathematics library.
#include "pixutil/blend.h"

#include <kpx/buffers.h>
#include <algorithm>
#include <kpx/regions.h>
#include <win/user.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>
#include <zylmath/image_arrays.h>

#include "dialog_support.h"

namespace blend_images {

// Mixes two buffers into a third through the mathematics library. The low byte of an argument
// names the buffer, and the bits above it select a region. The regions are read first, then the
// destination is created to fit or, when it names a region itself, used as it stands. Row tables
// are taken only after that and are freed on the way out.
MAT_AREA areaOf(const RECT& r) { return MAT_AREA{r.left, r.top, r.right, r.bottom}; }

}  // namespace blend_images

extern "C" DWORD bmpxBlendImages(DWORD first, DWORD second, DWORD destination, DWORD weight) {
    const WORD a = WORD(first & 0xFF);
    const WORD b = WORD(second & 0xFF);
    const WORD d = WORD(destination & 0xFF);
    // Creating the destination would destroy an input that shares its buffer.
    if (d == a || d == b || imgIsBusy(d)) return 0;
    // Paints that wait are done first, so that no view shows a half-made image.
    bmpxPumpPaintMessages();
    if (!bmpxCheckImageBuffersForBlending(first, second, destination)) return 0;

    const int pixelSize = bmpGetDimension(a, nullptr, nullptr);
    RECT areaA{}, areaB{};
    if (!bmpGetROI(WORD(first & 0xFFFF), &areaA) || !bmpGetROI(WORD(second & 0xFFFF), &areaB)) return 0;
    // Pixels of one, two or three bytes have a kind for the library; other sizes end here, before
    // the destination is changed.
    const int kind = pixelSize == 1 ? 2 : pixelSize == 2 ? 4 : pixelSize == 3 ? 9 : 0;
    if (kind == 0) return 0;

    const bool regionMode = (destination & 0xFF00) != 0;
    // An existing image is written into, so its pixel size has to match already.
    if (regionMode) {
        if (bmpGetDimension(d, nullptr, nullptr) != pixelSize) return 0;
    } else {
        // Right and bottom belong to the region, hence the added 1: regions of 0 to 99 and 0 to 79
        // give a width of 80.
        const int width = std::min(areaA.right - areaA.left, areaB.right - areaB.left) + 1;
        const int height = std::min(areaA.bottom - areaA.top, areaB.bottom - areaB.top) + 1;
        if (!bmpCreate(d, width, height, pixelSize * 8, bmpGetType(a))) return 0;
    }
    RECT areaD{};
    // Asked only now, because a newly created destination gets its area from bmpCreate.
    if (!bmpGetROI(WORD(destination & 0xFFFF), &areaD)) return 0;
    imgCopyProps(a, d);
    imgShowProps(d, TRUE);

    LPBYTE* rowsA = bmpAllocRowPointers(a);
    LPBYTE* rowsB = bmpAllocRowPointers(b);
    LPBYTE* rowsD = bmpAllocRowPointers(d);
    DWORD result = 0;
    if (rowsA && rowsB && rowsD) {
        const MAT_AREA ma = blend_images::areaOf(areaA), mb = blend_images::areaOf(areaB),
                       md = blend_images::areaOf(areaD);
        // The weight is a percentage: 50 is passed as 0.5.
        result = DWORD(matBlendArraysROI2v(kind, reinterpret_cast<void**>(rowsA), &ma, reinterpret_cast<void**>(rowsB),
                                           &mb, reinterpret_cast<void**>(rowsD), &md, weight * 0.01));
    }
    // Tested one by one, since one table can be missing while the others were allocated.
    if (rowsA) bmpFreeRowPointers(rowsA);
    if (rowsB) bmpFreeRowPointers(rowsB);
    if (rowsD) bmpFreeRowPointers(rowsD);
    return result;
}
