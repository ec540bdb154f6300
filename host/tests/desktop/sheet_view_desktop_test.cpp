// The archive's sheet view on the desktop, as a person uses it: an archive
// of three records opened from the command line, Database > Views > Sheet
// chosen by keyboard, every record selected with Go To > Select All (the selection's
// rows turn blue), Database > Quick Print writing the sheet's table as a
// PDF, and Database > Sheet as Spreadsheet showing the table in a window
// of its own.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include <filesystem>
#include <string>

#include "../archive_by_script.h"
#include "desktop_session.h"

namespace {

namespace fs = std::filesystem;

class SheetViewOnDesktop : public desktop::DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        fs::create_directories(dir / "tmp");
        orvtest::writeFile(orvtest::homeDir() / "orvantix.ini", "[Database]\nVolumeSize=0\n");
        hosttest::makeCellArchive(dir, "Sheets", {"alpha", "beta", "gamma"});
    }
    // Pixels of the selection's blue on the screen.
    int bluePixels(const std::string& shot) {
        const fs::path png = desktop::screenshot(shot);
        // Kept as test artefacts for a look afterwards.
        const fs::path artefacts = orvtest::binDir() / "test-artefacts";
        fs::create_directories(artefacts);
        fs::copy_file(png, artefacts / ("sheet_desktop_" + shot + ".png"), fs::copy_options::overwrite_existing);
        const auto counted = orvtest::runTool(
            orvtest::kPython, {"-c",
                               "import sys\nfrom PIL import Image\n"
                               "im = Image.open(sys.argv[1]).convert('RGB')\n"
                               "print(sum(1 for p in im.getdata() if p[2] > 100 and p[0] < 40 and p[1] < 40))\n",
                               png.string()});
        return counted.exitCode == 0 ? std::stoi(counted.out) : -1;
    }
};

TEST_F(SheetViewOnDesktop, ViewsSheetSelectAllQuickPrintAndSpreadsheet) {
    const std::string main =
        desktop::startWorkbench(app, dir, {(dir / "db" / "Sheets.oar").string()}, {{"TMPDIR", (dir / "tmp").string()}});
    ASSERT_FALSE(main.empty()) << app->errors();
    // The archive window's blue caption, drawn the same twice in a row.
    int last = -1, before = 0;
    ASSERT_TRUE(desktop::waitFor([&] {
        const int now = bluePixels("opened");
        const bool settled = now > 1000 && now == last;
        last = now;
        return settled;
    })) << app->errors();
    desktop::keys({"alt+d", "w", "s"});  // Database > Views > Sheet
    last = -1;
    ASSERT_TRUE(desktop::waitFor([&] {
        before = bluePixels("sheet");
        const bool settled = before == last;
        last = before;
        return settled;
    })) << app->errors();
    desktop::keys({"alt+d", "t", "a"});  // Database > Go To > Select All
    int after = 0;
    EXPECT_TRUE(desktop::waitFor([&] { return (after = bluePixels("selected")) > before + 300; }))
        << before << " blue pixels before, " << after << " after\n"
        << app->errors();

    desktop::keys({"alt+d", "q"});  // Quick Print
    const fs::path pdf = dir / "tmp" / "Sheets - Table 1.pdf";
    ASSERT_TRUE(desktop::waitFor([&] { return fs::exists(pdf) && fs::file_size(pdf) > 0; })) << app->errors();
    std::string text;
    EXPECT_TRUE(desktop::waitFor([&] {
        text = orvtest::runTool("/usr/bin/pdftotext", {"-layout", pdf.string(), "-"}).out;
        return text.find("gamma") != std::string::npos;
    })) << text;
    EXPECT_LT(text.find("alpha"), text.find("beta")) << text;
    EXPECT_LT(text.find("beta"), text.find("gamma")) << text;

    // The table window covers the sheet's blue rows with its own white cells.
    desktop::keys({"alt+d", "h"});  // Sheet as Spreadsheet
    int covered = 0;
    last = -1;
    EXPECT_TRUE(desktop::waitFor([&] {
        covered = bluePixels("table");
        const bool settled = covered < after - 300 && covered == last;
        last = covered;
        return settled;
    })) << after << " blue pixels with the sheet, " << covered << " with the table\n"
        << app->errors();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
