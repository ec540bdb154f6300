// Image > Mirror/Rotate on the desktop: the dialog opened with Alt+I and
// the item's mnemonic E, the quarter-turn button found on the dialog's tool
// bar by its picture and clicked, Enter for OK. The image window then shows
// the picture of host/tests/turn_pictures.py turned clockwise.
#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include <sstream>

#include "desktop_session.h"

namespace {

using desktop::Geometry;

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

    static std::vector<std::string> around(const Geometry& g) {
        return {std::to_string(g.x), std::to_string(g.y), std::to_string(g.width), std::to_string(g.height)};
    }

    // Whether a screenshot shows the picture turned by `turn` in the window.
    bool shows(const std::string& window, const std::string& shot, const std::string& turn) {
        std::vector<std::string> args{"shows", desktop::screenshot(shot).string(), (dir / "turn.png").string(), turn};
        for (const std::string& a : around(desktop::windowGeometry(window))) args.push_back(a);
        return pictures(args).out == "shown\n";
    }
};

TEST_F(TurnOnDesktop, QuarterTurnClickedOnTheToolBar) {
    const std::string main = desktop::startWorkbench(app, dir, {"turn.png"});
    ASSERT_FALSE(main.empty());
    ASSERT_TRUE(desktop::waitFor([&] { return shows(main, "before", "none"); })) << app->errors();

    const std::string dialog = desktop::openWithKeys({"alt+i", "e"});
    ASSERT_FALSE(dialog.empty()) << app->errors();
    ASSERT_EQ(desktop::windowName(dialog), "Mirror/Rotate Image");
    // The bar's pictures, left to right: four mirrors, then the quarter
    // turn to the right.
    std::vector<std::pair<int, int>> marks;
    ASSERT_TRUE(desktop::waitFor([&] {
        std::vector<std::string> args{"navy", desktop::screenshot("dialog").string()};
        for (const std::string& a : around(desktop::windowGeometry(dialog))) args.push_back(a);
        std::istringstream found(pictures(args).out);
        marks.clear();
        for (int x = 0, y = 0; found >> x >> y;) marks.emplace_back(x, y);
        return marks.size() == 8;
    })) << marks.size()
        << " button pictures";
    desktop::clickAt(marks[4].first, marks[4].second);
    EXPECT_TRUE(desktop::waitFor([&] { return shows(main, "previewed", "right"); })) << "previewed in the view";
    desktop::focus(dialog);
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::waitFor([] { return desktop::visibleWindows("^Mirror/Rotate Image$").empty(); }))
        << app->errors();
    EXPECT_TRUE(desktop::waitFor([&] { return shows(main, "turned", "right"); })) << app->errors();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
