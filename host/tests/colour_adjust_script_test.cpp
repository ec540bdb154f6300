// Image > Adjust > Gamma, Brightness, Contrast through the whole workbench:
// gamma and brightness typed into the dialog, the preview in the image's
// view following them, the dialog rendered, OK; the saved image against
// numpy's adjustment of the same file and the default settings the dialog
// left behind read with Python's struct (host/tests/colour_adjust_check.py).
// Cancel shows the image as it was; the three commands are greyed without an
// image.
#include <gtest/gtest.h>

#include <string>

#include "colour_adjust_check.h"
#include "orvtest/orvtest.h"
#include "script_test.h"

namespace {

namespace fs = std::filesystem;

class ColourAdjustScript : public hosttest::ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        const auto written = colour_adjust::check({"write", dir.string()});
        ASSERT_EQ(written.exitCode, 0) << written.err;
    }

    // Where a rendered picture shows numpy's gamma, brightness and contrast
    // adjustment of colours.png pixel for pixel ("shown at X,Y"), or "not
    // shown".
    std::string shows(const std::string& png, int gamma, int brightness, int contrast) {
        return colour_adjust::check({"shows", (dir / png).string(), dir.string(), "gic", std::to_string(gamma),
                                     std::to_string(brightness), std::to_string(contrast)})
            .out;
    }
};

TEST_F(ColourAdjustScript, GammaAndBrightnessTypedPreviewAndApplyOnOk) {
    const auto r = run(
        "open colours.png\n"
        "render before.png\n"
        "choose \"Image > Adjust > Gamma, Brightness, Contrast...\"\n"
        "type 2101 0.29\n"
        "key Tab\n"
        "render darker.png\n"
        "type 2102 100\n"
        "key Tab\n"
        "render dialog.png \"Define Intensity Adjustment\"\n"
        "render preview.png\n"
        "press 1\n"
        "render after.png\n"
        "save adjusted.png\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;

    // The image's view follows each typed value, the gamma first, then the
    // brightness too, in the place where the image showed before.
    const std::string place = shows("before.png", 100, 0, 0);
    EXPECT_NE(place.find("shown at"), std::string::npos) << place << r.out;
    EXPECT_EQ(shows("darker.png", 29, 0, 0), place) << r.out;
    EXPECT_EQ(shows("preview.png", 29, 100, 0), place) << r.out;
    EXPECT_EQ(shows("after.png", 29, 100, 0), place) << r.out;

    // Typed 0.29 is gamma 29 hundredths (not 28, as truncating 0.28999…
    // would give), stored as the default settings.
    const auto stored = colour_adjust::check({"settings", (orvtest::homeDir() / "Oper" / "default.$li").string()});
    EXPECT_EQ(stored.out, "1 3 29 100 0\n") << stored.err;
    const auto differing =
        colour_adjust::check({"expected", dir.string(), (dir / "adjusted.png").string(), "gic", "29", "100", "0"});
    EXPECT_EQ(differing.out, "0\n") << differing.err << r.out;
}

// After Cancel the view shows the image as it was, not the dialog's
// preview, and the next adjustment finds it displayed.
TEST_F(ColourAdjustScript, CancelShowsTheImageAsItWas) {
    const auto r = run(
        "open colours.png\n"
        "choose \"Image > Adjust > Hue, Saturation, Intensity...\"\n"
        "type 2104 90\n"
        "key Tab\n"
        "press 2\n"
        "render cancelled.png\n"
        "choose \"Image > Adjust > Red, Green, Blue...\"\n"
        "press 2\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(shows("cancelled.png", 100, 0, 0).find("shown at"), std::string::npos) << r.out;
}

TEST_F(ColourAdjustScript, CommandsAreGreyedWithoutAnImage) {
    for (const char* item :
         {"Hue, Saturation, Intensity...", "Gamma, Brightness, Contrast...", "Red, Green, Blue..."}) {
        const auto r = run(std::string("choose \"Image > Adjust > ") + item + "\"\n");
        EXPECT_NE(r.exitCode, 0) << item;
        EXPECT_NE(r.err.find("greyed"), std::string::npos) << item << r.out << r.err;
    }
}

}  // namespace
