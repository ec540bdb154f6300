// The binary mask that restricts a filter, and the bounding box of an
// image's content.
#include "pixutil/buffer_ops.h"

#include "buffer_rows.h"

#include <kpx/buffers.h>
#include <kpx/regions.h>

#include <cstring>

namespace buffer_masks {

using buffer_rows::Rows;

// Whether row y (or column x) holds a pixel other than its first one.
bool rowVaries(const Rows& rows, int y, int width, int pixelSize) {
    for (int x = 1; x < width; ++x)
        if (std::memcmp(rows[y] + x * pixelSize, rows[y], size_t(pixelSize)) != 0) return true;
    return false;
}

// Compares with the pixel in row 0, so a column of height 1 does not vary.
bool columnVaries(const Rows& rows, int x, int height, int pixelSize) {
    for (int y = 1; y < height; ++y)
        if (std::memcmp(rows[y] + x * pixelSize, rows[0] + x * pixelSize, size_t(pixelSize)) != 0) return true;
    return false;
}

}  // namespace buffer_masks

extern "C" DWORD bmpxAdjustMask(DWORD source, DWORD mask, DWORD maskSource, BOOL inverted) {
    using buffer_rows::Rows;
    const WORD from = kpxBufferOf(WORD(source));
    const WORD target = kpxBufferOf(WORD(mask));
    const WORD limiter = WORD(maskSource);
    WORD width = 0, height = 0, limitWidth = 0, limitHeight = 0;
    RECT area{};
    // The mask buffer is re-created below, so it must not be the source. These checks run first
    // and leave the mask untouched when they refuse.
    if (target == from || bmpGetDimension(from, &width, &height) == 0 || !bmpGetROI(WORD(source), &area)) return 0;
    // The limiting image is read as one byte per pixel further down, hence the demand for pixel
    // size 1.
    if (limiter != KPX_NO_BUFFER && bmpGetDimension(kpxBufferOf(limiter), &limitWidth, &limitHeight) != 1) return 0;
    if (!bmpCreate(target, width, height, 8, KPX_TYPE_BINARY)) return 0;
    const Rows rows(target);
    if (!rows) return 0;
    if (limiter == KPX_NO_BUFFER) {
        for (int y = area.top; y <= area.bottom; ++y)
            std::memset(rows[y] + area.left, 255, size_t(area.right - area.left + 1));
        return 1;
    }
    const Rows limits(kpxBufferOf(limiter));
    if (!limits) return 1;  // the area stays as created
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x) {
            // Pixels beyond the limiting image are cleared, inverted or not: with a limit 100
            // wide, x = 120 gives 0.
            const bool inside = x < limitWidth && y < limitHeight;
            // Any nonzero limit value counts as set, and inversion swaps the result: a 7 gives 255
            // normally and 0 when inverted.
            const bool set = inside && ((limits[y][x] != 0) != bool(inverted));
            rows[y][x] = set ? 255 : 0;
        }
    return 1;
}

// Trims uniform rows and columns from the four sides of the whole image, ignoring a region in the
// reference. In a white 6 × 5 image with one black pixel at (2, 3) the result is left 2, top 3,
// right 2, bottom 3, edges included.
extern "C" DWORD bmpxAutoROI(DWORD buffer, RECT* rect) {
    using namespace buffer_masks;
    const WORD image = kpxBufferOf(WORD(buffer));
    WORD width = 0, height = 0;
    const int pixelSize = bmpGetDimension(image, &width, &height);
    if (pixelSize == 0) return 0;
    const Rows rows(image);
    if (!rows) return 0;
    int top = 0;
    while (top < height && !rowVaries(rows, top, width, pixelSize)) ++top;
    int left = 0;
    while (left < width && !columnVaries(rows, left, height, pixelSize)) ++left;
    // An image without a varying row or column has no content to bound.
    if (top == height || left == width) return 0;
    // Row top is known to vary, so the search ends there at the latest and bottom cannot pass it.
    int bottom = height - 1;
    while (bottom > top && !rowVaries(rows, bottom, width, pixelSize)) --bottom;
    int right = width - 1;
    while (right > left && !columnVaries(rows, right, height, pixelSize)) --right;
    // A null rect just asks whether there is content.
    if (rect != nullptr) *rect = RECT{left, top, right, bottom};
    return 1;
}
