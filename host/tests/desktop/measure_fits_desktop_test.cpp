// Measure > Ellipse Fit and Fibre Thread Lengths on the desktop: the menu
// opened with Alt+M and the item's mnemonic, twenty points of a known
// ellipse clicked on the shown picture and the input ended with the right
// button; the yellow ellipse on the screen lies within half a picture pixel
// of the known one. On a fibre, the item's mnemonic alone draws the edges
// and the traced threads over the picture.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "desktop_session.h"

namespace {

constexpr char kMeasureFitsOnDesktopPictures[] = "host/tests/measure_fits_pictures.py";

class MeasureFitsOnDesktop : public desktop::PicturesDesktopTest<kMeasureFitsOnDesktopPictures> {
protected:
    // How far the yellow ellipse shown over the picture lies from the known
    // one: centre, semi-axes and angle; empty while none is shown.
    std::vector<double> ellipseOffsets(const std::string& shot) const {
        const desktop::Geometry picture{int(shown.left), int(shown.top), int(std::ceil(200 * shown.scale)),
                                        int(std::ceil(140 * shown.scale))};
        std::vector<std::string> args{"ellipse"};
        for (const std::string& a : desktop::screenshotArea(shot, picture)) args.push_back(a);
        for (double v : {shown.left, shown.top, shown.scale}) args.push_back(std::to_string(v));
        std::istringstream in(pictures(args).out);
        std::vector<double> offsets;
        for (double v = 0; in >> v;) offsets.push_back(v);
        return offsets;
    }

    // Where the screen shows field.png.
    desktop::ShownPicture shown;
};

TEST_F(MeasureFitsOnDesktop, TwentyPointsClickedOnAKnownEllipse) {
    const std::string main = desktop::startWorkbench(app, dir, {"field.png"});
    ASSERT_FALSE(main.empty());
    ASSERT_TRUE(desktop::waitFor([&] { return shown.find(kMeasureFitsOnDesktopPictures, main); })) << app->errors();

    desktop::keys({"alt+m", "t"});
    std::istringstream clicks(pictures({"clicks"}).out);
    for (int x = 0, y = 0; clicks >> x >> y;) shown.click(x, y);
    shown.click(1, 1, "3");
    std::vector<double> offsets;
    EXPECT_TRUE(desktop::waitFor([&] {
        offsets = ellipseOffsets("fitted");
        return offsets.size() == 5;
    })) << app->errors();
    if (offsets.size() == 5) {
        for (size_t i = 0; i < 4; ++i) EXPECT_LT(std::abs(offsets[i]), 0.5) << "centre x, y, semi-axes a, b: " << i;
        EXPECT_LT(std::abs(offsets[4]), 0.02) << "the angle in radians";
    }
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

TEST_F(MeasureFitsOnDesktop, FibreThreadsTracedByKeyboard) {
    const std::string main = desktop::startWorkbench(app, dir, {"fibre.png"});
    ASSERT_FALSE(main.empty());
    desktop::keys({"alt+m", "f"});
    EXPECT_TRUE(desktop::waitFor([&] {
        std::vector<std::string> args{"colours"};
        for (const std::string& a : desktop::screenshotArea("traced", desktop::windowGeometry(main))) args.push_back(a);
        std::istringstream in(pictures(args).out);
        int red = 0, blue = 0;
        return in >> red >> blue && red >= 300 && blue >= 300;
    })) << app->errors();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
