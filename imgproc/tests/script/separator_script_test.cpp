// The separator's dialog through the whole workbench: a host script loads
// an image of three touching discs, a test module's command opens the
// dialog with the offer to edit the lines, the script renders the main
// window while the preview shows the lines in red, hands the lines to the
// editor and ends it with OK, which writes them into the destination. The
// pictures are read with Pillow.
//
// The image goes into buffer 1, the one the viewport window shows.
#include <cstdlib>
#include <string>

#include "module_script_fixture.h"

namespace {

// A 96 × 96 grey image of three bright discs with rounded profiles that
// touch pairwise.
const char* kWriteDiscs = R"(
import sys, math
from PIL import Image
image = Image.new('L', (96, 96))
centres = [(30, 30), (66, 30), (48, 62)]
for y in range(96):
    for x in range(96):
        v = 40.0
        for cx, cy in centres:
            d = math.hypot(x - cx, y - cy) / 22.0
            if d < 1:
                v = max(v, 40 + 200 * math.sqrt(1 - d * d))
        image.putpixel((x, y), int(math.floor(v + 0.5)))
image.save(sys.argv[1] + '/discs.tif')
)";

class SeparatorScript : public scripttest::ModuleScript {
protected:
    void SetUp() override { prepare(kWriteDiscs, "libSeparatorScriptModule.so"); }
};

TEST_F(SeparatorScript, PreviewShowsRedLinesAndTheEditorWritesThemOnOk)
{
    const auto r = run("load discs.tif 1\n"
                       "render before.png\n"
                       "command 40220 1 4\n"
                       "render preview.png\n"
                       "render dialog.png Separator\n"
                       "press 1122\n"
                       "render editor.png\n"
                       "press 1\n"
                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("module: separator dialog ended with 11"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("module: pixels unchanged"), std::string::npos) << r.out;
    // The editor wrote every line the preview showed (the result hook
    // counted them).
    const size_t at = r.out.find("module: destination holds ");
    ASSERT_NE(at, std::string::npos) << r.out;
    const int written = std::atoi(r.out.c_str() + at + 26);
    EXPECT_GT(written, 100) << r.out;
    EXPECT_NE(r.out.find("module: preview: " + std::to_string(written) + " line pixels"), std::string::npos) << r.out;

    EXPECT_EQ(count("before.png", 255, 0, 0), 0);
    EXPECT_GT(count("preview.png", 255, 0, 0), 100) << "the lines in red" << r.out;
    EXPECT_GT(count("editor.png", 255, 64, 0), 100) << "the editor's lines in orange";
}

}  // namespace
