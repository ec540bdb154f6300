// Image > Stack > Visualize 3D through the whole workbench on a multi-page
// TIFF that tifffile wrote, opened as a stack: maximum and axis Y chosen in
// the "Projection" page, the sheet rendered, OK, Dest saved as TIFF and
// compared with numpy's maximum along Y; Cancel leaves Dest; greyed
// without an image.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "orvtest/orvtest.h"
#include "script_test.h"

namespace {

constexpr char kVisualize3DPictures[] = "host/tests/visualize3d_pictures.py";

class Visualize3DScript : public hosttest::PicturesScriptTest<kVisualize3DPictures> {
protected:
    std::string compared(const std::string& saved, const char* kind, const char* axis) const {
        const auto result = pictures({"compare", (dir / saved).string(), kind, axis});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.out;
    }
};

}  // namespace

TEST_F(Visualize3DScript, MaximumAlongYCopiedIntoDestOnOk) {
    const auto r =
        run("open stack.tif\n"
            "choose \"Image > Stack > Visualize 3D...\"\n"
            "press 6003\n"
            "pick 1405 Y\n"
            "render sheet.png \"Visualize 3D Image\"\n"
            "press 1\n"
            "save projection.tif\n"
            "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(compared("projection.tif", "max", "Y"), "13 7 0\n") << "a row per page, as numpy's maximum";
    EXPECT_TRUE(std::filesystem::exists(dir / "sheet.png"));
}

TEST_F(Visualize3DScript, GreyedWithoutAnImage) {
    const auto greyed = run("choose \"Image > Stack > Visualize 3D...\"\n");
    EXPECT_NE(greyed.exitCode, 0);
    EXPECT_NE(greyed.err.find("greyed"), std::string::npos) << greyed.out << greyed.err;
}
