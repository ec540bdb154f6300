/*
 * Computes where the gallery's cells and their parts lie, and which of them a point hits, without
 * drawing or touching a window. Arrange sets the columns and rows that the other methods use, so
 * it must run again when the client size changes. Rectangles are relative to the visible page,
 * whose first cell is 0.
 */
#include "gallery_layout.h"

#include <algorithm>

GalleryThumbnailSize galleryThumbnailSize(int thumbnailClass) {
    if (thumbnailClass == 1) return {128, 96};
    if (thumbnailClass == 2) return {192, 144};
    // Any class other than 1 and 2 gets the largest size.
    return {256, 192};
}

void GalleryLayout::Arrange(int clientWidth, int clientHeight, int scrollBarWidth, int recordCount) {
    int width = clientWidth + 1;
    // Compares with the page size left by the previous arrangement, as the new one is not yet
    // known.
    if (recordCount > pageSize_) width -= scrollBarWidth;
    columns_ = width / PitchX();
    // Also turns 0 into 1, so the divisions by columns_ stay valid in a very narrow window.
    if (columns_ < 2) columns_ = 1;
    rows_ = std::max((clientHeight + 1) / PitchY(), 1);
    pageSize_ = rows_ * columns_;
}

RECT GalleryLayout::InCell(int cell, int left, int top, int right, int bottom) const {
    // With 3 columns, cell 4 is in column 1 of row 1.
    const int x = (cell % columns_) * PitchX() + kGap;
    const int y = (cell / columns_) * PitchY() + kGap;
    return RECT{x + left, y + top, x + right, y + bottom};
}

RECT GalleryLayout::CellRect(int cell) const {
    return InCell(cell, 0, 0, thumb_.width + 9, thumb_.height + 30);
}

RECT GalleryLayout::ThumbnailRect(int cell) const {
    return InCell(cell, 4, 4, thumb_.width + 4, thumb_.height + 4);
}

RECT GalleryLayout::LabelRect(int cell) const {
    return InCell(cell, 4, thumb_.height + 9, thumb_.width + 4, thumb_.height + 25);
}

// Starts 8 pixels above the cell, in the gap; HitTest allows for this strip.
RECT GalleryLayout::BadgeRect(int cell) const { return InCell(cell, 16, -8, 51, 18); }

RECT GalleryLayout::FittedThumbnailRect(int cell, int width, int height) const {
    const RECT area = ThumbnailRect(cell);
    const int w = thumb_.width, h = thumb_.height;
    if (width <= 0 || height <= 0) return RECT{area.left, area.top, area.left, area.top};
    // Rounded to the nearest pixel; the longer side relative to the area fills it.
    int fittedW = w, fittedH = h;
    // Cross products avoid fractions. For 400 x 200 in 128 x 96, 38400 > 25600, so the width is
    // filled, the height becomes 64 and the top margin 16.
    if (static_cast<long long>(width) * h > static_cast<long long>(height) * w)
        fittedH = static_cast<int>((2LL * height * w + width) / (2LL * width));
    else
        fittedW = static_cast<int>((2LL * width * h + height) / (2LL * height));
    // Extreme shapes would round to nothing: 10000 x 10 in 128 x 96 gives height 0, raised to 1.
    fittedW = std::max(fittedW, 1);
    fittedH = std::max(fittedH, 1);
    const int left = area.left + (w - fittedW) / 2, top = area.top + (h - fittedH) / 2;
    return RECT{left, top, left + fittedW, top + fittedH};
}

RECT GalleryLayout::PlaceholderRect(int cell) const {
    const RECT area = ThumbnailRect(cell);
    const int left = area.left + (thumb_.width - 60) / 2, top = area.top + (thumb_.height - 48) / 2;
    return RECT{left, top, left + 60, top + 48};
}

// Four strips 4 pixels wide around the cell, the upper and lower ones including the corners so
// that none overlap, and the label.
std::array<RECT, 5> GalleryLayout::FrameRepaintRects(int cell) const {
    const RECT c = CellRect(cell), label = LabelRect(cell);
    return {RECT{c.left - 4, c.top - 4, c.right + 4, c.top}, RECT{c.left - 4, c.bottom, c.right + 4, c.bottom + 4},
            RECT{c.left - 4, c.top, c.left, c.bottom}, RECT{c.right, c.top, c.right + 4, c.bottom},
            RECT{label.left, label.top, label.right + 1, label.bottom + 1}};
}

GalleryHit GalleryLayout::HitTest(int x, int y, int firstVisible, int recordCount,
                                  const std::function<bool(int)>& hasDocuments) const {
    GalleryHit hit;
    // Negative co-ordinates would give negative remainders below.
    if (x < 0 || y < 0) return hit;
    // A cell's pixels are remainders kGap to pitch - 1 of its own pitch;
    // remainders below kGap lie in the gap before it.
    const int column = x / PitchX(), rx = x % PitchX();
    if (rx < kGap || column >= columns_) return hit;
    const int row = y / PitchY(), ry = y % PitchY();
    if (ry < kGap - kBadgeStrip) return hit;
    const int position = firstVisible + column + row * columns_;
    if (position >= recordCount) return hit;
    const int cellX = rx - kGap, cellY = ry - kGap;
    const bool inBadge = cellX >= 16 && cellX <= 50 && cellY >= -8 && cellY <= 17;
    // hasDocuments is asked only for points in the badge area, after the position is known to
    // exist.
    const bool badge = inBadge && hasDocuments(position);
    // Above the cell's top edge only a visible badge counts as a hit.
    if (cellY < 0 && !badge) return hit;
    hit.cell = column + row * columns_;
    hit.onBadge = badge;
    const RECT label = LabelRect(0);
    const int labelX = cellX + kGap, labelY = cellY + kGap;  // LabelRect(0) is in page coordinates
    hit.onLabel = labelX >= label.left && labelX < label.right && labelY >= label.top && labelY < label.bottom;
    return hit;
}
