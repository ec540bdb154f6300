// Image > New Image on the desktop, by keyboard: the dialog opened with
// Alt+I and the item's mnemonic N, name, width and height typed, the type
// stepped down to "16-Bit Palette Image", Enter. The image window then
// shows the new image (black: a palette image without a palette) in place
// of the blue picture it showed.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include "desktop_session.h"

namespace {

using desktop::Geometry;

class NewImageOnDesktop : public desktop::DesktopTest {
protected:
    void SetUp() override {
        desktop::DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        const auto written = orvtest::runTool(orvtest::kPython, {"-c",
                                                                 "import sys\nfrom PIL import Image\n"
                                                                 "Image.new('RGB', (64, 48), (10, 120, 200)).save(sys.argv[1])\n",
                                                                 (dir / "cells.png").string()});
        ASSERT_EQ(written.exitCode, 0) << written.err;
    }

    // How many pixels of the picture's blue a screenshot shows within the main window.
    static int bluePixels(const std::string& main, const std::string& name) {
        const Geometry g = desktop::windowGeometry(main);
        const auto counted = orvtest::runTool(
            orvtest::kPython,
            {"-c",
             "import sys\nfrom PIL import Image\n"
             "x, y, w, h = map(int, sys.argv[2:6])\n"
             "im = Image.open(sys.argv[1]).convert('RGB').crop((x, y, x + w, y + h))\n"
             "print(sum(1 for p in im.getdata() if p == (10, 120, 200)))\n",
             desktop::screenshot(name).string(), std::to_string(g.x), std::to_string(g.y), std::to_string(g.width),
             std::to_string(g.height)});
        return std::atoi(counted.out.c_str());
    }

    static void typeOver(const std::vector<std::string>& names) {
        desktop::keys({"End"});
        for (int i = 0; i < 10; ++i) desktop::keys({"BackSpace"});
        desktop::keys(names);
    }
};

TEST_F(NewImageOnDesktop, SixteenBitPaletteImageByKeyboard) {
    const std::string main = desktop::startWorkbench(app, dir, {"cells.png"});
    ASSERT_FALSE(main.empty());
    ASSERT_TRUE(desktop::waitFor([&] { return bluePixels(main, "before") > 100; }));

    const std::string dialog = desktop::openWithKeys({"alt+i", "n"});
    ASSERT_FALSE(dialog.empty()) << app->errors();
    ASSERT_EQ(desktop::windowName(dialog), "New Image");
    typeOver({"P", "l", "a", "t", "e"});  // "&Name:", the first field, has the focus
    desktop::keys({"Tab"});
    typeOver({"4", "0"});
    desktop::keys({"Tab"});
    typeOver({"2", "4"});
    desktop::keys({"alt+t"});  // "&Type:": from "8-Bit Gray Image" three down
    desktop::keys({"Down"});
    desktop::keys({"Down"});
    desktop::keys({"Down"});
    desktop::screenshot("typed");
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::waitFor([] { return desktop::visibleWindows("^New Image$").empty(); })) << app->errors();

    EXPECT_TRUE(desktop::waitFor([&] { return bluePixels(main, "created") == 0; }))
        << "the view shows the new image in place of the blue picture";
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
