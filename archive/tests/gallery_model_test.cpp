// The gallery's behaviour over 500 records on a page of 5 x 4 thumbnails:
// scrolling with the cache moves, keys from a first visible record above 0,
// and selection by click sequences.
#include <gtest/gtest.h>

#include <sstream>

#include "gallery_fake_archive.h"

namespace {

using Scroll = GalleryModel::Scroll;

// Each test gets its own archive and model, already arranged and with the first page cached.
class Gallery : public testing::Test {
protected:
    explicit Gallery(int records = 500) : archive(records), model(archive) {
        model.Layout().SetThumbnailClass(1);
        model.Arrange(800 + 17, 600, 17);  // 5 columns, 4 rows
        // Caches records 0 to 71, the state the first scrolling steps expect. The log is cleared
        // so that it holds only the moves a test causes.
        archive.CacheLoadWindow(0, 24);
        archive.calls.clear();
    }
    // The page and the row after it lie in the cache, which never holds
    // more than 144 records.
    void ExpectPageCached() {
        EXPECT_LE(archive.CachedRows(), 144);
        EXPECT_GE(model.FirstVisible(), archive.CacheTop());
        // 25 is the page of 20 and one more row of 5; near the end there are fewer records to
        // cover.
        const int end = std::min(model.FirstVisible() + 25, archive.RecordCount());
        EXPECT_LE(end, archive.CacheTop() + archive.CachedRows());
    }
    // Must be declared before model, which is constructed from it: members are initialised in the
    // order of their declaration.
    FakeGalleryArchive archive;
    GalleryModel model;
};

TEST_F(Gallery, ScrollingMovesTheCacheByTheSeventyTwoRecordRule) {
    struct Step {
        Scroll move;
        int thumb;
        int first, cacheTop, cachedRows;
        const char* calls;
    };
    // Each row starts from the page and cache the row before left, so rows cannot be reordered or
    // removed alone. Up to 72 missing records extend the cache, more reload it. From a cache of 0
    // to 71, thumb 120 needs records up to 144, which is 73 too many, and reloads; thumb 117
    // starts at 115, needs 68 more and extends.
    const Step steps[] = {
        {Scroll::LineDown, 0, 5, 0, 72, ""},
        {Scroll::PageDown, 0, 25, 0, 72, ""},
        {Scroll::Thumb, 60, 60, 0, 144, "F "},          // 13 records beyond: extended
        {Scroll::Thumb, 130, 130, 72, 144, "F "},       // full: 72 dropped in front
        {Scroll::Bottom, 0, 480, 454, 46, "L480-499 "}, // 284 beyond: reloaded
        {Scroll::LineDown, 0, 480, 454, 46, ""},        // the last page is shown
        {Scroll::LineUp, 0, 475, 454, 46, ""},
        {Scroll::Thumb, 400, 400, 382, 118, "B "},      // 54 before: extended backwards
        {Scroll::Top, 0, 0, 0, 72, "L0-24 "},           // 382 before: reloaded
        {Scroll::Thumb, 120, 120, 97, 72, "L120-144 "}, // 73 beyond: reloaded
        {Scroll::Top, 0, 0, 0, 72, "L0-24 "},
        {Scroll::Thumb, 117, 115, 0, 144, "F "},        // 68 beyond, a row start
        {Scroll::Thumb, 498, 480, 454, 46, "L480-499 "},// past the last page: bottom
        {Scroll::PageUp, 0, 460, 454, 46, ""},
        {Scroll::PageUp, 0, 440, 382, 118, "B "},
        {Scroll::Thumb, 311, 310, 310, 144, "B "},      // exactly 72 before: extended
        {Scroll::Thumb, 237, 235, 212, 72, "L235-259 "},// 75 before: reloaded
        {Scroll::Thumb, 0, 0, 0, 72, "L0-24 "},
        {Scroll::PageUp, 0, 0, 0, 72, ""},
        {Scroll::LineUp, 0, 0, 0, 72, ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "to " << s.first << " (thumb " << s.thumb << ")");
        // Cleared for every step, so that an empty expectation proves the cache was not moved at
        // all.
        archive.calls.clear();
        model.ScrollBar(s.move, s.thumb);
        EXPECT_EQ(model.FirstVisible(), s.first);
        EXPECT_EQ(archive.CacheTop(), s.cacheTop);
        EXPECT_EQ(archive.CachedRows(), s.cachedRows);
        EXPECT_EQ(archive.calls, s.calls);
        ExpectPageCached();
    }
}

TEST_F(Gallery, ALongWalkKeepsThePageInACacheOfAtMost144) {
    const Scroll moves[] = {Scroll::LineUp, Scroll::LineDown, Scroll::PageUp, Scroll::PageDown,
                            Scroll::Top,    Scroll::Bottom,   Scroll::Thumb};
    // A fixed seed makes the walk the same on every run, so a failing step number can be
    // reproduced.
    unsigned state = 12345;
    for (int step = 0; step < 2000; ++step) {
        // Unsigned arithmetic wraps by definition, which this generator depends on. The values
        // below use its higher bits because the lowest ones repeat after short periods.
        state = state * 1103515245u + 12345u;
        const Scroll move = moves[(state >> 16) % 7];
        const int thumb = static_cast<int>((state >> 8) % 500);
        if (move == Scroll::LineDown && step % 3 == 0) model.Wheel(-120);
        else model.ScrollBar(move, thumb);
        SCOPED_TRACE(testing::Message() << "step " << step);
        // Every scroll must end at the start of a row of 5, the last page included.
        EXPECT_EQ(model.FirstVisible() % 5, 0);
        ExpectPageCached();
        // Stops at the first bad step; the following ones would start from a wrong state and only
        // repeat the failure.
        if (HasFailure()) return;
    }
}

// The hot cell is the anchor's place counted from the first visible record: 7 - 5 = 2, and after
// the page down 7 - 25 = -18. A negative cell is therefore normal for an anchor above the page.
TEST_F(Gallery, TheWheelScrollsALineAndTheAnchorFollowsItsRecordOnThePage) {
    model.SetAnchor(7);
    EXPECT_TRUE(model.Wheel(-120));
    EXPECT_EQ(model.FirstVisible(), 5);
    EXPECT_EQ(model.HotCell(), 2);
    EXPECT_EQ(model.Anchor(), 7);
    model.ScrollBar(Scroll::PageDown);  // record 7 leaves the page
    EXPECT_EQ(model.HotCell(), -18);
    EXPECT_EQ(model.Anchor(), 7);
    EXPECT_TRUE(model.Wheel(120));
    EXPECT_EQ(model.FirstVisible(), 20);
    // 22 is rounded down to the row start 20, where the page already is, so the call reports no
    // scrolling.
    EXPECT_FALSE(model.ScrollBar(Scroll::Thumb, 22)) << "the same row start";
}

TEST_F(Gallery, KeysFollowTheCurrentRecordFromAFirstVisibleRecordAbove0) {
    struct Case {
        GalleryKey key;
        int current, first;
        int newCurrent, newFirst;
    };
    // The page moves differently by key. Next from 119 makes 115 the first record, the row just
    // left, while RowDown from 117 scrolls a single row to 105. PageUp and PageDown move only the
    // page; the current record stays at 105.
    const Case cases[] = {
        {GalleryKey::Next, 105, 100, 106, 100},
        {GalleryKey::Next, 119, 100, 120, 115},  // leaves the page at its end
        {GalleryKey::Next, 130, 100, 131, 130},  // below the page: jumps there
        {GalleryKey::Next, 499, 480, 499, 480},  // the last stays
        {GalleryKey::Previous, 105, 100, 104, 100},
        {GalleryKey::Previous, 100, 100, 99, 95},
        {GalleryKey::Previous, 50, 100, 49, 45},  // above the page
        {GalleryKey::Previous, 0, 0, 0, 0},
        {GalleryKey::RowUp, 107, 100, 102, 100},
        {GalleryKey::RowUp, 102, 100, 97, 95},
        {GalleryKey::RowUp, 60, 100, 55, 55},
        {GalleryKey::RowUp, 3, 0, 3, 0},  // no row above
        {GalleryKey::RowDown, 102, 100, 107, 100},
        {GalleryKey::RowDown, 117, 100, 122, 105},
        {GalleryKey::RowDown, 130, 100, 135, 135},  // below the page: jumps there
        {GalleryKey::RowDown, 60, 100, 65, 65},     // above the page
        {GalleryKey::RowDown, 497, 480, 497, 480},  // no row below
        {GalleryKey::PageDown, 105, 100, 105, 120},
        {GalleryKey::PageUp, 105, 100, 105, 80},
        {GalleryKey::First, 105, 100, 0, 0},
        {GalleryKey::Last, 105, 100, 499, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << static_cast<int>(c.key) << " from " << c.current
                                        << ", first " << c.first);
        // The page is set before the current record, and GoTo must leave it there even when the
        // record lies outside. Otherwise RowDown from 130 would find its target on the page and
        // not end with 135 as the first record.
        model.ScrollBar(Scroll::Thumb, c.first);
        ASSERT_EQ(model.FirstVisible(), c.first);
        model.GoTo(c.current, false);
        model.Key(c.key, false, false);
        EXPECT_EQ(archive.CurrentPosition(), c.newCurrent);
        EXPECT_EQ(model.FirstVisible(), c.newFirst);
        EXPECT_EQ(archive.selected, std::set<int>{c.newCurrent});
        ExpectPageCached();
    }
}

TEST_F(Gallery, ShiftKeysExtendFromTheAnchorAndSelectAllKeepsTheCurrentRecord) {
    model.GoTo(3, false);
    // Shifted keys move the anchor, here from 3 to 4 and then one row down to 9, while the current
    // record stays at 3 as the fixed end of the range.
    model.Key(GalleryKey::Next, true, false);
    model.Key(GalleryKey::RowDown, true, false);
    EXPECT_EQ(archive.selected, (std::set<int>{3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(archive.CurrentPosition(), 3);
    EXPECT_EQ(model.Anchor(), 9);
    model.SelectAll();
    EXPECT_EQ(archive.selected.size(), 500u);
    // Cells 0 to 24 are on view and seven of them, 3 to 9, were selected before, so only 18 need
    // repainting.
    EXPECT_EQ(model.ChangedCells().size(), 25u - 7u) << "the page and the row after it";
    EXPECT_EQ(archive.CurrentPosition(), 3);
    EXPECT_EQ(model.Anchor(), 9);
    model.Key(GalleryKey::Next, false, false);  // plain keys start from the current record
    EXPECT_EQ(archive.selected, std::set<int>{4});
}

// A point on the thumbnail of a cell of the page.
POINT cellPoint(int cell) { return POINT{cell % 5 * 157 + 60, cell / 5 * 146 + 60}; }

// Clicks such as "3 S7 C10 SC12": cell numbers with Shift and Control.
void click(GalleryModel& model, const std::string& sequence) {
    // The numbers are cells of the page, not records: with record 100 first, "2" presses record
    // 102. Each word is a full press and release.
    std::istringstream words(sequence);
    std::string word;
    while (words >> word) {
        const bool shift = word.find('S') != std::string::npos, control = word.find('C') != std::string::npos;
        // The number starts at the first digit, after any letters. A word without a digit would
        // make substr throw.
        const POINT at = cellPoint(std::stoi(word.substr(word.find_first_of("0123456789"))));
        model.ButtonDown(at.x, at.y, shift, control);
        model.ButtonUp(at.x, at.y);
    }
}

TEST_F(Gallery, ClickSequencesSelect) {
    struct Case {
        const char* clicks;
        std::set<int> selected;
        int current;
        // The cells whose selection the last click changed, in ascending order; those of earlier
        // clicks are not included.
        std::vector<int> changedByTheLast;
    };
    // Control and Shift leave the current record where the first plain click put it, so "2 C4 C6
    // S8" spans 2 to 8 and not 6 to 8. In "3 S7 S1" cell 3 belongs to both ranges and is missing
    // from the changed cells.
    const Case cases[] = {
        {"3", {3}, 3, {3}},
        {"3 S7", {3, 4, 5, 6, 7}, 3, {4, 5, 6, 7}},
        {"3 S7 C10", {3, 4, 5, 6, 7, 10}, 3, {10}},
        {"3 S7 SC12", {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 3, {8, 9, 10, 11, 12}},
        {"3 S7 S1", {1, 2, 3}, 3, {1, 2, 4, 5, 6, 7}},
        {"3 C10 C3", {10}, 3, {3}},
        {"3 C3", {3}, 3, {}},    // the last selected record stays
        {"3 S7 5", {5}, 5, {3, 4, 6, 7}},  // a click on a selected record selects it alone
        {"2 C4 C6 S8", {2, 3, 4, 5, 6, 7, 8}, 2, {3, 5, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicks);
        // The model is shared by all cases. Without an empty selection the first click would also
        // report the cells left over from the case before.
        archive.selected.clear();
        archive.SetCurrentPosition(0);
        click(model, c.clicks);
        EXPECT_EQ(archive.selected, c.selected);
        EXPECT_EQ(archive.CurrentPosition(), c.current);
        EXPECT_EQ(model.ChangedCells(), c.changedByTheLast);
        EXPECT_FALSE(model.PendingClick());
    }
}

TEST_F(Gallery, APendingClickMovedThreePixelsStaysAClick) {
    struct Case {
        int dx, dy, releaseCell;
        std::set<int> selected;
    };
    // The limit holds for each direction separately: 3 pixels still count as a click, 4 start a
    // drag. The last case stays within the limit but is released on cell 6, and that alone cancels
    // the click.
    const Case cases[] = {
        {3, 0, 5, {5}},
        {0, -3, 5, {5}},
        {4, 0, 5, {3, 4, 5, 6, 7}},   // a drag: the selection stays
        {0, 4, 5, {3, 4, 5, 6, 7}},
        {-3, 3, 6, {3, 4, 5, 6, 7}},  // released on another cell
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "moved " << c.dx << ", " << c.dy);
        archive.selected.clear();
        archive.SetCurrentPosition(0);
        // Records 3 to 7 are selected, so the press on cell 5 falls inside the selection and its
        // effect waits for the release.
        click(model, "3 S7");
        const POINT press = cellPoint(5);
        model.ButtonDown(press.x, press.y, false, false);
        EXPECT_TRUE(model.PendingClick());
        EXPECT_EQ(archive.selected.size(), 5u) << "pressing keeps the selection for a drag";
        model.MouseMove(press.x + c.dx, press.y + c.dy, true);
        // Moves of up to 4 pixels from this point stay inside cell 5, so the first four cases
        // differ only in the distance moved.
        const POINT release = c.releaseCell == 5 ? POINT{press.x + c.dx, press.y + c.dy} : cellPoint(c.releaseCell);
        model.ButtonUp(release.x, release.y);
        EXPECT_EQ(archive.selected, c.selected);
        EXPECT_FALSE(model.PendingClick());
        // The press sets the anchor, so it holds even when the click turns into a drag.
        EXPECT_EQ(model.Anchor(), 5);
    }
}

TEST_F(Gallery, ClicksOutsideCellsAndOnALaterPage) {
    click(model, "3");
    // Cell 0 ends before x = 157, the first pixel of the gap. Even a plain click there must not
    // clear the selection.
    model.ButtonDown(157, 60, false, false);  // the gap
    EXPECT_EQ(archive.selected, std::set<int>{3});
    // Cells 2 and 6 now stand for records 102 and 106. The plain click also drops record 3,
    // although it is no longer on the page.
    model.ScrollBar(Scroll::Thumb, 100);
    click(model, "2 S6");
    EXPECT_EQ(archive.selected, (std::set<int>{102, 103, 104, 105, 106}));
    EXPECT_EQ(model.Anchor(), 106);
}

}  // namespace
