#pragma once
// Where the gallery puts its cells: thumbnail size by class, columns, rows
// and page size for a client area, the rectangles inside a cell and the hit
// test of a client point. Rectangles end before right and bottom.
#include <array>
#include <functional>

#include "win/types.h"

struct GalleryThumbnailSize {
    int width = 0, height = 0;
};

// Class 1 is 128 x 96, class 2 is 192 x 144, anything else 256 x 192.
GalleryThumbnailSize galleryThumbnailSize(int thumbnailClass);

struct GalleryHit {
    int cell = -1;  // index on the page, -1 for none
    bool onLabel = false;
    bool onBadge = false;
};

class GalleryLayout {
public:
    // The gap left and above every cell; the badge strip is its lowest 8
    // pixels, where a badge pokes out above its cell.
    static constexpr int kGap = 20;
    static constexpr int kBadgeStrip = 8;

    void SetThumbnailClass(int thumbnailClass) { thumb_ = galleryThumbnailSize(thumbnailClass); }
    GalleryThumbnailSize Thumbnail() const { return thumb_; }
    int PitchX() const { return thumb_.width + 29; }
    int PitchY() const { return thumb_.height + 50; }

    // The scroll bar's width is taken off when the archive holds more
    // records than the page size of the previous arrangement.
    void Arrange(int clientWidth, int clientHeight, int scrollBarWidth, int recordCount);
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    int PageSize() const { return pageSize_; }

    RECT CellRect(int cell) const;
    RECT ThumbnailRect(int cell) const;
    RECT LabelRect(int cell) const;
    RECT BadgeRect(int cell) const;
    // An image of width x height fitted into the cell's thumbnail
    // rectangle with its proportions kept, centred; the margins stay.
    RECT FittedThumbnailRect(int cell, int width, int height) const;
    // The 60 x 48 placeholder of a record without thumbnail, centred.
    RECT PlaceholderRect(int cell) const;
    // What a change of a cell's selection repaints: the four 4-pixel strips
    // around the cell, where its selection frame lies, and its label grown
    // by a pixel to the right and bottom.
    std::array<RECT, 5> FrameRepaintRects(int cell) const;

    // The cell under a client point of the page starting at record
    // firstVisible. hasDocuments answers for a record position whether it
    // has attached documents (the badge is only there then).
    GalleryHit HitTest(int x, int y, int firstVisible, int recordCount,
                       const std::function<bool(int)>& hasDocuments) const;

private:
    RECT InCell(int cell, int left, int top, int right, int bottom) const;

    GalleryThumbnailSize thumb_ = galleryThumbnailSize(0);
    int columns_ = 1, rows_ = 1, pageSize_ = 1;
};
