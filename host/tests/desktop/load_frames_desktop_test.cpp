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

using desktop::Geometry;

// The grey of the first frame, which the others do not show.
constexpr int kFirstGrey = 37;

class LoadFramesOnDesktop : public desktop::DesktopTest {
protected:
    void SetUp() override {
        desktop::DesktopTest::SetUp();
        if (HasFatalFailure()) return;
        const auto written = orvtest::runTool(
            orvtest::kPython, {"-c",
                               "import sys\nfrom PIL import Image\n"
                               "frames = [Image.new('L', (64, 48), g) for g in (37, 200, 120)]\n"
                               "frames[0].save(sys.argv[1], save_all=True, append_images=frames[1:])\n",
                               (dir / "frames.tif").string()});
        ASSERT_EQ(written.exitCode, 0) << written.err;
    }

    // How many pixels of the first frame's grey a screenshot shows within the main window.
    static int firstFramePixels(const std::string& main) {
        const Geometry g = desktop::windowGeometry(main);
        const auto counted = orvtest::runTool(
            orvtest::kPython,
            {"-c",
             "import sys\nfrom PIL import Image\n"
             "x, y, w, h, v = map(int, sys.argv[2:7])\n"
             "im = Image.open(sys.argv[1]).convert('RGB').crop((x, y, x + w, y + h))\n"
             "print(sum(1 for p in im.getdata() if p == (v, v, v)))\n",
             desktop::screenshot("loaded").string(), std::to_string(g.x), std::to_string(g.y), std::to_string(g.width),
             std::to_string(g.height), std::to_string(kFirstGrey)});
        return std::atoi(counted.out.c_str());
    }

    static std::string stored(const std::string& section, const std::string& key) {
        const std::string profile = (orvtest::homeDir() / "orvantix.ini").string();
        return orvtest::runTool("crudini", {"--get", profile, section, key}).out;
    }
};

TEST_F(LoadFramesOnDesktop, EveryFrameChosenInTheListAndLoaded) {
    std::map<std::string, std::string> env = desktop::programEnvironment();
    env["ORVANTIX_FILE_DIALOG"] = "own";
    app = std::make_unique<desktop::Child>((orvtest::binDir() / "orvantix").string(), std::vector<std::string>{}, env,
                                           dir);
    const std::string main = desktop::waitForWindow("^Orvantix$");
    ASSERT_FALSE(main.empty()) << app->errors();
    desktop::focus(main);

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

    EXPECT_TRUE(desktop::waitFor([&] { return firstFramePixels(main) > 500; })) << app->errors();
    EXPECT_EQ(stored("MultiFileHandler", "LoadSettings"), "1,2\n") << "preview on, mode List";
    EXPECT_EQ(stored("MultiLoadHandler", "LastFilePath"), (dir / "frames.tif").string() + "\n");
    EXPECT_EQ(desktop::quitWorkbench(*app, main), 0) << app->errors();
}

}  // namespace
