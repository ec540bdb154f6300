// Image > Geometry > Rotate by Angle on the desktop, by keyboard: the
// dialog opened with Alt+I, G and the item's mnemonic A, -90 typed over the angle, Enter for
// OK. The image window then shows the picture of host/tests/turn_pictures.py
// turned anticlockwise ("Adjust Size" is checked at first). Image > Geometry > Mirror/Rotate
// opened with Alt+I, G, M: its quarter turn to the right clicked with the mouse on the tool bar,
// found on the screen by its picture, and Enter for OK.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include <sstream>

#include "desktop_session.h"

namespace {

constexpr char kTurnOnDesktopPictures[] = "host/tests/turn_pictures.py";

class TurnOnDesktop : public desktop::PicturesDesktopTest<kTurnOnDesktopPictures> {
protected:
    // Whether a screenshot shows the picture turned by `turn` in the window.
    bool shows(const std::string& window, const std::string& shot, const std::string& turn) {
        const desktop::Geometry g = desktop::windowGeometry(window);
        return pictures({"shows", desktop::screenshot(shot).string(), (dir / "turn.png").string(), turn,
                         std::to_string(g.x), std::to_string(g.y), std::to_string(g.width),
                         std::to_string(g.height)})
                   .out == "shown\n";
    }

    // Finds the tool bar button with the picture `image` of the orientation
    // strip in a screenshot of `window`; its middle in (x, y).
    static bool buttonOnScreen(const std::string& window, int image, int& x, int& y) {
        const desktop::Geometry g = desktop::windowGeometry(window);
        std::istringstream found(
            pictures({"button", desktop::screenshot("dialog").string(),
                      (orvtest::sourceDir() / "pixutil/res/orientation_tools.bmp").string(), std::to_string(image),
                      std::to_string(g.x), std::to_string(g.y), std::to_string(g.width), std::to_string(g.height)})
                .out);
        return static_cast<bool>(found >> x >> y);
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

TEST_F(TurnOnDesktop, QuarterTurnRightClickedOnTheToolBar) {
    const std::string main = desktop::startWorkbench(app, dir, {"turn.png"});
    ASSERT_FALSE(main.empty());
    ASSERT_TRUE(desktop::waitFor([&] { return shows(main, "before", "none"); })) << app->errors();

    const std::string dialog = desktop::openWithKeys({"alt+i", "g", "m"});
    ASSERT_FALSE(dialog.empty()) << app->errors();
    ASSERT_EQ(desktop::windowName(dialog), "Mirror/Rotate Image");
    // The button of command 4005 shows image 4 of the strip, an F turned right.
    int x = 0, y = 0;
    ASSERT_TRUE(desktop::waitFor([&] { return buttonOnScreen(dialog, 4, x, y); })) << app->errors();
    desktop::clickAt(x, y);
    // The dialog previews in the image window.
    ASSERT_TRUE(desktop::waitFor([&] { return shows(main, "previewed", "right"); })) << app->errors();
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::waitFor([] { return desktop::visibleWindows("^Mirror/Rotate Image$").empty(); }))
        << app->errors();
    EXPECT_TRUE(desktop::waitFor([&] { return shows(main, "turned", "right"); })) << app->errors();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
