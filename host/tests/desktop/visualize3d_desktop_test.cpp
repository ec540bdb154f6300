// Image > Stack > Visualize 3D on the desktop, by keyboard: a multi-page
// TIFF (tifffile) opened from the command line as a stack, the sheet
// opened (Alt+I, K, V) with its "Projection" page, looked at, and closed
// with Enter (OK), which shows the maximum projection in a view of its own.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include "desktop_session.h"

namespace {

constexpr char kVisualize3DPictures[] = "host/tests/visualize3d_pictures.py";

using Visualize3DOnDesktop = desktop::PicturesDesktopTest<kVisualize3DPictures>;

TEST_F(Visualize3DOnDesktop, SheetOpenedByKeyboardAndClosedWithOk) {
    const std::string main = desktop::startWorkbench(app, dir, {"stack.tif"});
    ASSERT_FALSE(main.empty());

    // Waited for by its name: the menus' popups are new windows too.
    const std::string sheet = desktop::keysFor({"alt+i", "k", "v"}, "^Visualize 3D Image$");
    ASSERT_FALSE(sheet.empty()) << app->errors();
    const auto shot = desktop::screenshot("visualize3d");
    const desktop::Geometry area = desktop::windowGeometry(sheet);
    EXPECT_GT(desktop::darkPixels(shot, area), 0) << "the page's texts and tool bars are drawn";
    desktop::keys({"Return"});
    EXPECT_TRUE(desktop::waitFor([] { return desktop::visibleWindows("^Visualize 3D Image$").empty(); }))
        << app->errors();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
