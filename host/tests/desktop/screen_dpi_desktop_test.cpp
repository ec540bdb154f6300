// Screens with more dots per inch: on a screen Qt scales by 1.5 the window
// system reports 144 dpi, a dialog from a template grows with its font, and
// its window on the screen has as many device pixels as the window system
// gives it.
#include <gtest/gtest.h>

#include <sstream>

#include <orvtest/orvtest.h>

#include "desktop_session.h"

namespace {

struct Shown {
    int dpi = 0, width = 0, height = 0;
    desktop::Geometry window;
};

Shown showScaledDialog(const std::string& scale) {
    std::map<std::string, std::string> env = desktop::programEnvironment();
    env["QT_SCALE_FACTOR"] = scale;
    desktop::Child peer((orvtest::binDir() / "desktop_peer").string(), {"dpi"}, env);
    Shown shown;
    EXPECT_TRUE(desktop::waitFor([&] { return peer.output().find("client") != std::string::npos || !peer.running(); }))
        << peer.errors();
    std::istringstream out(peer.output());
    std::string word;
    out >> word >> shown.dpi >> word >> shown.width >> shown.height;
    std::string window = desktop::waitForWindow("^Scaled$");
    EXPECT_FALSE(window.empty()) << peer.errors();
    if (!window.empty()) shown.window = desktop::windowGeometry(window);
    peer.stop();
    return shown;
}

TEST(ScreenDpi, WindowsGrowWithTheScreensScale) {
    desktop::XServer xserver;
    ASSERT_TRUE(xserver.ready());
    Shown plain = showScaledDialog("1");
    EXPECT_EQ(plain.dpi, 96);
    EXPECT_EQ(plain.window.width, plain.width);
    EXPECT_EQ(plain.window.height, plain.height);

    Shown scaled = showScaledDialog("1.5");
    EXPECT_EQ(scaled.dpi, 144);
    // The dialog's font, and with it its dialog units (whole pixels of the
    // font's average width and height), grew about by half.
    EXPECT_GE(scaled.width, plain.width * 1.3);
    EXPECT_LE(scaled.width, plain.width * 1.8);
    EXPECT_GE(scaled.height, plain.height * 1.3);
    EXPECT_LE(scaled.height, plain.height * 1.8);
    // Our pixels are the screen's.
    EXPECT_NEAR(scaled.window.width, scaled.width, 1);
    EXPECT_NEAR(scaled.window.height, scaled.height, 1);
}

}  // namespace
