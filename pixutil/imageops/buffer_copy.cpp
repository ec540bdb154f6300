// Copies and crops of an image buffer's area.
#include "pixutil/buffer_ops.h"

#include "buffer_rows.h"

#include <kpx/buffers.h>
#include <kpx/regions.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>
#include <zylmath/row_pointers.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace buffer_copy {

using buffer_rows::Rows;

// Copies an image area into a new buffer or into another buffer's image or area. The copy maps
// source and destination areas to row tables of their own and moves raw bytes between them, so
// pixel sizes must agree. Each row table is declared before its mapping, so the mapping is
// released first.
struct MappedRows {
    void operator()(void** rows) const { bmpFreeMappedRowPointers(rows); }
};
using Mapped = std::unique_ptr<void*[], MappedRows>;

// The rows of the reference's area as a table of their own; null when the
// area cannot be had.
Mapped mapArea(const Rows& rows, WORD reference, RECT& area) {
    WORD width = 0, height = 0;
    const int pixelSize = bmpGetDimension(kpxBufferOf(reference), &width, &height);
    // The area's edges are also handed back, because bmpxCopy derives the size to copy from them.
    if (!rows || !bmpGetROI(reference, &area)) return nullptr;
    const MAT_AREA region{area.left, area.top, area.right, area.bottom};
    return Mapped(bmpMapRowPointersToROI(rows.table(), width, height, uint32_t(pixelSize), &region));
}

}  // namespace buffer_copy

extern "C" WORD bmpxCropROI(DWORD reference) {
    const WORD whole = WORD(reference);
    const WORD from = kpxBufferOf(whole);
    if (kpxRegionOf(whole) == 0 || bmpGetType(from) == KPX_TYPE_EMPTY) return KPX_NO_BUFFER;
    const WORD cropped = imgDuplicate(whole, 0, 0, 0, 0);
    if (cropped == KPX_NO_BUFFER) return KPX_NO_BUFFER;
    // Properties and instance come from the whole buffer, not the region reference. The new buffer
    // belongs to the caller.
    imgCopyProps(from, cropped);
    imgSetInstance(cropped, imgGetInstance(from));
    return cropped;
}

extern "C" DWORD bmpxCopy(DWORD source, DWORD destination) {
    using namespace buffer_copy;
    const WORD from = WORD(source), to = WORD(destination);
    const WORD target = kpxBufferOf(to);
    if (imgIsSame(from, to) || imgIsBusy(target) || target == 0xFF) return 0;
    const int pixelSize = bmpGetDimension(kpxBufferOf(from), nullptr, nullptr);
    if (pixelSize == 0) return 0;
    const Rows sourceRows(kpxBufferOf(from));
    RECT sourceArea{};
    const Mapped sourceMapped = mapArea(sourceRows, from, sourceArea);
    if (!sourceMapped) return 0;
    // The right and bottom edges are part of the area: left 10 and right 19 make 10 pixels.
    int width = sourceArea.right - sourceArea.left + 1;
    int height = sourceArea.bottom - sourceArea.top + 1;

    // An area of an existing image is written in place. Otherwise the destination is created in
    // the source area's size, even if its reference names a region.
    const bool regionMode = kpxRegionOf(to) != 0 && bmpGetType(target) != KPX_TYPE_EMPTY;
    if (regionMode) {
        RECT targetArea{};
        if (bmpGetDimension(target, nullptr, nullptr) != pixelSize || !bmpGetROI(to, &targetArea)) return 0;
        // The smaller size wins, aligned at the top left: a 100 × 50 source into an 80 × 60 area
        // copies 80 × 50.
        width = std::min<int>(width, targetArea.right - targetArea.left + 1);
        height = std::min<int>(height, targetArea.bottom - targetArea.top + 1);
    } else if (!bmpCreate(target, width, height, pixelSize * 8, bmpGetType(kpxBufferOf(from)))) {
        return 0;
    }
    if (kpxRegionOf(to) == 0) imgCopyProps(kpxBufferOf(from), target);
    imgShowProps(target, TRUE);
    // Taken after bmpCreate, so that the table belongs to the image just created.
    const Rows targetRows(target);
    RECT targetArea{};
    const Mapped targetMapped = mapArea(targetRows, regionMode ? to : target, targetArea);
    if (!targetMapped) return 0;
    for (int y = 0; y < height; ++y)
        std::memcpy(targetMapped[size_t(y)], sourceMapped[size_t(y)], size_t(width) * size_t(pixelSize));
    return 1;
}
