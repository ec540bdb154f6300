// The report module's menu and bars on a real X server, reached by
// keyboard as a user reaches them: the Report menu opened with its
// mnemonic, and the rotate bar, which starts hidden, shown and hidden
// again through Report > Bars > Rotate Bar.
#include <gtest/gtest.h>

#include <memory>

#include <orvtest/orvtest.h>

#include "desktop_session.h"

namespace {

class ReportShellOnDesktop : public desktop::DesktopTest {
protected:
    // Dark pixels of the main window's band under the first row of bars,
    // where a bar shown anew takes a second row.
    static int barBandInk(const std::string& main, const char* name) {
        desktop::Geometry band = desktop::windowGeometry(main);
        band.y += kBandTop;
        band.height = kBandHeight;
        return desktop::darkPixels(desktop::screenshot(name), band);
    }
    static constexpr int kBandTop = 40, kBandHeight = 40;
};

TEST_F(ReportShellOnDesktop, TheReportMenuShowsAndHidesTheRotateBar) {
    const std::string main = desktop::startWorkbench(app, dir, {});
    ASSERT_FALSE(main.empty()) << app->errors();
    // The band once the window has drawn it (most of it light).
    int before = 0;
    ASSERT_TRUE(desktop::waitFor([&] {
        before = barBandInk(main, "report-bars-before");
        return before < desktop::windowGeometry(main).width * kBandHeight / 2;
    })) << before;
    // Alt+R opens Report, B its Bars submenu, R the rotate bar.
    desktop::keys({"alt+r", "b", "r"});
    int shown = before;
    EXPECT_TRUE(desktop::waitFor([&] { return (shown = barBandInk(main, "report-bars-shown")) != before; }))
        << app->errors();
    desktop::focus(main);
    desktop::keys({"alt+r", "b", "r"});
    EXPECT_TRUE(desktop::waitFor([&] { return barBandInk(main, "report-bars-back") == before; }))
        << shown << " " << before;
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
