// Image > Stack > Resize 3D through the whole workbench on a multi-page
// TIFF that tifffile wrote, opened as a stack: all axes resized alike by
// the frame count typed in the "Resize" dialog, with interpolation, the
// result saved and compared with scipy.ndimage.zoom by tifffile; the
// settings kept for the next time; Cancel; greyed without a stack.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "orvtest/orvtest.h"
#include "script_test.h"

namespace {

constexpr char kResize3DPictures[] = "host/tests/resize_3d_pictures.py";

class Resize3DScript : public hosttest::PicturesScriptTest<kResize3DPictures> {};

}  // namespace

TEST_F(Resize3DScript, StackResizedAlikeOnAllAxesAgreesWithScipy) {
    const auto r =
        run("open stack.tif\n"
            "choose \"Image > Stack > Resize 3D...\"\n"
            "pick 1709 \"Zoom axes homogeneously\"\n"
            "type 1708 8\n"
            "press 1390\n"
            "render resize.png Resize\n"
            "press 1\n"
            "save \"" +
            (dir / "resized.tif").string() +
            "\"\n"
            "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const auto checked = pictures({"check", (dir / "resized.tif").string(), "40", "32", "8"});
    EXPECT_EQ(checked.out, "8 0\n") << "twice the size on each axis, within rounding of scipy" << checked.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "resize.png"));
    const std::string profile = (orvtest::homeDir() / "orvantix.ini").string();
    const auto stored = orvtest::runTool("crudini", {"--get", profile, "System", "ZoomAffin3D"});
    EXPECT_EQ(stored.out.substr(0, 12), "1,40,32,8,2.") << stored.out << stored.err;
}

TEST_F(Resize3DScript, CancelMakesNothingAndNoStackGreysTheCommand) {
    const auto cancelled =
        run("open stack.tif\n"
            "choose \"Image > Stack > Resize 3D...\"\n"
            "type 1708 8\n"
            "press 2\n"
            "items\n"
            "quit\n");
    ASSERT_EQ(cancelled.exitCode, 0) << cancelled.out << cancelled.err;
    EXPECT_NE(cancelled.out.find("  1 \"stack.tif\""), std::string::npos) << cancelled.out;
    EXPECT_EQ(cancelled.out.find("  2 \""), std::string::npos) << "no second image: " << cancelled.out;
    const auto greyed = run("choose \"Image > Stack > Resize 3D...\"\n");
    EXPECT_NE(greyed.exitCode, 0);
    EXPECT_NE(greyed.err.find("greyed"), std::string::npos) << greyed.out << greyed.err;
}
