// Help > Curve Editor Test on a real X server (Xvfb, no window manager),
// reached by keyboard (Alt+H, then the item's mnemonic C): the curve
// control test dialog shows its curve, a drag with the mouse lifts it where
// the button was let go, the Reset button (Alt+R) puts the straight curve
// back, Enter closes the dialog.
#include <gtest/gtest.h>

#include <string>

#include "desktop_session.h"

namespace {

using desktop::Geometry;

// On the dialog's straight curve, and where the drag takes it (pixels of
// the dialog's window, which shows no caption without a window manager).
constexpr int kFromX = 116, kFromY = 135, kToY = 57;

class CurveEditorOnDesktop : public desktop::DesktopTest {};

// Dark pixels around the place the drag ended.
int darkAtTheDragsEnd(const Geometry& dialog, const std::string& name) {
    return desktop::darkPixels(desktop::screenshot(name), Geometry{dialog.x + kFromX - 5, dialog.y + kToY - 5, 11, 11});
}

TEST_F(CurveEditorOnDesktop, ADragLiftsTheCurveAndResetPutsItBack) {
    const std::string main = desktop::startWorkbench(app, dir, {});
    ASSERT_FALSE(main.empty()) << (app ? app->errors() : "");
    // Waited for by its name: the Help menu itself is a new window for a
    // moment before the dialog opens.
    std::string dialog;
    for (int attempt = 0; attempt < 2 && dialog.empty(); ++attempt) {
        desktop::keys({"Escape", "alt+h", "c"});
        dialog = desktop::waitForWindow("^BmpxCurveControl$", 10000);
    }
    ASSERT_FALSE(dialog.empty()) << app->errors();
    const Geometry g = desktop::windowGeometry(dialog);
    ASSERT_TRUE(desktop::waitFor([&] {
        return desktop::darkPixels(desktop::screenshot("opened"), Geometry{g.x + kFromX - 2, g.y + kFromY - 2, 5, 5}) > 0;
    })) << "the straight curve shows";
    EXPECT_EQ(darkAtTheDragsEnd(g, "before"), 0);

    desktop::xdotool({"mousemove", std::to_string(g.x + kFromX), std::to_string(g.y + kFromY)});
    desktop::xdotool({"mousedown", "1"});
    desktop::xdotool({"mousemove", std::to_string(g.x + kFromX), std::to_string(g.y + (kFromY + kToY) / 2)});
    desktop::xdotool({"mousemove", std::to_string(g.x + kFromX), std::to_string(g.y + kToY)});
    desktop::xdotool({"mouseup", "1"});
    EXPECT_TRUE(desktop::waitFor([&] { return darkAtTheDragsEnd(g, "lifted") > 0; })) << "the curve follows the drag";

    desktop::focus(dialog);
    desktop::keys({"alt+r"});
    EXPECT_TRUE(desktop::waitFor([&] { return darkAtTheDragsEnd(g, "reset") == 0; })) << "Reset straightens it";

    desktop::keys({"Return"});
    EXPECT_TRUE(desktop::waitFor([] { return desktop::visibleWindows("^BmpxCurveControl$").empty(); }));
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0);
}

}  // namespace
