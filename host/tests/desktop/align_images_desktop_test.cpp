// Image > Alignment > Align Images on the desktop, with mouse and keyboard:
// two grey pictures opened from the command line (the second the first
// moved by (4, 3)), dragged from the image manager's list onto its Src and
// Src 2 slots; the dialog opened from the menu by keyboard, "Align..."
// pressed with Alt+A; three pairs marked on the image: a rectangle dragged
// round a spot of Src 2 and confirmed with the right button, the same spot
// clicked in Src; the middle button ends. Once the dialog is back and a
// second has passed, Enter takes OK and the image window shows the aligned
// Src, equal to Src 2 within two levels away from the border.
#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "desktop_session.h"

namespace align_images_desktop {

constexpr char kAlignImagesPictures[] = "host/tests/align_images_pictures.py";

// Where things are in the main window (a fresh profile on a 1280 x 1024
// screen at 96 dots per inch): the rows of the image manager's list, the
// operand slots above it and the badge of Src 2.
constexpr int kRowX = 100;
int rowY(int buffer) { return 142 + 36 * (buffer - 1); }
const desktop::Geometry kRowTwoText{78, 162, 110, 34};
constexpr int kSlotY = 87, kSourceX = 33, kSource2X = 147;
const desktop::Geometry kSource2Badge{135, 77, 25, 21};

class AlignImagesOnDesktop : public desktop::PicturesDesktopTest<kAlignImagesPictures> {
protected:
    int darkPixels(const std::string& name, const desktop::Geometry& inFrame) const {
        const desktop::Geometry area{frame.x + inFrame.x, frame.y + inFrame.y, inFrame.width, inFrame.height};
        return desktop::darkPixels(desktop::screenshot(name), area);
    }

    // The left button pressed at one point of the main window, moved past
    // the drag threshold and let go at the other, each step let through.
    void dragInFrame(int x1, int y1, int x2, int y2) const {
        drag(frame.x + x1, frame.y + y1, frame.x + x2, frame.y + y2);
    }
    static void drag(int x1, int y1, int x2, int y2) {
        std::ostringstream steps;
        steps << "mousemove --sync " << x1 << ' ' << y1 << " sleep 0.2 mousedown 1 sleep 0.2 mousemove --sync "
              << x1 + 6 << ' ' << y1 + 6 << " sleep 0.2 mousemove --sync " << x2 << ' ' << y2
              << " sleep 0.2 mouseup 1 sleep 0.3";
        xdotoolSteps(steps.str());
    }
    static void xdotoolSteps(const std::string& steps) {
        std::istringstream words(steps);
        std::vector<std::string> args;
        for (std::string word; words >> word;) args.push_back(word);
        desktop::xdotool(args);
    }

    // Where the image window shows one of the pictures ("LEFT TOP 1").
    bool findPicture() {
        std::vector<std::string> args{"image"};
        for (const std::string& a : desktop::screenshotArea("picture", desktop::windowGeometry(main)))
            args.push_back(a);
        std::istringstream found(pictures(args).out);
        int scale = 0;
        return found >> left >> top >> scale && scale == 1;
    }

    // A pair: the rectangle of half-size 14 round (x, y) of Src 2, then the
    // spot in Src, where it is (4, 3) up and left.
    void markPair(int x, int y) const {
        drag(left + x - 14, top + y - 14, left + x + 14, top + y + 14);
        clickAt(x, y, "3");
        clickAt(x - 4, y - 3, "1");
    }
    void clickAt(int x, int y, const char* button) const {
        std::ostringstream steps;
        steps << "mousemove --sync " << left + x << ' ' << top + y << " sleep 0.3 click " << button << " sleep 0.6";
        xdotoolSteps(steps.str());
    }

    std::string main;
    desktop::Geometry frame;
    int left = 0, top = 0;
};

TEST_F(AlignImagesOnDesktop, ThreePairsMarkedByMouseAlignSrcToSrc2) {
    main = desktop::startWorkbench(app, dir, {"first.png", "second.png"});
    ASSERT_FALSE(main.empty());
    frame = desktop::windowGeometry(main);
    ASSERT_TRUE(desktop::waitFor([&] { return darkPixels("listed", kRowTwoText) > 20; })) << app->errors();
    const int badge = darkPixels("operands", kSource2Badge);
    dragInFrame(kRowX, rowY(1), kSourceX, kSlotY);
    dragInFrame(kRowX, rowY(2), kSource2X, kSlotY);
    ASSERT_TRUE(desktop::waitFor([&] { return darkPixels("assigned", kSource2Badge) != badge; }))
        << "Src 2 still shows buffer 1";
    ASSERT_TRUE(desktop::waitFor([&] { return findPicture(); })) << "no picture shown\n" << app->errors();

    // Image, then its last item, the Alignment submenu (its mnemonic G
    // opens Geometry, which comes first), then Align Images.
    desktop::focus(main);
    desktop::keys({"alt+i", "Up", "Right", "a"});
    const std::string dialog = desktop::waitForWindow("^Align Images$");
    ASSERT_FALSE(dialog.empty()) << app->errors();
    desktop::focus(dialog);
    desktop::keys({"alt+a"});
    ASSERT_TRUE(desktop::waitFor([] { return desktop::visibleWindows("^Align Images$").empty(); }))
        << "the dialog stays in front of the image\n"
        << app->errors();
    desktop::xdotool({"sleep", "0.5"});
    for (const auto& [x, y] : {std::pair{36, 36}, std::pair{92, 40}, std::pair{40, 90}}) markPair(x, y);
    desktop::screenshot("marked");
    clickAt(1, 1, "2");

    // The dialog comes back as a window of its own once the pairs are taken.
    const std::string back = desktop::waitForWindow("^Align Images$", 60000);
    ASSERT_FALSE(back.empty()) << app->errors();
    desktop::screenshot("aligned");
    desktop::focus(back);
    // The sampling list takes the focus, so Enter goes to OK. The dialog
    // ignores OK for a moment after it came back (a click meant for the
    // image must not close it), so Enter is pressed again while it stays.
    desktop::keys({"alt+s"});
    EXPECT_TRUE(desktop::waitFor(
        [] { return desktop::visibleWindows("^Align Images$").empty(); }, 30000,
        [&] {
            desktop::focus(back);
            desktop::keys({"Return"});
            desktop::xdotool({"sleep", "2"});
        }))
        << app->errors();
    int difference = -1;
    EXPECT_TRUE(desktop::waitFor([&] {
        const auto shown =
            pictures({"shown", desktop::screenshot("result").string(), std::to_string(left), std::to_string(top)});
        difference = shown.exitCode == 0 ? std::stoi(shown.out) : -1;
        return difference >= 0 && difference <= 2;
    })) << "largest difference from Src 2: "
        << difference << "\n"
        << app->errors();
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace align_images_desktop
