// Image > Save Sequence on the desktop, by keyboard: three pictures opened
// from the command line, all selected (Alt+I, A), the save dialog opened
// (Alt+I, Q) with its sequence panel, a name typed and Enter pressed. The
// dialog closes and the animated GIF holds the three pictures as frames,
// read back by Pillow.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include <filesystem>

#include "desktop_session.h"

namespace {

constexpr char kSaveSequencePictures[] = "host/tests/save_sequence_pictures.py";

using SaveSequenceOnDesktop = desktop::PicturesDesktopTest<kSaveSequencePictures>;

TEST_F(SaveSequenceOnDesktop, SelectedPicturesWrittenAsGifByKeyboard) {
    const std::string main = desktop::startWorkbench(app, dir, {"one.png", "two.png", "three.png"});
    ASSERT_FALSE(main.empty());

    desktop::keys({"alt+i", "a"});
    const std::string dialog = desktop::openWithKeys({"alt+i", "q"});
    ASSERT_FALSE(dialog.empty()) << app->errors();
    ASSERT_EQ(desktop::windowName(dialog), "Save Sequence");
    // Typing starts in the name.
    desktop::typeText("desk.gif");
    desktop::screenshot("save_sequence");
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::waitFor([] { return desktop::visibleWindows("^Save Sequence$").empty(); })) << app->errors();

    const std::filesystem::path gif = dir / "desk.gif";
    std::string frames;
    EXPECT_TRUE(desktop::waitFor([&] {
        frames = pictures({"gif", gif.string(), "100"}).out;
        return frames == "3 0\n";
    })) << frames
        << " (frames, largest difference)";
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
