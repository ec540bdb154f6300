// Image > Stack > Resize 3D on the desktop, by keyboard: a multi-page TIFF
// opened from the command line as a stack, the dialog opened with Alt+I,
// K, R, the focus in the width field (the field set last), a new width
// typed and "&Resize" pressed with Alt+R. The dialog closes and the profile
// holds the width with the height and frame count that followed it (with
// nothing stored the dialog starts unchanged, all axes alike) and the
// factors.
#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include "desktop_session.h"

namespace {

constexpr char kResize3DPictures[] = "host/tests/resize_3d_pictures.py";

using Resize3DOnDesktop = desktop::PicturesDesktopTest<kResize3DPictures>;

TEST_F(Resize3DOnDesktop, TypedWidthResizesTheStackByKeyboard) {
    const std::string main = desktop::startWorkbench(app, dir, {"stack.tif"});
    ASSERT_FALSE(main.empty());

    const std::string dialog = desktop::openWithKeys({"alt+i", "k", "r"});
    ASSERT_FALSE(dialog.empty()) << app->errors();
    ASSERT_EQ(desktop::windowName(dialog), "Resize");
    // The width field has the focus; its text is emptied, then typed key
    // by key (the field pauses after each change) and the dialog confirmed
    // once it shows the new width.
    desktop::focus(dialog);
    desktop::keys({"End", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace"});
    desktop::settledDarkPixels(dialog, "resize_3d_emptied");
    desktop::typeThen(dialog, {"4", "0"}, "alt+r");
    ASSERT_TRUE(desktop::waitFor([] { return desktop::visibleWindows("^Resize$").empty(); })) << app->errors();

    const std::string profile = (orvtest::homeDir() / "orvantix.ini").string();
    std::string stored;
    EXPECT_TRUE(desktop::waitFor([&] {
        stored = orvtest::runTool("crudini", {"--get", profile, "System", "ZoomAffin3D"}).out;
        return stored == "0,40,32,8,2.000000,2.000000,2.000000,2,1706,1706,1708,1707,1706\n";
    })) << stored;
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
