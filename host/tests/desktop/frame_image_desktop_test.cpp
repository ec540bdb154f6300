// An image frame of a report filled on a real X server as a person does it,
// all by keyboard: the report (made with the page model, its page holding
// the frame "Micrograph") opened through File > Open, an image opened the
// same way, Report > Component > Insert Image into Frame chosen, the frame
// picked and OK pressed. The report window then shows the image's colour
// inside the frame; saved as the workbench ends, the report keeps the image
// for its page (read with the sqlite3 shell).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <orvtest/orvtest.h>

#include "colour_pixels.h"
#include "desktop_session.h"
#include "framed_report.h"

namespace {

namespace fs = std::filesystem;

// The image's one colour.
constexpr int kRed = 220, kGreen = 40, kBlue = 160;
constexpr desktop::Colour kImageColour{kRed, kGreen, kBlue, 24};

class FrameImageOnDesktop : public desktop::DesktopTest {
protected:
    // How many pixels of the window show the image's colour (each channel
    // within 24 levels: the frame may show a compressed thumbnail).
    static int imagePixels(const std::string& window, const std::string& name) {
        return desktop::colourPixels(window, name, kImageColour);
    }
    static int settledImagePixels(const std::string& window, const std::string& name) {
        return desktop::settledColourPixels(window, name, kImageColour);
    }

};

TEST_F(FrameImageOnDesktop, APersonFillsAFrameWithTheActiveImageFromTheReportMenu) {
    const std::string report =
        reptest::makeFramedReport((orvtest::binDir() / "Report" / "General" / "Normal.zrt").string(), dir / "made",
                                  dir, "framed");
    ASSERT_FALSE(report.empty());
    const auto made = orvtest::runTool(orvtest::kPython,
                                       {"-c",
                                        "import sys\nfrom PIL import Image\n"
                                        "Image.new('RGB', (64, 48), (" + std::to_string(kRed) + ", " +
                                            std::to_string(kGreen) + ", " + std::to_string(kBlue) +
                                            ")).save(sys.argv[1])\n",
                                        (dir / "colour.png").string()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    desktop::writeReportProfile(dir);
    const std::string main = desktop::startWorkbench(app, dir, {}, {{"ORVANTIX_FILE_DIALOG", "own"}});
    ASSERT_FALSE(main.empty()) << app->errors();

    // The report opened writable is backed up in its companion folder.
    ASSERT_EQ(desktop::openFileByKeys(main, "framed.zrd"), "") << app->errors();
    const fs::path backup = dir / "framed_zrd_files" / "Temp";
    ASSERT_TRUE(desktop::waitFor([&] { return fs::exists(backup); })) << app->errors();
    EXPECT_EQ(settledImagePixels(main, "frame-report-opened"), 0);

    ASSERT_EQ(desktop::openFileByKeys(main, "colour.png"), "") << app->errors();
    ASSERT_TRUE(desktop::waitFor([&] { return imagePixels(main, "frame-image-opened") > 0; })) << app->errors();

    // Report > Component > Insert Image into Frame; the frame is the
    // first of the list and the active image the source.
    desktop::focus(main);
    const std::string dialog = desktop::keysFor({"alt+r", "m", "f"}, "^Insert Image into Frame$");
    ASSERT_FALSE(dialog.empty()) << app->errors();
    desktop::screenshot("frame-dialog");
    desktop::focus(dialog);
    desktop::keys({"Home", "Return"});
    ASSERT_TRUE(desktop::gone("^Insert Image into Frame$")) << app->errors();

    // The image window put away (Ctrl+F4), the report window shows the
    // colour.
    const int withImageWindow = settledImagePixels(main, "frame-filled-under-image");
    desktop::focus(main);
    desktop::keys({"ctrl+F4"});
    int inFrame = 0;
    ASSERT_TRUE(desktop::waitFor([&] {
        inFrame = imagePixels(main, "frame-filled");
        return inFrame != withImageWindow && inFrame > 0;
    })) << withImageWindow << " " << app->errors();
    inFrame = settledImagePixels(main, "frame-filled");
    EXPECT_GT(inFrame, 2000) << "the frame shows too little of the image";

    // Leaving the workbench asks about the changed report; Enter saves it,
    // and the saved page keeps the image.
    const std::vector<std::string> before = desktop::visibleWindows("");
    desktop::focus(main);
    desktop::keys({"alt+F4"});
    const std::string question = desktop::waitForNewWindow(before);
    ASSERT_FALSE(question.empty()) << app->errors();
    desktop::screenshot("frame-save-question");
    desktop::focus(question);
    desktop::keys({"Return"});
    ASSERT_EQ(app->wait(30000), 0) << app->errors();
    const auto rows = orvtest::runTool(
        "sqlite3", {"-readonly", report,
                    "SELECT COUNT(*) FROM PageImage JOIN Images ON Images.ImageID = PageImage.ImageID "
                    "JOIN Pages ON Pages.PageID = PageImage.PageID WHERE Pages.PageNumber = 1 AND Images.Deleted = 0;"});
    EXPECT_EQ(rows.out, "1\n") << rows.err;
}

}  // namespace
