/*
 * Takes a region of an 8-bit image and keeps it in two forms: row pointers mapped to the region
 * and a 16-bit copy for the product sums. Attach first releases what was held and sets the members
 * only after its last check, so a refused region leaves the object detached. Detach undoes both
 * forms and may be called repeatedly.
 */
#include "pattern_search_view.h"

#include <kpx/buffers.h>
#include <kpx/regions.h>
#include <zylmath/row_pointers.h>

#include <algorithm>

namespace pixutil {
namespace {

// The region to search, clipped as the search needs it; FALSE when there
// is none. A region reaching past any edge is refused: its rows would lie
// outside the image.
BOOL clipRegion(RECT& r, int imageWidth, int imageHeight)
{
    // right and bottom are inclusive: an image 100 wide allows a right of at most 99.
    if (r.left < 0 || r.top < 0 || r.right >= imageWidth || r.bottom >= imageHeight)
        return FALSE;
    // A reversed region collapses here and is refused below: left 30, right 20 becomes 20, 20.
    r.left = std::min(r.left, r.right);
    r.top = std::min(r.top, r.bottom);
    return r.left != r.right && r.top != r.bottom;
}

}  // namespace

BOOL CBmpxSearchImage::Attach(WORD number, const RECT* offered)
{
    Detach();
    if (number == 0xFFFF)
        return FALSE;
    const WORD buffer = kpxBufferOf(number);
    WORD imageWidth = 0, imageHeight = 0;
    if (bmpGetType(buffer) == 0 || bmpGetDimension(buffer, &imageWidth, &imageHeight) != 1)
        return FALSE;
    RECT region{};
    if (kpxRegionOf(number) != 0) {
        if (!bmpGetROI(number, &region))
            return FALSE;
    } else if (offered != nullptr) {
        region = *offered;
    } else {
        return FALSE;
    }
    if (!clipRegion(region, imageWidth, imageHeight))
        return FALSE;
    LPBYTE* imageRows = bmpAllocRowPointers(buffer);
    if (imageRows == nullptr)
        return FALSE;
    const MAT_AREA area{region.left, region.top, region.right, region.bottom};
    m_rows = bmpMapRowPointersToROI(reinterpret_cast<void**>(imageRows), imageWidth, imageHeight, 1, &area);
    bmpFreeRowPointers(imageRows);
    if (m_rows == nullptr)
        return FALSE;
    m_buffer = buffer;
    m_left = region.left;
    m_top = region.top;
    // Inclusive edges again: columns 10 .. 19 make a width of 10.
    m_width = region.right - region.left + 1;
    m_height = region.bottom - region.top + 1;
    m_pixels.width = m_width;
    m_pixels.height = m_height;
    m_pixels.values.reserve(size_t(m_width) * size_t(m_height));
    for (int y = 0; y < m_height; ++y) {
        const auto* row = static_cast<const uint8_t*>(m_rows[y]);
        // Widening bytes keeps values in 0 .. 255, which the overflow limits of the sums rely on.
        m_pixels.values.insert(m_pixels.values.end(), row, row + m_width);
    }
    return TRUE;
}

void CBmpxSearchImage::Detach()
{
    if (m_rows != nullptr)
        bmpFreeMappedRowPointers(m_rows);
    m_rows = nullptr;
    m_buffer = 0xFFFF;
    m_width = m_height = m_left = m_top = 0;
    m_pixels = WidePixels{};
}

}  // namespace pixutil
