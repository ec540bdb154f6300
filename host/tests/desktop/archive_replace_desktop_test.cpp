// Database > Insert on the desktop, as a person uses it: with an archive of
// two records, an image and a spectrum open, Replace Image of Current
// Record (answered Yes to the question about an image of another source,
// then OK in the record-entry dialog) gives the first record the image's
// size, and Spectrum Record... files the spectrum as a third record named
// by its title (read back with SQLite's shell).
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include <string>

#include "../emsa_spectrum.h"
#include "../two_record_archive.h"
#include "desktop_session.h"

namespace {

class ArchiveInsertOnDesktop : public desktop::DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        hosttest::makeTwoRecordArchive(dir);
        hosttest::writeCopperSpectrum(dir / "copper.msa");
        const auto made = orvtest::runTool(
            orvtest::kPython,
            {"-c", "import sys\nfrom PIL import Image\nImage.new('L', (70, 40), 99).save(sys.argv[1])\n",
             (dir / "wide.tif").string()});
        ASSERT_EQ(made.exitCode, 0) << made.err;
    }
    std::string records() {
        return orvtest::runTool("sqlite3", {"-readonly", (dir / "lab_Records.orr").string(),
                                            "select \"Record Name\", Width, Height from images order by 1"})
            .out;
    }
};

TEST_F(ArchiveInsertOnDesktop, ReplaceImageOfCurrentRecordAndSpectrumRecord) {
    const std::string main = desktop::startWorkbench(app, dir, {"copper.msa", "wide.tif", "lab.oar"});
    ASSERT_FALSE(main.empty()) << app->errors();

    // Database > Insert > Replace Image of Current Record.
    // The command is greyed until the archive window is open: asked again
    // (a menu left open closed first) while no question came. The question
    // has the program's name as its caption, as the main window has.
    const auto question = [&] {
        for (const std::string& window : desktop::visibleWindows("^Orvantix$"))
            if (window != main) return window;
        return std::string();
    };
    for (int attempt = 0; attempt < 4 && question().empty(); ++attempt) {
        desktop::focus(main);
        desktop::keys({"Escape", "Escape", "alt+d", "i", "r"});
        desktop::waitFor([&] { return !question().empty(); }, 8000);
    }
    ASSERT_FALSE(question().empty()) << app->errors();
    desktop::focus(question());
    desktop::keys({"alt+y"});
    const std::string replace = desktop::waitForWindow("^Replace Image of Record$");
    ASSERT_FALSE(replace.empty()) << app->errors();
    desktop::focus(replace);
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::gone("^Replace Image of Record$"));
    std::string rows;
    EXPECT_TRUE(desktop::waitFor([&] { return (rows = records()).find("|70|40\n") != std::string::npos; })) << rows;

    // Database > Insert > Spectrum Record...
    desktop::focus(main);
    const std::string entry = desktop::keysFor({"alt+d", "i", "s"}, "^New Record$");
    ASSERT_FALSE(entry.empty()) << app->errors();
    desktop::focus(entry);
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::gone("^New Record$"));
    EXPECT_TRUE(desktop::waitFor([&] { return (rows = records()).find("Copper L||\n") != std::string::npos; })) << rows;
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
