// Image > Shapes > Add Particles and Shape Mask on the desktop, with mouse
// and keyboard: the dialog opened with Alt+I, H and the item's mnemonic P, the
// polygon tool's button clicked, a rectangle's four corners clicked on the
// image and the polygon ended with the right button, the tool ended with
// Escape, OK with Enter; then Shape Mask (Alt+I, H, M) shows the particle's
// mask: white inside the polygon, black elsewhere; after Invert Shape the
// other way round; Define Border opened by its mnemonic and closed.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include <sstream>

#include "desktop_session.h"

namespace {

using desktop::Geometry;

constexpr char kShapesOnDesktopPictures[] = "host/tests/shapes_pictures.py";

class ShapesOnDesktop : public desktop::PicturesDesktopTest<kShapesOnDesktopPictures> {
protected:
    unsigned shownPixel(const std::string& shot, int x, int y) const {
        return desktop::pixels(desktop::screenshot(shot), {shown.at(x, y)}).at(0);
    }

    // Where the screen shows blobs.png.
    desktop::ShownPicture shown;

    void drawRectangleParticle(const std::string& main);
};

// Draws the rectangle (4, 4) - (20, 16) as a particle of the image shown
// in `main` through Add Particles: the polygon tool's button clicked, the
// corners clicked on the image, the polygon ended with the right button,
// the tool with Escape, OK with Enter.
void ShapesOnDesktop::drawRectangleParticle(const std::string& main) {
    ASSERT_TRUE(desktop::waitFor([&] { return shown.find(kShapesOnDesktopPictures, main); })) << app->errors();
    const std::string dialog = desktop::openWithKeys({"alt+i", "h", "p"});
    ASSERT_FALSE(dialog.empty()) << app->errors();
    ASSERT_EQ(desktop::windowName(dialog), "Append Particles");
    // The dialog is looked at until it is drawn.
    int x = 0, y = 0;
    ASSERT_TRUE(desktop::waitFor([&] {
        std::vector<std::string> args{"icon"};
        for (const std::string& a : desktop::screenshotArea("dialog", desktop::windowGeometry(dialog)))
            args.push_back(a);
        args.push_back((orvtest::sourceDir() / "pixutil/res/particle_tools.bmp").string());
        args.push_back("0");
        std::istringstream icon(pictures(args).out);
        return static_cast<bool>(icon >> x >> y);
    })) << "the polygon tool's button is not shown";
    desktop::clickAt(x, y);

    const std::vector<std::pair<int, int>> corners{{4, 4}, {20, 4}, {20, 16}, {4, 16}};
    for (const auto& [px, py] : corners) shown.click(px, py);
    shown.click(4, 16, "3");
    desktop::keys({"Escape"});
    desktop::screenshot("drawn");
    desktop::focus(dialog);
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::waitFor([] { return desktop::visibleWindows("^Append Particles$").empty(); }))
        << app->errors();
    desktop::focus(main);
}

TEST_F(ShapesOnDesktop, APolygonClickedOnTheImageBecomesItsMask) {
    const std::string main = desktop::startWorkbench(app, dir, {"blobs.png"});
    ASSERT_FALSE(main.empty());
    drawRectangleParticle(main);
    if (HasFatalFailure()) return;
    desktop::keys({"alt+i", "h", "m"});
    EXPECT_TRUE(desktop::waitFor([&] {
        return shownPixel("mask", 12, 10) == 0xFFFFFF && shownPixel("mask", 40, 30) == 0x000000;
    })) << app->errors();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

// Invert Shape (Alt+I, H, I) turns the particle into its complement, so the
// mask is black inside the rectangle; Define Border (Alt+I, H, B) opens its
// dialog, which Escape closes.
TEST_F(ShapesOnDesktop, InvertShapeThenTheBorderDialogByKeyboard) {
    const std::string main = desktop::startWorkbench(app, dir, {"blobs.png"});
    ASSERT_FALSE(main.empty());
    drawRectangleParticle(main);
    if (HasFatalFailure()) return;
    desktop::keys({"alt+i", "h", "i"});
    desktop::keys({"alt+i", "h", "m"});
    EXPECT_TRUE(desktop::waitFor([&] {
        return shownPixel("inverted", 12, 10) == 0x000000 && shownPixel("inverted", 40, 30) == 0xFFFFFF;
    })) << app->errors();
    desktop::focus(main);
    const std::string border = desktop::openWithKeys({"alt+i", "h", "b"});
    ASSERT_FALSE(border.empty()) << app->errors();
    EXPECT_EQ(desktop::windowName(border), "Define Border");
    desktop::keys({"Escape"});
    EXPECT_TRUE(desktop::waitFor([] { return desktop::visibleWindows("^Define Border$").empty(); })) << app->errors();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
