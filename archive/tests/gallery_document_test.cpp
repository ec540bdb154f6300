// The gallery on a real archive of 420 records: the cache holds every page
// it scrolls to, and clicks reach the archive's selection.
#include <gtest/gtest.h>

#include "archive_fixture.h"
#include "gallery_document.h"

namespace {

// Fills the archive with enough records that the cache of at most 144 rows cannot hold them all,
// so scrolling has to move it.
class GalleryOnArchive : public ArchiveTest {
protected:
    void SetUp() override {
        ArchiveTest::SetUp();
        createArchive("Gallery");
        addRecords(active(), 420);
        ASSERT_TRUE(active().Requery(nullptr, false));
    }
};

TEST_F(GalleryOnArchive, ScrollingKeepsThePageCachedAndClicksSelect) {
    GalleryDocument archive(active());
    GalleryModel model(archive);
    model.Layout().SetThumbnailClass(1);
    model.Arrange(817, 600, 17);  // 5 columns, 4 rows
    using Scroll = GalleryModel::Scroll;
    const std::pair<Scroll, int> moves[] = {{Scroll::Bottom, 0}, {Scroll::LineUp, 0},   {Scroll::Thumb, 200},
                                            {Scroll::Thumb, 130}, {Scroll::PageDown, 0}, {Scroll::Top, 0}};
    for (const auto& [move, thumb] : moves) {
        model.ScrollBar(move, thumb);
        SCOPED_TRACE(testing::Message() << "first " << model.FirstVisible());
        // A page of 20 records and the row of 5 partly visible below it must be cached, cut off at
        // the last record.
        const int end = std::min(model.FirstVisible() + 25, 420);
        EXPECT_LE(active().CachedRows(), 144);
        EXPECT_GE(model.FirstVisible(), active().CacheTop());
        EXPECT_LE(end, active().CacheTop() + active().CachedRows());
    }
    EXPECT_EQ(model.FirstVisible(), 0);
    // 200 is a multiple of the 5 columns, so it becomes the first visible record exactly.
    model.ScrollBar(Scroll::Thumb, 200);
    model.ButtonDown(60, 60, false, false);  // cell 0: record 200
    model.ButtonUp(60, 60);
    // Column 3 of row 1 is cell 1 * 5 + 3 = 8. Shift selects the range from the current record,
    // which itself stays at 200.
    model.ButtonDown(60 + 3 * 157, 60 + 146, true, false);  // cell 8: record 208
    EXPECT_EQ(active().Selection().Selected(), (std::vector<int>{200, 201, 202, 203, 204, 205, 206, 207, 208}));
    EXPECT_EQ(active().CurrentPosition(), 200);
    EXPECT_TRUE(archive.IsSelected(204));
    EXPECT_FALSE(archive.IsSelected(209));
}

}  // namespace
