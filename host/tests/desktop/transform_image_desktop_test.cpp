// Image > Geometry > Transform Image on the desktop, by keyboard: the
// dialog opened with Alt+I, G and the item's mnemonic T, 30 degrees typed into the
// rotation, Bicubic chosen in the interpolation list, OK with Enter. The
// image window then shows the picture of host/tests/transform_image_pictures.py
// turned, with the black corners the turn uncovers.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include "desktop_session.h"

namespace {

using desktop::Geometry;

constexpr char kTransformImageOnDesktopPictures[] = "host/tests/transform_image_pictures.py";

class TransformImageOnDesktop : public desktop::PicturesDesktopTest<kTransformImageOnDesktopPictures> {
protected:
    // The black pixels a screenshot shows within the main window.
    static int blacks(const std::string& main, const std::string& name) {
        const Geometry g = desktop::windowGeometry(main);
        const auto counted = pictures({"blacks", desktop::screenshot(name).string(), std::to_string(g.x),
                                       std::to_string(g.y), std::to_string(g.width), std::to_string(g.height)});
        return std::atoi(counted.out.c_str());
    }
};

TEST_F(TransformImageOnDesktop, RotationTypedAndBicubicChosenByKeyboard) {
    const std::string main = desktop::startWorkbench(app, dir, {"ramp.png"});
    ASSERT_FALSE(main.empty());
    // Painted: black no longer fills the window.
    const Geometry g = desktop::windowGeometry(main);
    int before = -1;
    ASSERT_TRUE(desktop::waitFor([&] { return (before = blacks(main, "before")) < g.width * g.height / 4; }))
        << before;

    const std::string dialog = desktop::openWithKeys({"alt+i", "g", "t"});
    ASSERT_FALSE(dialog.empty()) << app->errors();
    ASSERT_EQ(desktop::windowName(dialog), "Transform Image");
    // The interpolation first: a field pauses after each typed key, and a
    // modifier let go meanwhile would be lost for the key after it.
    desktop::keys({"alt+i", "Down", "Down"});  // "&Interpolation:" None -> Bilinear -> Bicubic
    desktop::keys({"alt+t"});                  // "Ro&tation:"
    desktop::keys({"End"});
    for (int i = 0; i < 8; ++i) desktop::keys({"BackSpace"});
    desktop::keys({"3", "0"});
    desktop::keys({"Tab"});
    desktop::screenshot("typed");
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::waitFor([] { return desktop::visibleWindows("^Transform Image$").empty(); }))
        << app->errors();

    int after = 0;
    EXPECT_TRUE(desktop::waitFor([&] { return (after = blacks(main, "turned")) > before + 200; }))
        << "before " << before << ", after " << after;
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
