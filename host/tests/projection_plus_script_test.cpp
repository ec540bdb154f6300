// The "Projection Plus" page of Image > Stack > Visualize 3D through the
// whole workbench: a stack that tifffile wrote turned into an animated GIF
// (range 90, increment 15: seven frames) read back by Pillow.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "orvtest/orvtest.h"
#include "script_test.h"

namespace {

constexpr char kStackPictures[] = "host/tests/visualize3d_pictures.py";

using ProjectionPlusScript = hosttest::PicturesScriptTest<kStackPictures>;

}  // namespace

TEST_F(ProjectionPlusScript, RotationMovieWrittenAsAnimatedGif) {
    const auto r =
        run("open stack.tif\n"
            "choose \"Image > Stack > Visualize 3D...\"\n"
            "pick 12320 \"Projection Plus\"\n"
            "type 8355 90\n"
            "type 8357 15\n"
            "render page.png \"Visualize 3D Image\"\n"
            "press 1422\n"
            "pick 1136 \"Animated GIF-file (*.gif)\"\n"
            "type 1152 \"" +
            (dir / "turn").string() +
            "\"\n"
            "press 1\n"
            "press 2\n"
            "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const auto read =
        orvtest::runTool(orvtest::kPython, {(orvtest::sourceDir() / "pixutil/tests/projection_plus_files.py").string(),
                                            "gif", (dir / "turn.gif").string()});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    // 13 x 9 pixels with the border of 20 %: a 16 x 11 canvas.
    EXPECT_EQ(read.out, "7 16 11 0\n");
    EXPECT_TRUE(std::filesystem::exists(dir / "page.png"));
}
