// Image > Stack > Blend, Blend Series, Stereo Image and Shake Stereo on the
// desktop. Blending and the stereo image: two grey pictures opened from the
// command line, dragged from the image manager's list onto its Src and
// Src 2 slots, the command chosen by keyboard and weights typed into its
// dialog; the results, shown in the image window (the manager's view icon
// for the later buffers of a series), copied with Edit > Copy, read from
// the clipboard by xclip and compared with NumPy.
// The shake: a red-green picture, the shake started (Alt+I, K, E): the view
// shows the picture's colour planes as grey by turns, until Escape brings
// the colours back.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "desktop_session.h"

namespace {

constexpr char kBlendStereoPictures[] = "host/tests/blend_stereo_pictures.py";

using BlendStereoOnDesktop = desktop::PicturesDesktopTest<kBlendStereoPictures>;

// Where things are in the main window (a fresh profile on a 1280 x 1024
// screen at 96 dots per inch): the rows of the image manager's list and
// their texts, the view icon under the list, and the operand slots above
// it with the badge of Src 2.
constexpr int kRowX = 100;
int rowY(int buffer) { return 142 + 36 * (buffer - 1); }
desktop::Geometry rowText(int buffer) { return {78, rowY(buffer) - 16, 110, 34}; }
constexpr int kViewX = 89, kIconsY = 575;
constexpr int kSlotY = 87, kSourceX = 33, kSource2X = 147;
const desktop::Geometry kSource2Badge{135, 77, 25, 21};

// The clipboard's PNG, "" when it offers none.
std::string clipboardPng() {
    const auto read = orvtest::runTool("xclip", {"-o", "-selection", "clipboard", "-t", "image/png"});
    return read.exitCode == 0 ? read.out : "";
}

class BlendOnDesktop : public BlendStereoOnDesktop {
protected:
    // The workbench with left.png in buffer 1 and right.png in buffer 2,
    // dragged onto the Src and Src 2 slots. Dest stays unset: the results
    // go to the first free buffer, 3.
    void startWithOperands() {
        main = desktop::startWorkbench(app, dir, {"left.png", "right.png"});
        ASSERT_FALSE(main.empty());
        frame = desktop::windowGeometry(main);
        ASSERT_TRUE(desktop::waitFor([&] { return darkPixels("listed", rowText(2)) > 20; })) << app->errors();
        const int badge = darkPixels("operands", kSource2Badge);
        drag(kRowX, rowY(1), kSourceX, kSlotY);
        drag(kRowX, rowY(2), kSource2X, kSlotY);
        ASSERT_TRUE(desktop::waitFor([&] { return darkPixels("assigned", kSource2Badge) != badge; }))
            << "Src 2 still shows buffer 1";
    }

    // The dialog the keys open from the main window's menu, focused; "" when
    // it did not open.
    std::string openDialog(const std::vector<std::string>& keys, const std::string& namePattern) {
        desktop::focus(main);
        desktop::openWithKeys(keys);
        // The menus are windows too: the dialog is waited for by its name.
        const std::string dialog = desktop::waitForWindow(namePattern);
        if (!dialog.empty()) desktop::focus(dialog);
        return dialog;
    }

    static bool closed(const std::string& namePattern) {
        return desktop::waitFor([&] { return desktop::visibleWindows(namePattern).empty(); });
    }

    // Shows buffer `buffer` in the image window with the manager's view icon.
    void view(int buffer) const {
        desktop::clickAt(frame.x + kRowX, frame.y + rowY(buffer));
        desktop::clickAt(frame.x + kViewX, frame.y + kIconsY);
    }

    // The image the image window shows, copied with Edit > Copy (again
    // until the clipboard holds another image than before: the view may
    // still be changing) and written to `name` in the work folder.
    std::filesystem::path copiedImage(const std::string& name) {
        const std::string before = clipboardPng();
        std::string copied;
        EXPECT_TRUE(desktop::waitFor([&] {
            desktop::focus(main);
            desktop::keys({"alt+e", "c"});
            return desktop::waitFor(
                [&] {
                    copied = clipboardPng();
                    return !copied.empty() && copied != before;
                },
                3000);
        })) << "nothing new copied for " << name;
        const std::filesystem::path png = dir / name;
        orvtest::writeFile(png, copied);
        return png;
    }

    // The largest difference of a picture from `weight` % of left.png and
    // the rest of right.png; -1 when the helper failed.
    static int blendDifference(const std::filesystem::path& png, int weight) {
        const auto difference = pictures({"blend", png.string(), std::to_string(weight)});
        EXPECT_EQ(difference.exitCode, 0) << weight << difference.err;
        return difference.exitCode == 0 ? std::stoi(difference.out) : -1;
    }

    int darkPixels(const std::string& name, const desktop::Geometry& inFrame) const {
        const desktop::Geometry area{frame.x + inFrame.x, frame.y + inFrame.y, inFrame.width, inFrame.height};
        return desktop::darkPixels(desktop::screenshot(name), area);
    }
    void drag(int x1, int y1, int x2, int y2) const {
        desktop::drag(frame.x + x1, frame.y + y1, frame.x + x2, frame.y + y2);
    }

    std::string main;
    desktop::Geometry frame;
};

TEST_F(BlendStereoOnDesktop, ShakeStereoShowsGreyPlanesUntilEscape) {
    const std::string main = desktop::startWorkbench(app, dir, {"stereo.png"});
    ASSERT_FALSE(main.empty());
    const desktop::Geometry frame = desktop::windowGeometry(main);
    const auto colourful = [&](const std::string& name) {
        std::vector<std::string> args{"colourful"};
        for (const std::string& a : desktop::screenshotArea(name, frame)) args.push_back(a);
        const auto counted = pictures(args);
        return counted.exitCode == 0 ? std::stoi(counted.out) : -1;
    };
    // The picture's 64 x 48 red-green pixels show.
    int before = 0;
    ASSERT_TRUE(desktop::waitFor([&] { return (before = colourful("before")) >= 64 * 48; })) << before;

    desktop::keys({"alt+i", "k", "e"});
    int shaking = before;
    EXPECT_TRUE(desktop::waitFor([&] { return (shaking = colourful("shaking")) < before - 64 * 40; }))
        << before << " colourful pixels before, " << shaking << " while shaking";

    // Escape ends the shaking. On a busy machine a key can reach the display
    // before the window takes the focus back; a person presses it again.
    int after = 0;
    bool ended = false;
    for (int press = 0; press < 3 && !ended; ++press) {
        desktop::focus(main);
        desktop::keys({"Escape"});
        ended = desktop::waitFor([&] { return (after = colourful("after")) >= before - 64; }, 10000);
    }
    EXPECT_TRUE(ended) << before << " before, " << after << " after Escape";
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

TEST_F(BlendOnDesktop, WeightTypedInTheDialogBlendsIntoDest) {
    startWithOperands();
    if (HasFatalFailure()) return;
    const std::string dialog = openDialog({"alt+i", "k", "b"}, "^Blend images$");
    ASSERT_FALSE(dialog.empty()) << app->errors();
    // The weight field has the focus with its text selected.
    desktop::typeThen(dialog, {"3", "0"}, "Return");
    ASSERT_TRUE(closed("^Blend images$")) << app->errors();

    EXPECT_TRUE(desktop::waitFor([&] { return darkPixels("blended", rowText(3)) > 20; })) << "buffer 3 lists no image";
    EXPECT_LE(blendDifference(copiedImage("blend30.png"), 30), 1) << "within one level of NumPy";
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

TEST_F(BlendOnDesktop, SeriesTypedInTheDialogFillsConsecutiveBuffers) {
    startWithOperands();
    if (HasFatalFailure()) return;
    const std::string dialog = openDialog({"alt+i", "k", "s"}, "^Blend Image Series$");
    ASSERT_FALSE(dialog.empty()) << app->errors();
    // Start, increment and end, each field's text selected as it is entered.
    desktop::typeThen(dialog, {"0"}, "Tab");
    desktop::typeThen(dialog, {"3", "0"}, "Tab");
    desktop::typeThen(dialog, {"1", "0", "0"}, "Return");
    ASSERT_TRUE(closed("^Blend Image Series$")) << app->errors();

    // 0, 30, 60 and 90 % in buffers 3 to 6; the first of them is shown.
    ASSERT_TRUE(desktop::waitFor([&] { return darkPixels("series", rowText(6)) > 20; })) << "buffer 6 is empty";
    EXPECT_EQ(darkPixels("series_end", rowText(7)), 0) << "a blend past the end weight";
    for (const int buffer : {3, 4, 5, 6}) {
        const int weight = 30 * (buffer - 3);
        if (buffer > 3) view(buffer);
        EXPECT_LE(blendDifference(copiedImage("series" + std::to_string(weight) + ".png"), weight), 1)
            << "buffer " << buffer << " at " << weight << " %";
    }
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

TEST_F(BlendOnDesktop, StereoImageOfSrcAndSrc2InRedAndGreen) {
    startWithOperands();
    if (HasFatalFailure()) return;
    desktop::focus(main);
    desktop::keys({"alt+i", "k", "t"});
    ASSERT_TRUE(desktop::waitFor([&] { return darkPixels("stereo", rowText(3)) > 20; })) << "buffer 3 is empty";
    const auto channels = pictures({"stereo", copiedImage("stereo_copied.png").string()});
    ASSERT_EQ(channels.exitCode, 0) << channels.err;
    EXPECT_EQ(channels.out, "0 0 0\n") << "red from Src, green from Src 2, no blue";
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
