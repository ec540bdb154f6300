// The filter dialogs through the whole workbench: a host script loads an
// image, a test module's command opens a dialog, the script types into its
// fields and steps them with the keys, renders the main window while the
// dialog runs (the view shows the live preview) and ends the dialog with
// OK, Execute or Cancel. The module compares the image afterwards with the
// filter computed from the original; the pictures are read with Pillow.
#include <cstdlib>
#include <string>

#include "module_script_fixture.h"

namespace {

namespace fs = std::filesystem;

// A 64 × 48 grey image: 30 on the left half, 200 on the right, with 2 × 2
// spots of 233 that a 3 × 3 median removes; and an RGB image of two colours.
const char* kWriteImages = R"(
import sys
from PIL import Image
grey = Image.new('L', (64, 48))
rgb = Image.new('RGB', (64, 48))
for y in range(48):
    for x in range(64):
        spot = x % 16 in (6, 7) and y % 12 in (4, 5)
        grey.putpixel((x, y), 233 if spot else (30 if x < 32 else 200))
        rgb.putpixel((x, y), (200, 100, 50) if x < 32 else (50, 100, 200))
grey.save(sys.argv[1] + '/spots.tif')
rgb.save(sys.argv[1] + '/rgb.tif')
)";

class FilterScript : public scripttest::ModuleScript {
protected:
    void SetUp() override { prepare(kWriteImages, "libFilterScriptModule.so"); }

    std::string setting(const std::string& file, const std::string& section, const std::string& key)
    {
        return tool("/usr/bin/crudini", {"--get", (home() / "Process" / file).string(), section, key});
    }
};

TEST_F(FilterScript, RankPreviewFollowsTheFieldsAndOkKeepsTheFilteredImage)
{
    const auto r = run("load spots.tif 1\n"
                       "zoom 400\n"
                       "render before.png\n"
                       "command 40210 1\n"
                       "render median.png\n"
                       "type 801 3\n"
                       "key PageUp\n"
                       "key PageDown\n"
                       "type 802 90\n"
                       "key PageUp\n"
                       "render maximum.png\n"
                       "render dialog.png \"Rank Filter\"\n"
                       "press 1\n"
                       "render after.png\n"
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("module: Rank Filter dialog ended with 1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("module: pixels equal the computed filter"), std::string::npos) << r.out;
    EXPECT_EQ(setting("default.RNK", "Rank-Filter", "Order"), "100\n");
    EXPECT_EQ(std::atof(setting("default.RNK", "Rank-Filter", "Size").c_str()), 3.0);
    // The view at 400 %: sixteen spots of 2 × 2 pixels before (the rest of
    // the window shows a few pixels of that grey too), none in the median,
    // 3 × 3 times as large under the maximum, which OK keeps.
    const int spots = 16 * 2 * 2 * 4 * 4;
    const int before = count("before.png", 233, 233, 233);
    EXPECT_GE(before, spots);
    const int elsewhere = before - spots;
    EXPECT_LE(count("median.png", 233, 233, 233), elsewhere + 16);
    EXPECT_GE(count("maximum.png", 233, 233, 233), 4 * spots);
    EXPECT_GE(count("after.png", 233, 233, 233), 4 * spots);
}

TEST_F(FilterScript, DceCancelLeavesTheImageAndWritesNoSet)
{
    const auto r = run("load spots.tif 1\n"
                       "zoom 400\n"
                       "render before.png\n"
                       "command 40212 1\n"
                       "press 1208\n"
                       "type 1201 50\n"
                       "key Down\n"
                       "render preview.png\n"
                       "press 2\n"
                       "render after.png\n"
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("module: DCE Filter dialog ended with 2"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("module: pixels unchanged"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(home() / "Process" / "default.DCE"));
    const int dark = count("before.png", 30, 30, 30);
    EXPECT_GT(dark, 0);
    EXPECT_LT(count("preview.png", 30, 30, 30), dark / 4) << "the preview enhances the levels";
    EXPECT_EQ(count("after.png", 30, 30, 30), dark);
}

TEST_F(FilterScript, SigmaExecuteEndsWithSevenAndTheFilteredImage)
{
    const auto r = run("load spots.tif 1\n"
                       "zoom 400\n"
                       "command 40211 1\n"
                       "type 820 250\n"
                       "key Up\n"
                       "press 7\n"
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("module: Sigma Filter dialog ended with 7"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("module: pixels equal the computed filter"), std::string::npos) << r.out;
    EXPECT_EQ(std::atof(setting("default.SIG", "Sigma-Filter", "Sigma").c_str()), 251.0);
}

TEST_F(FilterScript, GreyGammaPreviewsThroughTheDisplayTable)
{
    const auto r = run("load spots.tif 1\n"
                       "zoom 400\n"
                       "command 40213 1\n"
                       "type 1001 2\n"
                       "key PageUp\n"
                       "key PageDown\n"
                       "render preview.png\n"
                       "press 1\n"
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("module: gamma dialog ended with 7"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("module: pixels equal the computed filter"), std::string::npos) << r.out;
    EXPECT_EQ(std::atof(setting("default.Ga1", "Gamma-Correction 1", "Gamma1").c_str()), 2.0);
    // Gamma 2 shows 30 as 87 and 200 as 226.
    EXPECT_GT(count("preview.png", 87, 87, 87), 0);
    EXPECT_GT(count("preview.png", 226, 226, 226), 0);
}

TEST_F(FilterScript, ColourGammaPreviewOnTheImageUndoneByCancel)
{
    const auto r = run("load rgb.tif 1\n"
                       "zoom 400\n"
                       "render before.png\n"
                       "command 40214 1\n"
                       "type 1001 2\n"
                       "render preview.png\n"
                       "press 2\n"
                       "render after.png\n"
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("module: colour gamma dialog ended with 2"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("module: pixels unchanged"), std::string::npos) << r.out;
    const int left = count("before.png", 200, 100, 50);
    EXPECT_GT(left, 0);
    EXPECT_EQ(count("preview.png", 200, 100, 50), 0);
    EXPECT_EQ(count("preview.png", 226, 100, 50), left) << "gamma 2 on red: 200 shows as 226";
    EXPECT_EQ(count("after.png", 200, 100, 50), left);
}

}  // namespace
