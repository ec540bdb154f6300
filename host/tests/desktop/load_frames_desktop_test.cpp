// Image > Load Multi Frame Image on the desktop, by keyboard: the open
// dialog (Alt+I and the item's mnemonic U) takes the name of a multi-page
// TIFF that Pillow wrote, the "Load Frames" dialog starts with the list
// selection, Ctrl+A chooses every frame and Enter loads them. The image
// window then shows the stack's first frame, and the profile holds the
// dialog's settings and the file chosen.
#include <gtest/gtest.h>

#include <orvtest/orvtest.h>

#include <map>
#include <string>

#include "desktop_session.h"

namespace {

// The grey of the first frame; the others are brighter.
constexpr int kFirstGrey = 37;

class LoadFramesOnDesktop : public desktop::DesktopTest {
protected:
    void SetUp() override {
        desktop::DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        const auto written = orvtest::runTool(
            orvtest::kPython, {"-c",
                               "import sys\nfrom PIL import Image\n"
                               "frames = [Image.new('L', (64, 48), g) for g in (int(sys.argv[2]), 200, 120)]\n"
                               "frames[0].save(sys.argv[1], save_all=True, append_images=frames[1:])\n",
                               (dir / "frames.tif").string(), std::to_string(kFirstGrey)});
        ASSERT_EQ(written.exitCode, 0) << written.err;
    }

    // How many pixels within the main window are as dark as the first frame or darker.
    static int darkInMain(const std::string& main, const std::string& name) {
        return desktop::darkPixels(desktop::screenshot(name), desktop::windowGeometry(main), kFirstGrey + 1);
    }

    static std::string stored(const std::string& section, const std::string& key) {
        const std::string profile = (orvtest::homeDir() / "orvantix.ini").string();
        return orvtest::runTool("crudini", {"--get", profile, section, key}).out;
    }
};

TEST_F(LoadFramesOnDesktop, EveryFrameChosenInTheListAndLoaded) {
    const std::string main = desktop::startWorkbench(app, dir, {}, {{"ORVANTIX_FILE_DIALOG", "own"}});
    ASSERT_FALSE(main.empty()) << app->errors();
    // The window painted: far from all of it dark.
    int darkBefore = 0;
    const desktop::Geometry frame = desktop::windowGeometry(main);
    ASSERT_TRUE(desktop::waitFor([&] {
        darkBefore = darkInMain(main, "before");
        return darkBefore < frame.width * frame.height / 2;
    }));

    const std::string open = desktop::openWithKeys({"alt+i", "u"});
    ASSERT_FALSE(open.empty()) << app->errors();
    ASSERT_EQ(desktop::windowName(open), "Load Multi Frame Image");
    desktop::keys({"alt+n", "ctrl+a"});
    desktop::typeText((dir / "frames.tif").string());
    desktop::keys({"Return"});

    const std::string frames = desktop::waitForWindow("^Load Frames$");
    ASSERT_FALSE(frames.empty()) << app->errors();
    desktop::focus(frames);
    desktop::keys({"ctrl+a"});  // the frame list has the focus
    desktop::screenshot("chosen");
    desktop::keys({"Return"});
    ASSERT_TRUE(desktop::waitFor([] { return desktop::visibleWindows("^Load Frames$").empty(); })) << app->errors();

    // The 64 x 48 frame, at least at full size (most of it, wherever the
    // new window covers something dark).
    EXPECT_TRUE(desktop::waitFor([&] { return darkInMain(main, "loaded") >= darkBefore + 64 * 48 * 3 / 4; }))
        << app->errors();
    EXPECT_EQ(stored("MultiFileHandler", "LoadSettings"), "1,2\n") << "preview on, mode List";
    EXPECT_EQ(stored("MultiLoadHandler", "LastFilePath"), (dir / "frames.tif").string() + "\n");
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
