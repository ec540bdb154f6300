/*
 * Puts off making a bitmap's pixels until something reads them, working tile by tile.
 * winBitmapDefer attaches a DeferredFill holding the caller's callback and context to a bitmap.
 * Each later read passes the rectangle it needs to make(), which calls back for the tiles still
 * pending there and marks them made. pendingCount always equals the number of true flags in
 * pending, so zero means no callback is needed again. Destroying the object hands the context to
 * its release function.
 */
#include "win/bitmap_deferred.h"

#include "gdi_objects.h"

#include <algorithm>

namespace gdi {

namespace {
// Pending pixels are tracked in tiles of this many pixels a side.
constexpr int kDeferredTile = 128;
}  // namespace

DeferredFill::DeferredFill(int width, int height, WINBITMAPFILL fillFunction, void* fillContext,
                           void (*releaseFunction)(void*))
    : fill(fillFunction),
      context(fillContext),
      release(releaseFunction),
      columns((width + kDeferredTile - 1) / kDeferredTile),
      rows((height + kDeferredTile - 1) / kDeferredTile),
      pending(static_cast<size_t>(columns) * static_cast<size_t>(rows), true),
      pendingCount(columns * rows) {}

DeferredFill::~DeferredFill() {
    if (release != nullptr) release(context);
}

// Whole tiles are filled even when needed covers part of one. The callback receives the address of
// the image's first pixel, not the rectangle's, with a stride in bytes and exclusive right and
// bottom edges. In an image 300 wide, column 2 gives left 256 and right min(384, 300) = 300.
void DeferredFill::make(QImage& image, const QRect& needed) {
    // Clipping to the image keeps the tile indexes below inside the pending table.
    const QRect area = needed.intersected(image.rect());
    if (area.isEmpty() || pendingCount == 0) return;
    auto* pixels = reinterpret_cast<uint32_t*>(image.bits());
    const auto stride = static_cast<size_t>(image.bytesPerLine());
    const int firstRow = area.top() / kDeferredTile, lastRow = area.bottom() / kDeferredTile;
    const int firstColumn = area.left() / kDeferredTile, lastColumn = area.right() / kDeferredTile;
    bool allPending = true;
    for (int row = firstRow; row <= lastRow && allPending; ++row)
        for (int column = firstColumn; column <= lastColumn && allPending; ++column)
            allPending = pending[static_cast<size_t>(row * columns + column)];
    if (allPending) {
        // The usual first read after the bitmap was deferred: one call for
        // the tiles it covers.
        for (int row = firstRow; row <= lastRow; ++row)
            for (int column = firstColumn; column <= lastColumn; ++column)
                pending[static_cast<size_t>(row * columns + column)] = false;
        pendingCount -= (lastRow - firstRow + 1) * (lastColumn - firstColumn + 1);
        RECT rect{firstColumn * kDeferredTile, firstRow * kDeferredTile,
                  std::min((lastColumn + 1) * kDeferredTile, image.width()),
                  std::min((lastRow + 1) * kDeferredTile, image.height())};
        fill(context, &rect, pixels, stride);
        return;
    }
    for (int row = firstRow; row <= lastRow; ++row) {
        // Runs of pending tiles in a row are filled in one call.
        int column = firstColumn;
        while (column <= lastColumn) {
            if (!pending[static_cast<size_t>(row * columns + column)]) {
                ++column;
                continue;
            }
            // With columns 0 to 3 needed and column 1 already made, this yields two calls: column
            // 0, then columns 2 and 3.
            int end = column;
            while (end <= lastColumn && pending[static_cast<size_t>(row * columns + end)]) {
                pending[static_cast<size_t>(row * columns + end)] = false;
                --pendingCount;
                ++end;
            }
            RECT rect{column * kDeferredTile, row * kDeferredTile, std::min(end * kDeferredTile, image.width()),
                      std::min((row + 1) * kDeferredTile, image.height())};
            fill(context, &rect, pixels, stride);
            column = end;
        }
    }
}

void DeferredFill::makeAll(QImage& image) { make(image, image.rect()); }

}  // namespace gdi

// On FALSE nothing has taken over the context, so release is not called. On success an earlier
// DeferredFill is destroyed, which releases its context.
extern "C" BOOL winBitmapDefer(HBITMAP bitmap, WINBITMAPFILL fill, void* context, void (*release)(void*)) {
    gdi::Bitmap* b = gdi::bitmapOf(bitmap);
    if (b == nullptr || fill == nullptr || !b->lendsMemory()) return FALSE;
    b->deferred = std::make_unique<gdi::DeferredFill>(b->width(), b->height(), fill, context, release);
    return TRUE;
}
