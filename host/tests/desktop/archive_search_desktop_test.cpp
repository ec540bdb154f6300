// The archive's search on the desktop, as a person uses it: Database >
// Filter > Search... by its mnemonics, the record name chosen in the first
// row by typing its first letters, a value typed, Enter: the gallery shows
// only the record found; Database > Filter > Show All Records brings the
// other one back.
#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include "../archive_by_script.h"
#include "desktop_session.h"
#include "gallery_on_screen.h"

namespace {

class ArchiveSearchOnDesktop : public desktop::DesktopTest {
protected:
    // Waits until the gallery shows count cells, the first one red or not.
    bool galleryShows(const std::string& name, size_t count, bool firstRed) {
        return desktop::waitFor([&] {
            page = desktop::galleryOnScreen(main, name);
            return page.size() == count && page[0].red == firstRed;
        });
    }
    std::string describe() const { return desktop::describeCells(page) + "\n" + (app ? app->errors() : ""); }

    std::string main;
    std::vector<arctest::GalleryCell> page;
};

TEST_F(ArchiveSearchOnDesktop, ARowTypedFindsItsRecordAndShowAllBringsAllBack) {
    hosttest::makeRedGreenArchive(dir, "Finds");
    if (HasFatalFailure()) return;
    main = desktop::startWorkbench(app, dir, {(dir / "db" / "Finds.oar").string()});
    ASSERT_FALSE(main.empty()) << (app ? app->errors() : "");
    ASSERT_TRUE(galleryShows("opened", 2, true)) << describe();

    const std::string search = desktop::keysFor({"alt+d", "f", "s"}, "^Search$");
    ASSERT_FALSE(search.empty()) << app->errors();
    // The first row's field box has the focus: "Record N" picks the record
    // name; the row keeps its ">=" and its value, which is typed over.
    desktop::typeText("Record N");
    desktop::keys({"Tab", "Tab", "End", "BackSpace"});
    desktop::typeText("h");
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::gone("^Search$")) << app->errors();
    // "red" comes after "h"; "green" does not.
    EXPECT_TRUE(galleryShows("found", 1, true)) << describe();

    desktop::focus(main);
    desktop::keys({"alt+d", "f", "a"});
    EXPECT_TRUE(galleryShows("all_again", 2, true)) << describe();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
