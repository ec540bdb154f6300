// The record bar in the whole workbench, driven by the host script: an
// archive made with two records, Database > Views > Record Bar (3484) and
// Keep Record Bar Open (3473) run as the menu runs them, the floating bar
// rendered and read back with Pillow.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "kpx/buffers.h"
#include "orvtest/orvtest.h"
#include "zylbase/image_files.h"

namespace {

namespace fs = std::filesystem;

class RecordBarScript : public ::testing::Test {
protected:
    void SetUp() override {
        dir = orvtest::tempDir() / "work";
        fs::create_directories(dir);
        // New archives take their image directory as it is given.
        orvtest::writeFile(orvtest::homeDir() / "orvantix.ini", "[Database]\nVolumeSize=0\n");
        const WORD b = imgAlloc(120, 80, 1);
        ASSERT_NE(b, 0xFFFF);
        ASSERT_TRUE(imgSave(b, (dir / "cell.tif").string().c_str(), 0));
        imgFree(b);
    }
    orvtest::ToolResult run(const std::string& script) {
        orvtest::writeFile(dir / "run.orvs", script);
        return orvtest::runTool((orvtest::binDir() / "orvantix").string(),
                                {"--offscreen", "--script", (dir / "run.orvs").string()});
    }
    // Pixels of the panel's yellow and of dark text in a picture.
    static std::pair<int, int> yellowAndDark(const fs::path& png) {
        const std::string count =
            "import sys\n"
            "from PIL import Image\n"
            "im = Image.open(sys.argv[1]).convert('RGB')\n"
            "px = list(im.getdata())\n"
            "print(sum(1 for p in px if p == (255, 255, 191)), sum(1 for p in px if sum(p) < 150))\n";
        const auto r = orvtest::runTool(orvtest::kPython, {"-c", count, png.string()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::istringstream in(r.out);
        std::pair<int, int> found{-1, -1};
        in >> found.first >> found.second;
        return found;
    }
    fs::path dir;
};

TEST_F(RecordBarScript, TheMenuCommandsShowTheCurrentRecord) {
    const std::string db = (dir / "db").string();
    const auto shown =
        run("load cell.tif 1\n"
            "command 3462 \"Bar\" \"" +
            db + "\" \"" + db +
            "\" \"\" -1\n"
            "command 3456 1 \"first record\"\n"
            "press 1\n"
            "press 1\n"
            "command 3456 1 \"second record\"\n"
            "command 3473\n"
            "command 3484\n"
            "render bar.png \"Record\"\n"
            "command 3484\n"
            "render main.png\n"
            "quit\n");
    ASSERT_EQ(shown.exitCode, 0) << shown.out << shown.err;
    const auto [yellow, dark] = yellowAndDark(dir / "bar.png");
    EXPECT_GT(yellow, 5000) << "the yellow panel";
    EXPECT_GT(dark, 100) << "names and values written on it";
    EXPECT_EQ(yellowAndDark(dir / "main.png").first, 0) << "3484 again hides the bar";
}

}  // namespace
