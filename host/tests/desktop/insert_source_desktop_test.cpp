// Database > Insert > From Open Documents on the desktop, as a person uses
// it: two images and an archive opened from the command line, the dialog
// opened by the menu's mnemonics, every image checked, the first unchecked
// again with the keyboard, OK, and the record dialog of the image left
// confirmed: the archive holds a record of the second image only (sqlite3).
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include <string>

#include "../archive_by_script.h"
#include "desktop_session.h"

namespace {

class InsertSourceOnDesktop : public desktop::DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        orvtest::writeFile(orvtest::homeDir() / "orvantix.ini", "[Database]\nVolumeSize=0\n");
        const auto made =
            orvtest::runTool(orvtest::kPython, {"-c",
                                                "import sys\nfrom PIL import Image\n"
                                                "Image.new('L', (30, 20), 60).save(sys.argv[1])\n"
                                                "Image.new('L', (120, 60), 90).save(sys.argv[2])\n"
                                                "Image.new('RGB', (200, 80), (20, 160, 40)).save(sys.argv[3])\n",
                                                (dir / "seed.tif").string(), (dir / "first.tif").string(),
                                                (dir / "second.tif").string()});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        db = dir / "db";
        // The archive holds one record already: its first volume is made.
        hosttest::makeArchive(dir, hosttest::archiveScript("Docs", db.string(), db.string(), {{"seed.tif", "seed"}}),
                              db / "Docs.oar");
    }

    std::string records() const {
        const auto r = orvtest::runTool(
            "sqlite3", {"-readonly", (db / "Docs_Records.orr").string(), "select Width, Height from images order by \"Record ID\""});
        return r.exitCode == 0 ? r.out : r.err;
    }

    std::filesystem::path db;
};

TEST_F(InsertSourceOnDesktop, TwoOpenImagesOneUncheckedTheOtherFiled) {
    const std::string main = desktop::startWorkbench(
        app, dir, {(dir / "first.tif").string(), (dir / "second.tif").string(), (db / "Docs.oar").string()});
    ASSERT_FALSE(main.empty()) << app->errors();
    // A message the archive window may show while it opens is closed.
    desktop::keys({"Escape"});
    desktop::focus(main);

    // Database > Insert > From Open Documents...
    const std::string dialog = desktop::keysFor({"alt+d", "i", "o"}, "^Insert from Open Documents$");
    ASSERT_FALSE(dialog.empty()) << app->errors();
    desktop::focus(dialog);
    desktop::keys({"alt+a"});                   // Check All
    desktop::keys({"alt+i", "Down", "space"});  // the first image unchecked
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::gone("^Insert from Open Documents$")) << app->errors();
    // The record dialog of the one image chosen, confirmed as it comes.
    const std::string entry = desktop::waitForWindow("^New Record$");
    ASSERT_FALSE(entry.empty()) << app->errors();
    desktop::focus(entry);
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::gone("^New Record$")) << app->errors();

    EXPECT_TRUE(desktop::waitFor([&] { return records() == "30|20\n200|80\n"; })) << records() << app->errors();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
