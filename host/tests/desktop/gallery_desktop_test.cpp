// The archive's gallery on the desktop, as a person uses it: an archive of
// 2000 records (the first with an image that Pillow wrote, the others
// added with SQLite's own shell) opened from the command line; clicks,
// Shift-clicks, arrow keys and the Database > Go To menu move the
// selection frames; Go To > Last Record scrolls to the end, the wheel and
// Page Up move back, Go To > First Record returns to the top.
#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include "../archive_by_script.h"
#include "desktop_session.h"
#include "gallery_on_screen.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRecords = 2000;

using arctest::GalleryCell;

class GalleryOnDesktop : public desktop::DesktopTest {
protected:
    // The archive "Many" in dir/db: one record with a red image filed by a
    // script run, the other records added straight into its record table.
    void makeArchive() {
        const auto image = orvtest::runTool(
            orvtest::kPython, {"-c", "from PIL import Image\nImage.new('RGB', (400, 200), (255, 0, 0)).save('" +
                                         (dir / "red.tif").string() + "')"});
        ASSERT_EQ(image.exitCode, 0) << image.err;
        const std::string db = (dir / "db").string();
        fs::create_directories(db);
        hosttest::makeArchive(dir, hosttest::archiveScript("Many", db, db, {{(dir / "red.tif").string(), "red"}}),
                              dir / "db" / "Many.oar");
        if (HasFatalFailure()) return;
        const std::string more = "with recursive n(i) as (select 2 union all select i + 1 from n where i < " +
                                 std::to_string(kRecords) +
                                 ") insert into images (\"Record ID\", \"Record Name\", \"Flags\") "
                                 "select i, 'record ' || i, 0 from n;"
                                 "update MSysCounters set NextValue = " +
                                 std::to_string(kRecords + 1) + " where TableName = 'images';";
        const auto added = orvtest::runTool("sqlite3", {db + "/Many_Records.orr", more});
        ASSERT_EQ(added.exitCode, 0) << added.err;
    }

    // The gallery's cells on the screen, in reading order.
    std::vector<GalleryCell> cells(const std::string& name) { return desktop::galleryOnScreen(main, name); }
    static std::vector<int> framed(const std::vector<GalleryCell>& page) { return arctest::framedCells(page); }
    // Waits until the screen shows the page that `wanted` accepts.
    bool shows(const std::string& name, const std::function<bool(const std::vector<GalleryCell>&)>& wanted) {
        return desktop::waitFor([&] {
            page = cells(name);
            return !page.empty() && wanted(page);
        });
    }
    bool framesAre(const std::string& name, const std::vector<int>& expected) {
        return shows(name, [&](const std::vector<GalleryCell>& p) { return framed(p) == expected; });
    }
    std::string describe() const { return desktop::describeCells(page) + "\n" + (app ? app->errors() : ""); }

    std::string main;
    std::vector<GalleryCell> page;
};

TEST_F(GalleryOnDesktop, ClicksKeysGoToMenuAndScrollingThroughTwoThousandRecords) {
    makeArchive();
    if (HasFatalFailure()) return;
    main = desktop::startWorkbench(app, dir, {(dir / "db" / "Many.oar").string()});
    ASSERT_FALSE(main.empty()) << (app ? app->errors() : "");
    ASSERT_TRUE(shows("opened", [](const std::vector<GalleryCell>& p) { return p.size() >= 4 && p[0].red; }))
        << describe();
    const std::vector<GalleryCell> first = page;

    desktop::clickAt(first[1].centreX(), first[1].centreY());
    EXPECT_TRUE(framesAre("clicked", {1})) << describe();
    desktop::xdotool({"mousemove", "--sync", std::to_string(first[3].centreX()), std::to_string(first[3].centreY()),
                      "keydown", "shift", "sleep", "0.3", "click", "1", "sleep", "0.3", "keyup", "shift"});
    EXPECT_TRUE(framesAre("shift_clicked", {1, 2, 3})) << describe();
    desktop::keys({"Right"});
    EXPECT_TRUE(framesAre("right", {2})) << describe();
    desktop::keys({"alt+d", "t", "n"});
    EXPECT_TRUE(framesAre("next_record", {3})) << describe();
    desktop::keys({"alt+d", "t", "p"});
    EXPECT_TRUE(framesAre("previous_record", {2})) << describe();
    desktop::keys({"alt+d", "t", "a"});
    EXPECT_TRUE(shows("all", [](const std::vector<GalleryCell>& p) { return framed(p).size() == p.size(); }))
        << describe();

    // To the end: the red first record is gone, the last cell is the one framed.
    desktop::keys({"alt+d", "t", "l"});
    EXPECT_TRUE(shows("last", [](const std::vector<GalleryCell>& p) {
        return !p[0].red && framed(p) == std::vector<int>{static_cast<int>(p.size()) - 1};
    })) << describe();
    // The wheel and Page Up move back up, without changing the selection.
    const std::vector<GalleryCell> last = page;
    desktop::xdotool({"mousemove", "--sync", std::to_string(last[0].centreX()), std::to_string(last[0].centreY()),
                      "click", "--repeat", "3", "4"});
    EXPECT_TRUE(shows("wheel", [&](const std::vector<GalleryCell>& p) { return framed(p).empty() && !p[0].red; }))
        << describe();
    desktop::keys({"Prior"});
    EXPECT_TRUE(shows("page_up", [](const std::vector<GalleryCell>& p) { return framed(p).empty(); })) << describe();
    // Back to the top.
    desktop::keys({"alt+d", "t", "f"});
    EXPECT_TRUE(shows("first", [](const std::vector<GalleryCell>& p) {
        return p[0].red && framed(p) == std::vector<int>{0};
    })) << describe();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
