// The gallery's cells: sizes by thumbnail class, columns and rows of a
// client area, the rectangles of a cell, and the hit test on both sides of
// every edge.
#include <gtest/gtest.h>

#include "gallery_layout.h"

namespace {

TEST(GalleryLayout, ColumnsRowsAndPageOfAClientArea) {
    struct Case {
        int thumbnailClass, width, height, scrollBar, records;
        int columns, rows, page;
    };
    const Case cases[] = {
        {1, 800, 600, 17, 0, 5, 4, 20},     // 801 / 157, 601 / 146
        {2, 800, 600, 17, 0, 3, 3, 9},      // 801 / 221, 601 / 194
        {0, 800, 600, 17, 0, 2, 2, 4},      // 801 / 285, 601 / 242
        {3, 800, 600, 17, 0, 2, 2, 4},      // any other class is the largest
        {1, 313, 145, 17, 0, 2, 1, 2},      // 314 / 157 is two, 146 / 146 one row
        {1, 312, 144, 17, 0, 1, 1, 1},      // narrower than two pitches: one column, at least one row
        {0, 569, 600, 0, 500, 2, 2, 4},     // no scroll bar to take off
        {0, 569, 600, 17, 500, 1, 2, 2},    // the scroll bar leaves one column
        {1, 1919, 1079, 17, 500, 12, 7, 84},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << c.thumbnailClass << " " << c.width << "x" << c.height);
        GalleryLayout layout;
        layout.SetThumbnailClass(c.thumbnailClass);
        layout.Arrange(c.width, c.height, c.scrollBar, c.records);
        EXPECT_EQ(layout.Columns(), c.columns);
        EXPECT_EQ(layout.Rows(), c.rows);
        EXPECT_EQ(layout.PageSize(), c.page);
    }
}

TEST(GalleryLayout, RectanglesOfACell) {
    struct Case {
        int thumbnailClass, cell;
        RECT cellRect, thumbnail, label, badge;
    };
    // Five columns of class 1, two of the others; cell 6 is in row 1.
    const Case cases[] = {
        {1, 0, {20, 20, 157, 146}, {24, 24, 152, 120}, {24, 125, 152, 141}, {36, 12, 71, 38}},
        {1, 6, {177, 166, 314, 292}, {181, 170, 309, 266}, {181, 271, 309, 287}, {193, 158, 228, 184}},
        {2, 0, {20, 20, 221, 194}, {24, 24, 216, 168}, {24, 173, 216, 189}, {36, 12, 71, 38}},
        {0, 3, {305, 262, 570, 484}, {309, 266, 565, 458}, {309, 463, 565, 479}, {321, 254, 356, 280}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "class " << c.thumbnailClass << " cell " << c.cell);
        GalleryLayout layout;
        layout.SetThumbnailClass(c.thumbnailClass);
        layout.Arrange(c.thumbnailClass == 1 ? 800 : 600, 600, 17, 0);
        const auto same = [](RECT a, RECT b) {
            return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
        };
        EXPECT_TRUE(same(layout.CellRect(c.cell), c.cellRect));
        EXPECT_TRUE(same(layout.ThumbnailRect(c.cell), c.thumbnail));
        EXPECT_TRUE(same(layout.LabelRect(c.cell), c.label));
        EXPECT_TRUE(same(layout.BadgeRect(c.cell), c.badge));
    }
}

TEST(GalleryLayout, ThumbnailsAreFittedCentredAndPlaceholdersCentred) {
    struct Case {
        int thumbnailClass, width, height;
        RECT fitted;
    };
    // Cell 0's thumbnail area of class 1 is (24, 24)-(152, 120), 128 x 96.
    const Case cases[] = {
        {1, 128, 96, {24, 24, 152, 120}},   // the class's own size
        {1, 256, 192, {24, 24, 152, 120}},  // larger, same proportions
        {1, 64, 48, {24, 24, 152, 120}},    // smaller: fitted up
        {1, 200, 50, {24, 56, 152, 88}},    // wide: 128 x 32, centred vertically
        {1, 30, 90, {72, 24, 104, 120}},    // tall: 32 x 96, centred horizontally
        {1, 1000, 1, {24, 71, 152, 72}},    // a line stays one pixel high
        {0, 300, 200, {24, 24 + 10, 24 + 256, 24 + 10 + 171}},  // 256 x 170.67 rounds to 171
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        GalleryLayout layout;
        layout.SetThumbnailClass(c.thumbnailClass);
        layout.Arrange(800, 600, 17, 0);
        const RECT r = layout.FittedThumbnailRect(0, c.width, c.height);
        EXPECT_EQ(r.left, c.fitted.left);
        EXPECT_EQ(r.top, c.fitted.top);
        EXPECT_EQ(r.right, c.fitted.right);
        EXPECT_EQ(r.bottom, c.fitted.bottom);
    }
    GalleryLayout layout;
    layout.SetThumbnailClass(1);
    const RECT placeholder = layout.PlaceholderRect(0);
    EXPECT_EQ(placeholder.left, 24 + 34);
    EXPECT_EQ(placeholder.top, 24 + 24);
    EXPECT_EQ(placeholder.right - placeholder.left, 60);
    EXPECT_EQ(placeholder.bottom - placeholder.top, 48);
}

TEST(GalleryLayout, ASelectionChangeRepaintsTheFrameStripsAndTheLabel) {
    GalleryLayout layout;
    layout.SetThumbnailClass(1);
    layout.Arrange(800, 600, 17, 0);
    const RECT expected[5] = {{16, 16, 161, 20}, {16, 146, 161, 150}, {16, 20, 20, 146}, {157, 20, 161, 146},
                              {24, 125, 153, 142}};
    const auto rects = layout.FrameRepaintRects(0);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rects[i].left, expected[i].left);
        EXPECT_EQ(rects[i].top, expected[i].top);
        EXPECT_EQ(rects[i].right, expected[i].right);
        EXPECT_EQ(rects[i].bottom, expected[i].bottom);
    }
    EXPECT_EQ(layout.FrameRepaintRects(6)[0].left, 177 - 4);
}

TEST(GalleryLayout, HitTestOnBothSidesOfEveryEdge) {
    // Class 1, five columns, pitch 157 x 146; records on even positions
    // have attached documents.
    GalleryLayout layout;
    layout.SetThumbnailClass(1);
    layout.Arrange(800, 600, 17, 0);
    const auto documents = [](int position) { return position % 2 == 0; };
    struct Case {
        int x, y, first, records;
        int cell;
        bool label, badge;
    };
    const Case cases[] = {
        {156, 30, 0, 100, 0, false, false},   // the last pixel of cell 0
        {157, 30, 0, 100, -1, false, false},  // remainder 0: the gap
        {158, 30, 0, 100, -1, false, false},  // remainder 1
        {176, 30, 0, 100, -1, false, false},  // remainder 19
        {177, 30, 0, 100, 1, false, false},   // remainder 20: the cell's first pixel
        {178, 30, 0, 100, 1, false, false},   // remainder 21
        {30, 145, 0, 100, 0, false, false},   // the last row of pixels of cell 0
        {30, 146, 0, 100, -1, false, false},  // vertical remainder 0
        {30, 147, 0, 100, -1, false, false},  // vertical remainder 1
        {30, 157, 0, 100, -1, false, false},  // remainder 11: above the badge strip
        {30, 158, 0, 100, -1, false, false},  // badge strip, left of the badge
        {193, 158, 0, 100, 6, false, true},   // badge strip at the badge of record 6
        {227, 165, 0, 100, 6, false, true},   // the badge's last strip pixel
        {228, 165, 0, 100, -1, false, false}, // right of the badge
        {350, 165, 0, 100, -1, false, false}, // record 7 has no documents: no badge
        {193, 183, 0, 100, 6, false, true},   // the badge's bottom row inside the cell
        {193, 184, 0, 100, 6, false, false},  // below the badge
        {36, 37, 1, 100, 0, false, false},    // record 1 on cell 0 has no badge
        {24, 125, 0, 100, 0, true, false},    // the label's corners
        {151, 140, 0, 100, 0, true, false},
        {23, 125, 0, 100, 0, false, false},
        {152, 140, 0, 100, 0, false, false},
        {24, 141, 0, 100, 0, false, false},
        {805, 30, 0, 100, -1, false, false},  // right of the last column
        {500, 30, 0, 3, -1, false, false},    // cell 3 holds no record
        {500, 30, 95, 100, 3, false, false},  // record 98 on a later page
        {500, 30, 97, 100, -1, false, false}, // record 100 does not exist
        {30, 610, 0, 100, 20, false, false},  // the partly shown row below the page
        {-1, 30, 0, 100, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ") first " << c.first);
        const GalleryHit hit = layout.HitTest(c.x, c.y, c.first, c.records, documents);
        EXPECT_EQ(hit.cell, c.cell);
        EXPECT_EQ(hit.onLabel, c.label);
        EXPECT_EQ(hit.onBadge, c.badge);
    }
}

}  // namespace
