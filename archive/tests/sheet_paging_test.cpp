// The sheet's paging over an archive of 500 records: rows per page, the
// scroll steps with the cache moves they make, the active cell's row after
// a step and the first visible record after a view switch.
#include <gtest/gtest.h>

#include "gallery_fake_archive.h"
#include "sheet_paging.h"

namespace {

// An archive of count records whose cache holds the records around
// first..last (as the archive loads them), with no calls recorded yet.
struct Paged {
    explicit Paged(int count, int first = 0, int last = 71, int rows = 26) : archive(count), pager(archive) {
        pager.SetRows(rows);
        if (count > 0) archive.CacheLoadWindow(first, last);
        archive.calls.clear();
    }
    FakeGalleryArchive archive;
    SheetPager pager;
};

}  // namespace

TEST(SheetPaging, RowsPerPage) {
    struct Case {
        int count, measured, rows;
        const char* calls;
    } cases[] = {
        {500, 26, 26, "L0-26 "},    // the page is loaded into the empty cache
        {10, 26, 10, "L0-9 "},      // fewer records than rows on the screen
        {500, 0, 26, ""},           // nothing measured: the rows stay
        {500, 200, 200, "L0-144 "}, // a page taller than the cache
        {0, 26, 26, ""},            // no records: nothing to load
    };
    for (const Case& c : cases) {
        FakeGalleryArchive archive(c.count);
        SheetPager pager(archive);
        pager.SetRows(c.measured);
        EXPECT_EQ(pager.Rows(), c.rows) << c.count << " records, " << c.measured << " measured";
        EXPECT_EQ(archive.calls, c.calls) << c.count << " records, " << c.measured << " measured";
    }
}

TEST(SheetPaging, ScrollSteps) {
    enum Op { LineDown, LineUp, PageDown, PageUp, Bottom, Top, Thumb };
    struct Case {
        int cacheFirst, cacheLast, first;
        Op op;
        int thumb;
        int newFirst;
        const char* calls;
        int cacheTop;
    } cases[] = {
        {0, 71, 0, LineDown, 0, 1, "", 0},
        {0, 71, 46, LineDown, 0, 47, "F ", 0},  // the page's end passes the cache's
        {0, 71, 0, LineUp, 0, 0, "", 0},
        {100, 171, 100, LineUp, 0, 99, "B ", 28},
        {0, 71, 0, PageDown, 0, 26, "", 0},
        {0, 71, 40, PageDown, 0, 66, "L61-96 ", 43},  // reloaded with 5 records each side
        {428, 499, 470, PageDown, 0, 496, "L491-499 ", 460},
        {428, 499, 474, PageDown, 0, 474, "", 428},  // the last page: F + P equals the count
        {428, 499, 475, PageDown, 0, 475, "", 428},
        {0, 71, 30, PageUp, 0, 4, "", 0},
        {100, 171, 110, PageUp, 0, 84, "L79-114 ", 61},
        {0, 71, 10, Bottom, 0, 474, "L428-499 ", 428},
        {428, 499, 474, Bottom, 0, 474, "", 428},
        {428, 499, 474, Top, 0, 0, "L0-71 ", 0},
        {0, 71, 0, Top, 0, 0, "", 0},
        {0, 71, 0, Thumb, 250, 250, "L250-275 ", 227},
        {0, 71, 0, Thumb, 10, 10, "", 0},
        {0, 71, 0, Thumb, 480, 474, "L428-499 ", 428},
        {0, 71, 10, Thumb, 0, 0, "", 0},
    };
    for (const Case& c : cases) {
        Paged p(500, c.cacheFirst, c.cacheLast);
        p.pager.SetFirst(c.first);
        switch (c.op) {
            case LineDown: p.pager.LineDown(); break;
            case LineUp: p.pager.LineUp(); break;
            case PageDown: p.pager.PageDown(); break;
            case PageUp: p.pager.PageUp(); break;
            case Bottom: p.pager.Bottom(); break;
            case Top: p.pager.Top(); break;
            case Thumb: p.pager.Thumb(c.thumb); break;
        }
        const std::string where = "step " + std::to_string(c.op) + " from " + std::to_string(c.first);
        EXPECT_EQ(p.pager.First(), c.newFirst) << where;
        EXPECT_EQ(p.archive.calls, c.calls) << where;
        EXPECT_EQ(p.archive.CacheTop(), c.cacheTop) << where;
        EXPECT_LE(p.archive.CachedRows(), 144) << where;
        EXPECT_EQ(p.pager.TopRow(), c.newFirst - c.cacheTop + 1) << where;
    }
}

TEST(SheetPaging, ScrollingThroughEveryRecordKeepsThePageCached) {
    Paged p(500);
    while (p.pager.First() + p.pager.Rows() < 500) {
        p.pager.LineDown();
        ASSERT_GE(p.pager.First(), p.archive.CacheTop());
        ASSERT_LE(p.pager.First() + p.pager.Rows(), p.archive.CacheTop() + p.archive.CachedRows());
    }
    EXPECT_EQ(p.pager.First(), 474);
    while (p.pager.First() > 0) {
        p.pager.LineUp();
        ASSERT_GE(p.pager.First(), p.archive.CacheTop());
    }
    EXPECT_EQ(p.archive.CacheTop(), 0);
}

TEST(SheetPaging, EndLengthAndMargin) {
    struct Case {
        int rows, endLength, margin;
    } cases[] = {{26, 72, 5}, {72, 72, 5}, {73, 73, 5}, {136, 136, 4}, {140, 140, 2}, {144, 144, 0}, {200, 144, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(SheetPager::EndLength(c.rows), c.endLength) << c.rows;
        EXPECT_EQ(SheetPager::Margin(c.rows), c.margin) << c.rows;
    }
}

TEST(SheetPaging, ActiveRowAfterAStep) {
    struct Case {
        int first, current;
        bool moved;
        std::vector<int> selected;
        int row;
    } cases[] = {
        {0, 5, false, {}, 0},         // on the page and the page stayed: left alone
        {0, 5, true, {}, 6},          // on the page: its row
        {0, 40, false, {3, 10}, 4},   // off the page: the first selected record on it
        {0, 40, false, {}, 27},       // else the row after the page (the cache goes on)
        {10, 40, false, {}, 10},      // else the row before the page (the cache starts before)
        {46, 80, true, {90}, 46},     // the current record is not even cached
    };
    for (const Case& c : cases) {
        Paged p(500);
        p.archive.SetCurrentPosition(c.current);
        p.pager.SetFirst(c.first);
        EXPECT_EQ(p.pager.ActiveRow(c.moved, c.selected), c.row) << c.first << " " << c.current;
    }
    Paged exact(26, 0, 25);
    exact.archive.SetCurrentPosition(30);  // past the records: the page's first row
    EXPECT_EQ(exact.pager.ActiveRow(false, {}), 1);
}

TEST(SheetPaging, SwitchedShowsTheCurrentRecord) {
    struct Case {
        int current, topRow, first;
        const char* calls;
    } cases[] = {
        {300, 1, 287, "L300-300 "},  // loaded around it, half a page above it
        {5, 1, 0, ""},               // already on the page
        {70, 1, 46, ""},             // moved back until the page ends in the cache
        {40, 20, 19, ""},            // the grid's top row is kept when it shows the record
    };
    for (const Case& c : cases) {
        Paged p(500);
        p.archive.SetCurrentPosition(c.current);
        p.pager.Switched(c.topRow);
        EXPECT_EQ(p.pager.First(), c.first) << c.current;
        EXPECT_EQ(p.archive.calls, c.calls) << c.current;
        EXPECT_GE(c.current, p.pager.First());
        EXPECT_LT(c.current, p.pager.First() + p.pager.Rows());
    }
    Paged empty(0);
    EXPECT_FALSE(empty.pager.Switched(1).moved);
}
