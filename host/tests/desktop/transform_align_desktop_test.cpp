// Image > Geometry > Transform Image > Align... on the desktop, like a
// person: smoothed noise (scipy) and a copy moved 6 pixels right and 4 down
// (numpy) opened, the copy dragged onto the Src 2 slot; in the dialog "Details >>" shows the
// alignment area and "Align..." starts the alignment: a pattern rectangle
// dragged on the image and confirmed with the right button, then the
// search region on Source 2; after the verification pause OK transforms
// the image, which, saved as PNG, equals the moved copy.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include <sstream>
#include <string>

#include "desktop_session.h"

namespace {

namespace fs = std::filesystem;

std::string at(int v) { return std::to_string(v); }

constexpr char kAlignPictures[] = "pixutil/tests/two_image_align_pictures.py";
constexpr int kRowX = 100, kFirstRowY = 142;  // the image manager's first row
constexpr int kSource2X = 147, kSlotY = 87;   // its Src 2 slot

class TransformAlignOnDesktop : public desktop::PicturesDesktopTest<kAlignPictures> {
protected:
    // The screen point of pixel 0, 0 of picture `name` where the main
    // window shows it at full size.
    bool find(const std::string& main, const std::string& name, int& x, int& y) const {
        std::vector<std::string> args{"find", dir.string(), name};
        for (const std::string& a : desktop::screenshotArea(name, desktop::windowGeometry(main))) args.push_back(a);
        std::istringstream found(pictures(args).out);
        return static_cast<bool>(found >> x >> y);
    }

    // A rectangle dragged over the picture whose pixel 0, 0 shows at
    // (x, y), then confirmed with the right button.
    static void dragRectangle(int x, int y, int left, int top, int right, int bottom) {
        desktop::xdotool({"mousemove", at(x + left), at(y + top), "sleep", "0.3", "mousedown", "1", "sleep", "0.3",
                          "mousemove", at(x + right), at(y + bottom), "sleep", "0.3", "mouseup", "1", "sleep", "0.3",
                          "click", "3", "sleep", "0.3"});
    }
};

TEST_F(TransformAlignOnDesktop, AlignFindsTheShiftOfSourceTwo) {
    const std::string main =
        desktop::startWorkbench(app, dir, {"shifted.png", "texture.png"}, {{"ORVANTIX_FILE_DIALOG", "own"}});
    ASSERT_FALSE(main.empty()) << (app ? app->errors() : "");
    int x = 0, y = 0;
    ASSERT_TRUE(desktop::waitFor([&] { return find(main, "texture", x, y); })) << app->errors();
    // Buffer 1 (the moved copy) dragged from the image manager's list onto
    // the Src 2 slot (where a fresh profile on a 1280 x 1024 screen puts them).
    const desktop::Geometry frame = desktop::windowGeometry(main);
    const int x1 = frame.x + kRowX, y1 = frame.y + kFirstRowY;
    // Each step let through before the next, as a hand moves.
    desktop::xdotool({"mousemove", "--sync", at(x1), at(y1), "sleep", "0.2", "mousedown", "1", "sleep", "0.2",
                      "mousemove", "--sync", at(x1 + 10), at(y1 + 12), "sleep", "0.2", "mousemove", "--sync",
                      at(frame.x + kSource2X), at(frame.y + kSlotY), "sleep", "0.2", "mouseup", "1", "sleep", "0.3"});

    const std::string dialog = desktop::openWithKeys({"alt+i", "g", "t"});
    ASSERT_FALSE(dialog.empty()) << app->errors();
    ASSERT_EQ(desktop::windowName(dialog), "Transform Image");
    desktop::keys({"alt+d"});  // "&Details >>"
    desktop::keys({"alt+a"});  // "&Align..."
    ASSERT_TRUE(desktop::waitFor([&] { return find(main, "texture", x, y); })) << app->errors();
    dragRectangle(x, y, 40, 30, 71, 61);
    ASSERT_TRUE(desktop::waitFor([&] { return find(main, "shifted", x, y); })) << app->errors();
    dragRectangle(x, y, 20, 10, 107, 85);
    // The found place shows for five seconds; then the dialog takes keys again.
    ASSERT_TRUE(desktop::waitFor([&] { return desktop::focusedWindow() == dialog; })) << app->errors();
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::waitFor([] { return desktop::visibleWindows("^Transform Image$").empty(); })) << app->errors();

    ASSERT_TRUE(desktop::saveAsPng(main, "aligned")) << app->errors();
    ASSERT_TRUE(desktop::waitFor([&] { return fs::exists(dir / "aligned.png"); })) << app->errors();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
    const auto differing = pictures({"compare", dir.string(), (dir / "aligned.png").string()});
    EXPECT_EQ(differing.out, "0\n") << differing.err;
}

}  // namespace
