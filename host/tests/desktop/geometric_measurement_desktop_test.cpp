// Measure > Geometric Measurement on the desktop, with keyboard and mouse:
// the sheet opened with Alt+M and the item's mnemonic G, its Measure page
// turned to with Ctrl+Page Down, "&Measure..." pressed with Alt+M, the
// disc of host/tests/shapes_pictures.py clicked and the run ended with the
// right button. The point is marked in the image's overlay (coloured
// pixels where the grey picture had none); a click on the sheet and Escape
// close it, which leaves its settings in the profile.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include <algorithm>
#include <sstream>

#include "desktop_session.h"

namespace {

using desktop::Geometry;

constexpr char kGeometricMeasurementOnDesktopPictures[] = "host/tests/shapes_pictures.py";

class GeometricMeasurementOnDesktop
    : public desktop::PicturesDesktopTest<kGeometricMeasurementOnDesktopPictures> {
protected:
    // Where the screen shows blobs.png within the main window.
    bool findImage(const std::string& main) {
        const Geometry g = desktop::windowGeometry(main);
        std::istringstream found(pictures({"image", desktop::screenshot("image").string(), std::to_string(g.x),
                                           std::to_string(g.y), std::to_string(g.width), std::to_string(g.height)})
                                     .out);
        return found >> left >> top >> scale && scale > 0;
    }
    void clickPixel(int x, int y, const char* button) const {
        desktop::xdotool({"mousemove", std::to_string(int(left + (x + 0.5) * scale)),
                          std::to_string(int(top + (y + 0.5) * scale)), "click", button, "sleep", "0.4"});
    }
    // Coloured pixels (overlay marks on the grey picture) around a pixel.
    int marksAround(int x, int y, const std::string& shot) const {
        const int cx = int(left + (x + 0.5) * scale), cy = int(top + (y + 0.5) * scale);
        std::vector<std::pair<int, int>> points;
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -6; dx <= 6; ++dx) points.emplace_back(cx + dx, cy + dy);
        int coloured = 0;
        for (unsigned rgb : desktop::pixels(desktop::screenshot(shot), points)) {
            const int r = int((rgb >> 16) & 0xFF), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
            coloured += std::max({r, g, b}) - std::min({r, g, b}) > 60 ? 1 : 0;
        }
        return coloured;
    }

    double left = 0, top = 0, scale = 0;
};

TEST_F(GeometricMeasurementOnDesktop, APointClickedIsMarkedAndTheSheetClosesByEscape) {
    const std::string main = desktop::startWorkbench(app, dir, {"blobs.png"});
    ASSERT_FALSE(main.empty());
    ASSERT_TRUE(desktop::waitFor([&] { return findImage(main); })) << app->errors();
    EXPECT_EQ(marksAround(46, 30, "before"), 0);

    const std::string sheet = desktop::openWithKeys({"alt+m", "g"});
    ASSERT_FALSE(sheet.empty()) << app->errors();
    ASSERT_EQ(desktop::windowName(sheet), "Geometric Measurement");
    desktop::focus(sheet);
    desktop::keys({"ctrl+Next"});
    desktop::screenshot("measure page");
    desktop::focus(sheet);
    desktop::keys({"alt+m"});
    clickPixel(46, 30, "1");
    clickPixel(10, 10, "3");
    EXPECT_TRUE(desktop::waitFor([&] { return marksAround(46, 30, "measured") > 4; })) << app->errors();

    // The measurement left the keyboard with the image view: a click on
    // the sheet's tab row (right of the tabs) gives it back.
    const Geometry g = desktop::windowGeometry(sheet);
    desktop::clickAt(g.x + g.width - 20, g.y + 14);
    desktop::keys({"Escape"});
    ASSERT_TRUE(desktop::waitFor([] { return desktop::visibleWindows("^Geometric Measurement$").empty(); }))
        << app->errors();
    const std::string profile = (orvtest::homeDir() / "orvantix.ini").string();
    std::string stored;
    EXPECT_TRUE(desktop::waitFor([&] {
        stored = orvtest::runTool("crudini", {"--get", profile, "GeometricMeasurements", "Settings"}).out;
        return stored == "1,1,1,0,0\n";
    })) << stored;
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
