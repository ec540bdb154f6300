// A named report text inside a group set on a real X server as a person
// does it, all by keyboard: the report (made with the page model, its page
// holding the group with the text "Caption") opened through File > Open,
// Report > Component > Set Text chosen, the text picked, the new text
// typed and OK pressed. The report window then shows the longer text in
// the text's colour.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <orvtest/orvtest.h>

#include "colour_pixels.h"
#include "desktop_session.h"
#include "framed_report.h"

namespace {

namespace fs = std::filesystem;

constexpr desktop::Colour kTextColour{GetRValue(reptest::kCaptionColour), GetGValue(reptest::kCaptionColour),
                                       GetBValue(reptest::kCaptionColour), 40};

class SetTextOnDesktop : public desktop::DesktopTest {
protected:
    // Pixels of the window in the text's colour (each channel within 40
    // levels: edges are smoothed).
    static int textPixels(const std::string& window, const std::string& name) {
        return desktop::colourPixels(window, name, kTextColour);
    }
};

TEST_F(SetTextOnDesktop, APersonSetsTheTextOfANamedTextInsideAGroupFromTheReportMenu) {
    const std::string report = reptest::makeCaptionedReport(
        (orvtest::binDir() / "Report" / "General" / "Normal.zrt").string(), dir / "made", dir, "captioned");
    ASSERT_FALSE(report.empty());
    fs::create_directories(orvtest::homeDir());
    std::ofstream(orvtest::homeDir() / "orvantix.ini") << "[Report]\nDocumentDirectory=" << dir.string() << "\n";
    const std::string main = desktop::startWorkbench(app, dir, {}, {{"ORVANTIX_FILE_DIALOG", "own"}});
    ASSERT_FALSE(main.empty()) << app->errors();

    ASSERT_EQ(desktop::openFileByKeys(main, "captioned.zrd"), "") << app->errors();
    int before = 0;
    ASSERT_TRUE(desktop::waitFor([&] { return (before = textPixels(main, "set-text-opened")) > 0; }))
        << app->errors();
    before = desktop::settledColourPixels(main, "set-text-opened", kTextColour);

    // Report > Component > Set Text; the text is the first (and only) one
    // of the list; the new text goes into its field.
    desktop::focus(main);
    const std::string dialog = desktop::keysFor({"alt+r", "m", "x"}, "^Set Text$");
    ASSERT_FALSE(dialog.empty()) << app->errors();
    desktop::focus(dialog);
    desktop::keys({"alt+n"});
    desktop::typeText("WWW Stained 24 h");
    desktop::screenshot("set-text-dialog");
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::gone("^Set Text$")) << app->errors();

    int after = 0;
    ASSERT_TRUE(desktop::waitFor([&] { return (after = textPixels(main, "set-text-set")) > 4 * before; }))
        << before << " " << after << " " << app->errors();
    after = desktop::settledColourPixels(main, "set-text-set", kTextColour);
    EXPECT_GT(after, 4 * before) << before;
    desktop::screenshot("set-text-window");
}

}  // namespace
