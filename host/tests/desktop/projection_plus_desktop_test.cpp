// The "Projection Plus" page of Image > Stack > Visualize 3D on the
// desktop, by keyboard: a multi-page TIFF (tifffile) opened from the
// command line as a stack, the sheet opened (Alt+I, K, V), its second page
// chosen (Ctrl+Tab), the movie's save dialog opened (Alt+A), a GIF name
// typed and Enter pressed. The rotation movie of range 90 and increment 5
// holds 19 frames, read back by Pillow; Escape closes the sheet.
#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include <filesystem>
#include <string>

#include "desktop_session.h"

namespace {

constexpr char kProjectionPlusPictures[] = "host/tests/visualize3d_pictures.py";

using ProjectionPlusOnDesktop = desktop::PicturesDesktopTest<kProjectionPlusPictures>;

TEST_F(ProjectionPlusOnDesktop, RotationMovieMadeByKeyboard) {
    const std::string main = desktop::startWorkbench(app, dir, {"stack.tif"});
    ASSERT_FALSE(main.empty());

    // Waited for by its name: the menus' popups are new windows too.
    const std::string sheet = desktop::keysFor({"alt+i", "k", "v"}, "^Visualize 3D Image$");
    ASSERT_FALSE(sheet.empty()) << app->errors();
    // The next page once the sheet takes keys: Alt+A belongs to it.
    const int firstPage = desktop::settledDarkPixels(sheet, "first_page");
    desktop::keys({"ctrl+Tab"});
    ASSERT_TRUE(desktop::waitFor([&] { return desktop::settledDarkPixels(sheet, "next_page") != firstPage; }))
        << app->errors();
    const std::string dialog = desktop::openWithKeys({"alt+a"});
    ASSERT_FALSE(dialog.empty()) << app->errors();
    ASSERT_EQ(desktop::windowName(dialog), "Save As");
    desktop::typeText("turn.gif");
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::waitFor([] { return desktop::visibleWindows("^Save As$").empty(); })) << app->errors();

    const std::filesystem::path gif = dir / "turn.gif";
    const std::filesystem::path reader = orvtest::sourceDir() / "pixutil/tests/projection_plus_files.py";
    std::string frames;
    EXPECT_TRUE(desktop::waitFor([&] {
        frames = orvtest::runTool(orvtest::kPython, {reader.string(), "gif", gif.string()}).out;
        return frames == "19 16 11 0\n";
    // Rendering the 19 turned views takes long on a busy machine under the sanitizers.
    }, 120000)) << frames
        << " (frames, width, height, coloured)";
    desktop::screenshot("projection_plus");
    desktop::focus(sheet);
    desktop::keys({"Escape"});
    EXPECT_TRUE(desktop::waitFor([] { return desktop::visibleWindows("^Visualize 3D Image$").empty(); }))
        << app->errors();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
