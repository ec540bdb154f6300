// Image > New Image through the whole workbench: a 16-bit palette image of
// a typed name and size, rendered dialog, the new image in the image
// manager and displayed, its pixels as tifffile reads them; greyed palette
// commands without a palette image.
#include <gtest/gtest.h>

#include "orvtest/orvtest.h"
#include "script_test.h"

namespace {

class NewImageScript : public hosttest::ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        const auto written = orvtest::runTool(orvtest::kPython, {"-c",
                                                                 "import sys\nfrom PIL import Image\n"
                                                                 "Image.new('RGB', (64, 48), (10, 120, 200)).save(sys.argv[1])\n",
                                                                 (dir / "cells.png").string()});
        ASSERT_EQ(written.exitCode, 0) << written.err;
    }
};

}  // namespace

TEST_F(NewImageScript, SixteenBitPaletteImageOfTypedNameAndSize) {
    const auto r = run(
        "open cells.png\n"
        "choose \"Image > New Image...\"\n"
        "pick 1005 \"16-Bit Palette Image\"\n"
        "type 1114 Plate\n"
        "type 1107 40\n"
        "type 1108 24\n"
        "render dialog.png \"New Image\"\n"
        "press 1\n"
        "items\n"
        "render after.png\n"
        "save plate.tif\n"
        "answer no\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("  2 \"Plate\" \"40 x 24 x 16\"\n"), std::string::npos) << r.out;
    // Every bit set, as the new image is cleared.
    const auto read = orvtest::runTool(orvtest::kPython,
                                       {"-c",
                                        "import sys, tifffile, numpy\n"
                                        "a = tifffile.imread(sys.argv[1])\n"
                                        "print(a.shape, a.dtype, int(a.min()), int(a.max()))\n",
                                        (dir / "plate.tif").string()});
    ASSERT_EQ(read.exitCode, 0) << read.err << r.out;
    EXPECT_EQ(read.out, "(24, 40) uint16 65535 65535\n");
}

TEST_F(NewImageScript, PaletteCommandsNeedAPaletteOrGreyImage) {
    const auto r = run("open cells.png\ncommand 32864\nquit\n");
    EXPECT_NE(r.exitCode, 0) << "an RGB image has no palette to edit";
    EXPECT_NE(r.err.find("command 32864"), std::string::npos) << r.out << r.err;
}
