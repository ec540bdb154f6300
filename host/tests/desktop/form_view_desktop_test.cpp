// The archive's form view on the desktop, as a person uses it: an archive
// of two images opened from the command line, Database > Views > Form
// chosen from the Database menu opened by a click and its mnemonics, Go To
// > Next Record and Previous Record, then Load Image into Buffer: the image
// manager's list shows the record's image in a buffer that was empty.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include <string>
#include <vector>

#include "../archive_by_script.h"
#include "desktop_session.h"

namespace {

class FormViewOnDesktop : public desktop::DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        orvtest::writeFile(orvtest::homeDir() / "orvantix.ini", "[Database]\nVolumeSize=0\n");
        // Two images written by Pillow, filed into a new archive by a script.
        const auto made =
            orvtest::runTool(orvtest::kPython, {"-c",
                                                "import sys\nfrom PIL import Image\n"
                                                "Image.new('L', (120, 60), 90).save(sys.argv[1])\n"
                                                "Image.new('L', (200, 80), 200).save(sys.argv[2])\n",
                                                (dir / "narrow.tif").string(), (dir / "wide.tif").string()});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        const std::string db = (dir / "db").string();
        archive = db + "/Forms.oar";
        hosttest::makeArchive(
            dir, hosttest::archiveScript("Forms", db, db, {{"narrow.tif", "narrow"}, {"wide.tif", "wide"}}), archive);
    }

    // Dark pixels where the image manager's list shows the buffers' titles
    // and sizes (right of their numbers), in a screenshot of the main window.
    static int listText(const std::string& main, const std::string& name) {
        const desktop::Geometry frame = desktop::windowGeometry(main);
        const desktop::Geometry titles{frame.x + 80, frame.y + 140, 120, frame.height - 300};
        return desktop::darkPixels(desktop::screenshot(name), titles);
    }

    std::string archive;
};

TEST_F(FormViewOnDesktop, ViewsFormGoToAndLoadImageIntoBuffer) {
    const std::string main = desktop::startWorkbench(app, dir, {archive});
    ASSERT_FALSE(main.empty()) << app->errors();
    // The list drawn: empty buffers show only their numbers.
    int before = 0;
    ASSERT_TRUE(desktop::waitFor([&] { return (before = listText(main, "before")) < 2000; })) << before;
    // A message the archive window may show while it opens is closed.
    desktop::keys({"Escape"});
    desktop::focus(main);

    // The Database menu, the seventh title of the menu bar, opened by a
    // click; its items chosen by their mnemonics.
    const desktop::Geometry frame = desktop::windowGeometry(main);
    std::vector<std::pair<int, int>> titles;
    int row = -1;
    desktop::waitFor([&] {
        titles = desktop::menuBarTitles(desktop::screenshot("menu bar"), frame, row);
        return titles.size() == 11;
    });
    ASSERT_EQ(titles.size(), 11u) << "the menu bar's titles were not found";
    const auto chooseFromDatabase = [&](const std::vector<std::string>& mnemonics) {
        std::string menu;
        for (int attempt = 0; attempt < 2 && menu.empty(); ++attempt) {
            const std::vector<std::string> shown = desktop::visibleWindows("");
            desktop::clickAt((titles[6].first + titles[6].second) / 2, row);
            menu = desktop::waitForNewWindow(shown, 10000);
        }
        ASSERT_FALSE(menu.empty()) << app->errors();
        desktop::keys(mnemonics);
    };
    chooseFromDatabase({"w", "f"});  // Views > Form
    chooseFromDatabase({"t", "n"});  // Go To > Next Record
    chooseFromDatabase({"t", "p"});  // Go To > Previous Record
    chooseFromDatabase({"t", "n"});  // back to the second record
    chooseFromDatabase({"b"});       // Load Image into Buffer
    int after = 0;
    EXPECT_TRUE(desktop::waitFor([&] { return (after = listText(main, "after")) > before + 50; }))
        << before << " dark pixels before, " << after << " after\n"
        << app->errors();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
