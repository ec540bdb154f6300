// The order of an archive's records on the desktop, as a person sets it:
// Database > Filter > Sort Order chosen by keyboard, the record name typed
// into the first key, descending, OK; the sheet view's rows, printed with
// Quick Print after Select All, come last name first, and the order is in
// the user's profile.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include <filesystem>
#include <string>

#include "../archive_by_script.h"
#include "desktop_session.h"
#include "gallery_on_screen.h"

namespace {

namespace fs = std::filesystem;

class SortOrderOnDesktop : public desktop::DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        fs::create_directories(dir / "tmp");
        orvtest::writeFile(orvtest::homeDir() / "orvantix.ini", "[Database]\nVolumeSize=0\n");
        hosttest::makeCellArchive(dir, "Ordered", {"alpha", "beta", "gamma"});
    }
};

TEST_F(SortOrderOnDesktop, ARecordNameDescendingPutsTheLastNameInTheFirstRow) {
    const std::string main =
        desktop::startWorkbench(app, dir, {(dir / "db" / "Ordered.oar").string()}, {{"TMPDIR", (dir / "tmp").string()}});
    ASSERT_FALSE(main.empty()) << app->errors();
    // The archive's window shows its three records in the gallery.
    ASSERT_TRUE(desktop::waitFor([&] { return desktop::galleryOnScreen(main, "sort_opened").size() == 3; })) << app->errors();
    desktop::keys({"alt+d", "w", "s"});  // Database > Views > Sheet
    desktop::settledDarkPixels(main, "sort_sheet");

    const std::string dialog = desktop::keysFor({"alt+d", "f", "o"}, "^Sort Order$");
    ASSERT_FALSE(dialog.empty()) << app->errors();
    // The first key's list has the focus: the name typed picks its field;
    // Tab goes on to its direction, the arrow to descending.
    desktop::typeThen(dialog, {"R", "e", "c", "o", "r", "d", "space", "N"}, "Tab");
    desktop::keys({"Down", "Return"});
    ASSERT_TRUE(desktop::gone("^Sort Order$")) << app->errors();
    desktop::settledDarkPixels(main, "sort_sorted");
    // Kept as a test artefact for a look afterwards.
    const fs::path artefacts = orvtest::binDir() / "test-artefacts";
    fs::create_directories(artefacts);
    fs::copy_file(desktop::screenshot("sort_sorted"), artefacts / "sort_order_desktop_sheet.png",
                  fs::copy_options::overwrite_existing);

    desktop::focus(main);
    desktop::keys({"alt+d", "t", "a"});  // Database > Go To > Select All
    desktop::settledDarkPixels(main, "sort_selected");
    fs::copy_file(desktop::screenshot("sort_selected"), artefacts / "sort_order_desktop_selected.png",
                  fs::copy_options::overwrite_existing);
    desktop::keys({"alt+d", "q"});  // Quick Print
    const fs::path pdf = dir / "tmp" / "Ordered - Table 1.pdf";
    ASSERT_TRUE(desktop::waitFor([&] { return fs::exists(pdf) && fs::file_size(pdf) > 0; })) << app->errors();
    std::string text;
    EXPECT_TRUE(desktop::waitFor([&] {
        text = orvtest::runTool("/usr/bin/pdftotext", {"-layout", pdf.string(), "-"}).out;
        return text.find("alpha") != std::string::npos;
    })) << text;
    EXPECT_LT(text.find("gamma"), text.find("beta")) << text;
    EXPECT_LT(text.find("beta"), text.find("alpha")) << text;
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();

    // Record name (field 10) descending, no further key.
    EXPECT_NE(orvtest::readFile(orvtest::homeDir() / "orvantix.ini").find("SortOrder=10,0,-1,-1,-1,-1,-1,-1"),
              std::string::npos);
}

}  // namespace
