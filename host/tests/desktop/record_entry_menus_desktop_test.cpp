// The record-entry dialogs on the desktop, as a person reaches them from
// the Database menu: Record Entry > Edit Current Record renames the
// current record (read back with SQLite's shell), and Record Entry >
// Query Form, with a name typed, leaves the gallery showing only the
// record of that name.
#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include "../archive_by_script.h"
#include "desktop_session.h"
#include "gallery_on_screen.h"

namespace {

using arctest::GalleryCell;

class RecordEntryMenusOnDesktop : public desktop::DesktopTest {
protected:
    std::string names() {
        return orvtest::runTool("sqlite3", {"-readonly", (dir / "db" / "Edits_Records.orr").string(),
                                            "select [Record Name] from images order by [Record ID];"})
            .out;
    }
    // Waits until the gallery shows the cells that `wanted` accepts.
    bool shows(const std::string& name, const std::function<bool(const std::vector<GalleryCell>&)>& wanted) {
        return desktop::waitFor([&] {
            page = desktop::galleryOnScreen(main, name);
            return wanted(page);
        });
    }
    std::string describe() const { return desktop::describeCells(page) + "\n" + (app ? app->errors() : ""); }

    std::string main;
    std::vector<GalleryCell> page;
};

TEST_F(RecordEntryMenusOnDesktop, EditCurrentRecordAndQueryForm) {
    hosttest::makeRedGreenArchive(dir, "Edits");
    if (HasFatalFailure()) return;
    ASSERT_EQ(names(), "red\ngreen\n");
    main = desktop::startWorkbench(app, dir, {(dir / "db" / "Edits.oar").string()});
    ASSERT_FALSE(main.empty()) << (app ? app->errors() : "");
    ASSERT_TRUE(shows("opened", [](const std::vector<GalleryCell>& p) { return p.size() == 2 && p[0].red; }))
        << describe();

    // The first record is current: its name typed over and confirmed.
    desktop::keys({"alt+d", "y", "e"});
    const std::string edit = desktop::waitForWindow("^Edit Record$");
    ASSERT_FALSE(edit.empty()) << app->errors();
    desktop::focus(edit);
    desktop::typeText("crimson");
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::waitFor([&] { return names() == "crimson\ngreen\n"; })) << names() << app->errors();

    // A query for the green record's name: only it is left in the gallery.
    desktop::focus(main);
    desktop::keys({"alt+d", "y", "q"});
    const std::string query = desktop::waitForWindow("^Query Form$");
    ASSERT_FALSE(query.empty()) << app->errors();
    desktop::focus(query);
    desktop::typeText("green");
    desktop::keys({"Return"});
    EXPECT_TRUE(shows("found", [](const std::vector<GalleryCell>& p) { return p.size() == 1 && !p[0].red; }))
        << describe();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
