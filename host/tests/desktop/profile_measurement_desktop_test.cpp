// Measure > Profile Measurement on the desktop, with keyboard and mouse:
// the sheet opened with Alt+M and the item's mnemonic P, its "Arbitrary"
// line button clicked, a line dragged with the mouse over the bar of
// host/tests/profile_measurement_pictures.py and the input ended with the
// right button. The view then shows the profile image with its diagram
// (coloured axis and line where the grey picture had none); a click on
// the sheet and Escape close it, which leaves the chosen direction in the
// profile.
#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include <sstream>

#include "desktop_session.h"

namespace {

using desktop::Geometry;

constexpr char kProfileMeasurementOnDesktopPictures[] = "host/tests/profile_measurement_pictures.py";

class ProfileMeasurementOnDesktop : public desktop::PicturesDesktopTest<kProfileMeasurementOnDesktopPictures> {
protected:
    // Where the screen shows band.tif within the main window.
    bool findImage(const Geometry& g) {
        std::istringstream found(pictures({"image", desktop::screenshot("image").string(), std::to_string(g.x),
                                           std::to_string(g.y), std::to_string(g.width), std::to_string(g.height)})
                                     .out);
        return found >> left >> top >> scale && scale > 0;
    }
    std::string screenX(int x) const { return std::to_string(int(left + (x + 0.5) * scale)); }
    std::string screenY(int y) const { return std::to_string(int(top + (y + 0.5) * scale)); }
    // Coloured pixels of the screen below the image's top edge, right of
    // its left one, within the main window.
    int colouredInView(const Geometry& g, const std::string& shot) const {
        return std::atoi(
            pictures({"coloured", desktop::screenshot(shot).string(), std::to_string(int(left)),
                      std::to_string(int(top)), std::to_string(g.x + g.width), std::to_string(g.y + g.height)})
                .out.c_str());
    }

    double left = 0, top = 0, scale = 0;
};

TEST_F(ProfileMeasurementOnDesktop, ALineDraggedShowsTheProfileImageAndEscapeClosesTheSheet) {
    const std::string main = desktop::startWorkbench(app, dir, {"band.tif"});
    ASSERT_FALSE(main.empty());
    const Geometry frame = desktop::windowGeometry(main);
    ASSERT_TRUE(desktop::waitFor([&] { return findImage(frame); })) << app->errors();
    EXPECT_EQ(colouredInView(frame, "before"), 0);

    const std::string sheet = desktop::openWithKeys({"alt+m", "p"});
    ASSERT_FALSE(sheet.empty()) << app->errors();
    ASSERT_EQ(desktop::windowName(sheet), "Profile Measurement");
    const Geometry g = desktop::windowGeometry(sheet);
    std::istringstream button(pictures({"icon", desktop::screenshot("sheet").string(), std::to_string(g.x),
                                        std::to_string(g.y), std::to_string(g.width), std::to_string(g.height),
                                        (orvtest::sourceDir() / "pixutil/res/line_width_directions.bmp").string(), "2"})
                                  .out);
    int bx = 0, by = 0;
    ASSERT_TRUE(button >> bx >> by) << "the \"Arbitrary\" button on the Profile page";
    desktop::clickAt(bx, by);
    desktop::xdotool({"mousemove", screenX(10), screenY(30), "mousedown", "1",   "sleep",     "0.3",
                      "mousemove", screenX(60), screenY(30), "sleep",     "0.3", "mousemove", screenX(110),
                      screenY(30), "sleep",     "0.3",       "mouseup",   "1",   "sleep",     "0.4"});
    desktop::xdotool({"mousemove", screenX(60), screenY(50), "click", "3", "sleep", "0.4"});
    EXPECT_TRUE(desktop::waitFor([&] { return colouredInView(frame, "profile") > 50; }))
        << "the profile image's diagram in the view\n"
        << app->errors();

    desktop::clickAt(g.x + g.width - 20, g.y + 14);
    desktop::keys({"Escape"});
    ASSERT_TRUE(desktop::waitFor([] { return desktop::visibleWindows("^Profile Measurement$").empty(); }))
        << app->errors();
    const std::string profile = (orvtest::homeDir() / "orvantix.ini").string();
    std::string stored;
    EXPECT_TRUE(desktop::waitFor([&] {
        stored = orvtest::runTool("crudini", {"--get", profile, "ProfileMeasurements", "Settings"}).out;
        // Arbitrary (16384), maximize (128), the x axis (32768), smoothing
        // off (8).
        return stored.find(",49288,") != std::string::npos;
    })) << stored;
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
