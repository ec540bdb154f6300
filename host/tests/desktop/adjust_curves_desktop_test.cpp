// Image > Adjust > Curves on the desktop: the dialog opened and the red
// curve chosen by keyboard, a point of the red curve dragged up with the
// mouse in the curve display, "E&xecute" by keyboard; the image window then
// shows the image as the NumPy model makes it under the curves the dialog
// stored (host/tests/adjust_curves.py).
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include <orvtest/orvtest.h>

#include "desktop_session.h"

namespace {

namespace fs = std::filesystem;
using desktop::Geometry;

class AdjustCurvesOnDesktop : public desktop::DesktopTest {
protected:
    void SetUp() override {
        desktop::DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        const auto written = tool({"write", dir.string()});
        ASSERT_EQ(written.exitCode, 0) << written.err;
    }

    static orvtest::ToolResult tool(const std::vector<std::string>& args) {
        std::vector<std::string> all{(orvtest::sourceDir() / "host/tests/adjust_curves.py").string()};
        all.insert(all.end(), args.begin(), args.end());
        return orvtest::runTool(orvtest::kPython, all);
    }
};

TEST_F(AdjustCurvesOnDesktop, RedCurveDraggedByMouseAndExecutedByKeyboard) {
    const std::string main = desktop::startWorkbench(app, dir, {"ramp.png"});
    ASSERT_FALSE(main.empty());
    const std::string settings = (orvtest::homeDir() / "Oper" / "default.$lc").string();

    // Image > Adjust > Curves; the channel list has the focus: Red.
    const std::string dialog = desktop::openWithKeys({"alt+i", "j", "c"});
    ASSERT_FALSE(dialog.empty()) << app->errors();
    ASSERT_EQ(desktop::windowName(dialog), "Adjust Curves");
    desktop::keys({"Down"});

    // The display in the dialog's part of the screen; the point at x = 128
    // taken from the diagonal and dragged up to y = 200.
    const Geometry g = desktop::windowGeometry(dialog);
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_TRUE(desktop::waitFor([&] {
        std::istringstream found(tool({"display", desktop::screenshot("dialog").string(), std::to_string(g.x),
                                       std::to_string(g.y), std::to_string(g.width), std::to_string(g.height)})
                                     .out);
        return static_cast<bool>(found >> left >> top >> right >> bottom) && right - left > 200;
    }));
    const auto screenX = [&](int x) { return std::to_string(std::lround(x * double(right - left) / 255 + left)); };
    const auto screenY = [&](int y) { return std::to_string(std::lround(bottom - y * double(bottom - top) / 255)); };
    desktop::xdotool({"mousemove", "--sync", screenX(128), screenY(128)});
    desktop::xdotool({"mousedown", "1"});
    for (int y = 140; y <= 200; y += 20) desktop::xdotool({"mousemove", "--sync", screenX(128), screenY(y)});
    desktop::xdotool({"mouseup", "1"});
    desktop::screenshot("dragged");

    desktop::focus(dialog);
    desktop::keys({"alt+x"});
    ASSERT_TRUE(desktop::waitFor([] { return desktop::visibleWindows("^Adjust Curves$").empty(); }))
        << app->errors();
    ASSERT_TRUE(desktop::waitFor([&] { return fs::exists(settings); }));
    std::string shown;
    EXPECT_TRUE(desktop::waitFor([&] {
        shown = tool({"shown", desktop::screenshot("executed").string(), (dir / "ramp.png").string(), settings}).out;
        return shown != "none\n";
    })) << "the image window does not show the adjusted image";
    const auto checked = tool({"check", settings, (dir / "ramp.png").string(), (dir / "ramp.png").string()});
    EXPECT_NE(checked.out.find("red points 0,0 12"), std::string::npos) << checked.out;
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
