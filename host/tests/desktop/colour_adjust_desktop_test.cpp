// Image > Adjust > Red, Green, Blue on a real X server (Xvfb, no window
// manager), by keyboard: the menu by its mnemonics, the red and blue
// offsets typed into their fields by the labels' mnemonics, Enter for OK.
// The image saved afterwards is numpy's offsets of the same file, and the
// default settings hold the typed offsets
// (host/tests/colour_adjust_check.py).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <orvtest/orvtest.h>

#include "../colour_adjust_check.h"
#include "desktop_session.h"

namespace {

namespace fs = std::filesystem;

class ColourAdjustOnDesktop : public desktop::DesktopTest {
protected:
    void SetUp() override {
        desktop::DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        const auto written = colour_adjust::check({"write", dir.string()});
        ASSERT_EQ(written.exitCode, 0) << written.err;
    }

    // Waits until the screen shows numpy's offsets of colours.png pixel for
    // pixel (the preview in the image's view).
    bool viewShows(int red, int green, int blue) {
        return desktop::waitFor([&] {
            return colour_adjust::check({"shows", desktop::screenshot("preview").string(), dir.string(), "rgb",
                                         std::to_string(red), std::to_string(green), std::to_string(blue)})
                       .out.find("shown at") == 0;
        });
    }
};

TEST_F(ColourAdjustOnDesktop, RedGreenBlueByKeyboardOffsetsTheImage) {
    const std::string main = desktop::startWorkbench(app, dir, {"colours.png"}, {{"ORVANTIX_FILE_DIALOG", "own"}});
    ASSERT_FALSE(main.empty()) << (app ? app->errors() : "");
    const std::string dialog = desktop::openWithKeys({"alt+i", "j", "r"});
    ASSERT_FALSE(dialog.empty()) << app->errors();
    ASSERT_EQ(desktop::windowName(dialog), "Define RGB Adjustment");
    // Each value is typed once the image's view shows the one before: keys
    // typed ahead of a busy dialog go to the field that had the focus.
    ASSERT_TRUE(viewShows(0, 0, 0));
    desktop::keys({"alt+r", "Home", "shift+End"});
    desktop::typeText("60");
    ASSERT_TRUE(viewShows(60, 0, 0));
    desktop::keys({"alt+b", "Home", "shift+End"});
    desktop::keys({"minus"});  // xdotool would take a typed "-40" for an option
    desktop::typeText("40");
    ASSERT_TRUE(viewShows(60, 0, -40));
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::waitFor([] { return desktop::visibleWindows("^Define RGB Adjustment$").empty(); }));

    ASSERT_TRUE(desktop::saveAsPng(main, "adjusted")) << app->errors();
    ASSERT_TRUE(desktop::waitFor([&] { return fs::exists(dir / "adjusted.png"); })) << app->errors();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();

    EXPECT_EQ(colour_adjust::check({"settings", (orvtest::homeDir() / "Oper" / "default.$lr").string()}).out,
              "1 3 60 0 -40\n");
    const auto differing =
        colour_adjust::check({"expected", dir.string(), (dir / "adjusted.png").string(), "rgb", "60", "0", "-40"});
    EXPECT_EQ(differing.out, "0\n") << differing.err;
}

}  // namespace
