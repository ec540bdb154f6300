// The threshold sheets through the whole workbench: a host script loads an
// image, a test module's command opens the sheet, the script adds a phase,
// types its bounds, renders the sheet and presses OK or Cancel. The sets
// and the profile record are read back with crudini and Python.
#include <cstdlib>
#include <string>

#include "module_script_fixture.h"

namespace {

namespace fs = std::filesystem;

// A 64 × 48 grey image (30 on the left half, 200 on the right) and an RGB
// one (red left, blue right).
const char* kWriteImages = R"(
import sys
from PIL import Image
grey = Image.new('L', (64, 48))
rgb = Image.new('RGB', (64, 48))
for y in range(48):
    for x in range(64):
        grey.putpixel((x, y), 30 if x < 32 else 200)
        rgb.putpixel((x, y), (255, 0, 0) if x < 32 else (0, 0, 255))
grey.save(sys.argv[1] + '/grey.tif')
rgb.save(sys.argv[1] + '/rgb.tif')
)";

// The "Mult-Threshold" record: hex bytes and a checksum byte; prints the
// display mode (byte 11) and whether the checksum holds.
const char* kDecodeRecord = R"(
import sys, configparser
ini = configparser.ConfigParser(interpolation=None)
ini.read(sys.argv[1])
text = ini['Dialog-Settings']['Mult-Threshold']
data = bytes.fromhex(text)
record, checksum = data[:-1], data[-1]
print(len(record), record[11], 'ok' if sum(record) % 256 == checksum else 'bad')
)";

class ThresholdScript : public scripttest::ModuleScript {
protected:
    void SetUp() override { prepare(kWriteImages, "libThresholdScriptModule.so"); }
};

TEST_F(ThresholdScript, GreySheetAddsAPhaseAndSavesOnOk)
{
    const auto r = run("load grey.tif 3\n"
                       "command 40200 3\n"
                       "press 1304\n"
                       "type 1301 150\n"
                       "type 1302 220\n"
                       "press 1412\n"
                       "render sheet.png Thresholds\n"
                       "press 1\n"
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("module: thrDefine ended with 1, 2 phases [0..50] [150..220]"), std::string::npos) << r.out;

    const fs::path set = home() / "Process" / "default.TH1";
    ASSERT_TRUE(fs::exists(set)) << r.out;
    EXPECT_EQ(tool("/usr/bin/crudini", {"--get", set.string(), "Threshold_C 1", "Phases"}), "2\n");
    EXPECT_EQ(tool("/usr/bin/crudini", {"--get", set.string(), "Threshold_C 1", "Low2_1"}), "150\n");
    EXPECT_EQ(tool("/usr/bin/crudini", {"--get", set.string(), "Threshold_C 1", "High2_1"}), "220\n");
    orvtest::writeFile(dir / "decode.py", kDecodeRecord);
    EXPECT_EQ(tool(orvtest::kPython, {(dir / "decode.py").string(), (home() / "orvantix.ini").string()}), "14 2 ok\n");

    // The sheet's picture: the histogram's black bars and both phase bars.
    EXPECT_GT(count("sheet.png", 0, 0, 0), 50);
}

TEST_F(ThresholdScript, CancelTouchesNeitherFileNorProfile)
{
    const auto r = run("load grey.tif 3\n"
                       "command 40200 3\n"
                       "press 1304\n"
                       "type 1301 150\n"
                       "press 2\n"
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("module: thrDefine ended with 2, 1 phases [0..50]"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(home() / "Process" / "default.TH1"));
    const auto ini = orvtest::runTool("/usr/bin/crudini",
                                      {"--get", (home() / "orvantix.ini").string(), "Dialog-Settings", "Mult-Threshold"});
    EXPECT_NE(ini.exitCode, 0) << "no record after Cancel: " << ini.out;
}

TEST_F(ThresholdScript, ColourSheetWritesTheDefaultAndLeavesThePixels)
{
    const auto r = run("load rgb.tif 4\n"
                       "command 40201 4\n"
                       "type 1621 255\n"
                       "type 1620 200\n"
                       "type 1623 40\n"
                       "type 1625 40\n"
                       "press 1412\n"
                       "render colour.png \"Colour Thresholds\"\n"
                       "press 1\n"
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("module: cthrDefine ended with 1, 1 phases [200..255 0..40 0..40]"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("module: pixels unchanged"), std::string::npos) << r.out;
    const fs::path set = home() / "Process" / "default.TH3";
    ASSERT_TRUE(fs::exists(set));
    EXPECT_EQ(tool("/usr/bin/crudini", {"--get", set.string(), "Threshold_C 3", "Low1_1"}), "200\n");
}

}  // namespace

namespace {

TEST_F(ThresholdScript, ColourPickedFromARectangleDrawnOnTheView)
{
    // The rectangle is drawn over the blue half while the pick button's run
    // waits for it, then the run is stopped with the middle button.
    const auto r = run("load rgb.tif 4\n"
                       "command 40201 4\n"
                       "viewmouse drag 40 10 44 14\n"
                       "viewmouse click 44 14 right\n"
                       "viewmouse click 2 2 middle\n"
                       "press 1630\n"
                       "render view.png\n"
                       "render picked.png \"Colour Thresholds\"\n"
                       "press 1\n"
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("module: cthrDefine ended with 1, 1 phases [0..0 0..0 255..255]"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("module: pixels unchanged"), std::string::npos) << r.out;

    // The view shows the threshold display: the blue half in the phase's
    // colour, the red half as it is.
    orvtest::writeFile(dir / "count.py", scripttest::kCountColour);
    const std::string png = (dir / "view.png").string();
    EXPECT_EQ(tool(orvtest::kPython, {(dir / "count.py").string(), png, "0", "0", "255"}), "0\n");
    EXPECT_GE(std::atoi(tool(orvtest::kPython, {(dir / "count.py").string(), png, "255", "0", "0"}).c_str()), 32 * 48);
}

}  // namespace
