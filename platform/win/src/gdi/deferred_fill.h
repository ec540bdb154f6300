#pragma once
// The pending part of a bitmap made on demand (win/bitmap_deferred.h).
#include "win/bitmap_deferred.h"

#include <QImage>
#include <QRect>

#include <vector>

namespace gdi {

class DeferredFill {
public:
    DeferredFill(int width, int height, WINBITMAPFILL fill, void* context, void (*release)(void*));
    ~DeferredFill();
    DeferredFill(const DeferredFill&) = delete;
    DeferredFill& operator=(const DeferredFill&) = delete;

    // Fills the pending pixels of `image` within `needed`.
    void make(QImage& image, const QRect& needed);
    // Fills every pending pixel.
    void makeAll(QImage& image);
    bool done() const { return pendingCount == 0; }

private:
    WINBITMAPFILL fill;
    void* context;
    void (*release)(void*);
    int columns;  // tiles across and down
    int rows;
    std::vector<bool> pending;
    int pendingCount;
};

}  // namespace gdi
