// Image > Geometry > Rotate by Angle on the desktop, by keyboard: the
// dialog opened with Alt+I, G and the item's mnemonic A, -90 typed over the angle, Enter for
// OK. The image window then shows the picture of host/tests/turn_pictures.py
// turned anticlockwise ("Adjust Size" is checked at first).
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include "desktop_session.h"

namespace {

class TurnOnDesktop : public desktop::DesktopTest {
protected:
    void SetUp() override {
        desktop::DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        const auto written = pictures({"write", dir.string()});
        ASSERT_EQ(written.exitCode, 0) << written.err;
    }

    static orvtest::ToolResult pictures(const std::vector<std::string>& args) {
        std::vector<std::string> all{(orvtest::sourceDir() / "host/tests/turn_pictures.py").string()};
        all.insert(all.end(), args.begin(), args.end());
        return orvtest::runTool(orvtest::kPython, all);
    }

    // Whether a screenshot shows the picture turned by `turn` in the window.
    bool shows(const std::string& window, const std::string& shot, const std::string& turn) {
        const desktop::Geometry g = desktop::windowGeometry(window);
        return pictures({"shows", desktop::screenshot(shot).string(), (dir / "turn.png").string(), turn,
                         std::to_string(g.x), std::to_string(g.y), std::to_string(g.width),
                         std::to_string(g.height)})
                   .out == "shown\n";
    }
};

TEST_F(TurnOnDesktop, QuarterTurnTypedByKeyboard) {
    const std::string main = desktop::startWorkbench(app, dir, {"turn.png"});
    ASSERT_FALSE(main.empty());
    ASSERT_TRUE(desktop::waitFor([&] { return shows(main, "before", "none"); })) << app->errors();

    const std::string dialog = desktop::openWithKeys({"alt+i", "g", "a"});
    ASSERT_FALSE(dialog.empty()) << app->errors();
    ASSERT_EQ(desktop::windowName(dialog), "Rotate Image");
    // The angle, the first field, has the focus.
    desktop::keys({"End", "BackSpace", "BackSpace", "BackSpace", "minus", "9", "0"});
    desktop::screenshot("typed");
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::waitFor([] { return desktop::visibleWindows("^Rotate Image$").empty(); }))
        << app->errors();
    EXPECT_TRUE(desktop::waitFor([&] { return shows(main, "turned", "left"); })) << app->errors();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
