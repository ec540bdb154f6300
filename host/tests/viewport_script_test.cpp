// The viewport window through the whole workbench: a generated image
// loaded into buffer 1, shown at zoom 1 and 2, rendered, and its pixels
// read back with Pillow at known image points and outside the image.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "orvtest/orvtest.h"
#include "script_test.h"

namespace {

namespace fs = std::filesystem;

// Writes a 64 × 48 RGB image whose pixel (x, y) is (4x, 5y, 100).
const char* kWriteImage = R"(
import sys
from PIL import Image
im = Image.new('RGB', (64, 48))
for y in range(48):
    for x in range(64):
        im.putpixel((x, y), (4 * x, 5 * y, 100))
im.save(sys.argv[1])
)";

// Finds the image's top-left pixel (0, 0, 100) with (4, 0, 100) right of it
// and prints the colours at image points scaled by the zoom, and at a point
// past the image's right edge.
const char* kReadImage = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert('RGB')
zoom = int(sys.argv[2])
w, h = im.size
origin = None
for y in range(h):
    for x in range(w - zoom):
        if im.getpixel((x, y)) == (0, 0, 100) and im.getpixel((x + zoom, y)) == (4, 0, 100):
            origin = (x, y)
            break
    if origin:
        break
if origin is None:
    print('no image')
    sys.exit(0)
for px, py in ((10, 7), (63, 47), (31, 20)):
    print('%d %d %d' % im.getpixel((origin[0] + px * zoom, origin[1] + py * zoom)))
print('%d %d %d' % im.getpixel((origin[0] + 64 * zoom + 3, origin[1] + 5)))
)";

class ViewportScript : public hosttest::ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        orvtest::writeFile(dir / "write.py", kWriteImage);
        orvtest::writeFile(dir / "read.py", kReadImage);
        const auto written = orvtest::runTool(orvtest::kPython, {(dir / "write.py").string(), (dir / "test.tif").string()});
        ASSERT_EQ(written.exitCode, 0) << written.err;
    }

    std::string pixels(const std::string& png, int zoom) {
        const auto read = orvtest::runTool(orvtest::kPython,
                                           {(dir / "read.py").string(), (dir / png).string(), std::to_string(zoom)});
        EXPECT_EQ(read.exitCode, 0) << read.err;
        return read.out;
    }
};

TEST_F(ViewportScript, ImageShownAtZoomOneAndTwo) {
    const auto r = run(
        "load test.tif 1\n"
        "grid 1 1\n"
        "focus 1\n"
        "zoom 100\n"
        "render zoom1.png\n"
        "zoom 200\n"
        "render zoom2.png\n"
        "grid 2 2\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("grid 2 2: 4 viewports"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("zoom 200: zoom 2"), std::string::npos) << r.out;
    // Image points (10, 7), (63, 47), (31, 20), then the white background
    // past the right edge.
    const std::string expected = "40 35 100\n252 235 100\n124 100 100\n255 255 255\n";
    EXPECT_EQ(pixels("zoom1.png", 1), expected);
    EXPECT_EQ(pixels("zoom2.png", 2), expected);
}

TEST_F(ViewportScript, CommandsZoomToggleTheGridAndTheBar) {
    const auto r = run(
        "load test.tif 1\n"
        "zoom 100\n"
        "command 4856\n"  // zoom in: 2
        "render in.png\n"
        "command 4857\n"  // zoom out: 1
        "render out.png\n"
        "command 4857\n"  // 0.5
        "command 4859\n"  // the fit zoom of a small image: 1
        "render fit.png\n"
        "grid 2 2\n"
        "command 4833\n"  // toggle: the focused viewport alone
        "bars\n"
        "command 4821\n"  // the window's bar off
        "bars\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const std::string expected = "40 35 100\n252 235 100\n124 100 100\n255 255 255\n";
    EXPECT_EQ(pixels("in.png", 2), expected);
    EXPECT_EQ(pixels("out.png", 1), expected);
    EXPECT_EQ(pixels("fit.png", 1), expected);
    // The window's bar is its own: shown, then hidden; the main frame has
    // no copy of it.
    const size_t first = r.out.find("\n  4821 key \"4821\" visible undocked");
    ASSERT_NE(first, std::string::npos) << r.out;
    const size_t second = r.out.find("\n  4821 key \"4821\" hidden undocked", first);
    ASSERT_NE(second, std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\n  4821 ", first + 1), second) << r.out;
    EXPECT_EQ(r.out.find("\n  4821 ", second + 1), std::string::npos) << r.out;
}

// Full screen: the image at zoom 1 in the middle of a black screen, the
// view's zoom of 2 back afterwards.
TEST_F(ViewportScript, FullScreenShowsTheImageCentredOnBlack) {
    const auto r = run(
        "load test.tif 1\n"
        "grid 1 1\n"
        "focus 1\n"
        "zoom 200\n"
        "fullscreen full.png\n"
        "render after.png\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    int width = 0, height = 0, left = 0, top = 0;
    const size_t line = r.out.find("fullscreen full.png: ");
    ASSERT_NE(line, std::string::npos) << r.out;
    ASSERT_EQ(std::sscanf(r.out.c_str() + line, "fullscreen full.png: %dx%d, image at %d,%d", &width, &height, &left,
                          &top),
              4)
        << r.out;
    EXPECT_EQ(left, (width - 64) / 2);
    EXPECT_EQ(top, (height - 48) / 2);
    EXPECT_NE(r.out.find(" 64x48, zoom 1; zoom and scroll restored"), std::string::npos) << r.out;
    // Image points (10, 7), (63, 47), (31, 20), then black past the right edge.
    EXPECT_EQ(pixels("full.png", 1), "40 35 100\n252 235 100\n124 100 100\n0 0 0\n");
    const auto corners = orvtest::runTool(
        orvtest::kPython, {"-c",
                           "import sys\nfrom PIL import Image\n"
                           "im = Image.open(sys.argv[1]).convert('RGB')\n"
                           "w, h = im.size\n"
                           "print(im.size, im.getpixel((0, 0)), im.getpixel((w - 1, h - 1)))\n",
                           (dir / "full.png").string()});
    EXPECT_EQ(corners.out, "(" + std::to_string(width) + ", " + std::to_string(height) + ") (0, 0, 0) (0, 0, 0)\n");
    // The viewport shows the image at zoom 2 again.
    EXPECT_EQ(pixels("after.png", 2), "40 35 100\n252 235 100\n124 100 100\n255 255 255\n");
}

// An image-manager item dragged with the right button onto the viewport:
// the drop menu asks what to do, and "Show Image Here" shows the item there
// in place of buffer 1.
TEST_F(ViewportScript, RightButtonDropAsksThroughTheDropMenu) {
    const auto r = run(
        "load test.tif 2\n"
        "grid 1 1\n"
        "focus 1\n"
        "menu \"Show Image Here\"\n"
        "drag 110 310 520 300 right\n"
        "focus 1\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // From a row of the manager's list (its list or its gallery) to the viewport.
    const size_t drag = r.out.find("drag 110 310 520 300 right: dragged with the right button from ");
    ASSERT_NE(drag, std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" #1765 to ZylImageView \"Viewport 1\"", drag), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("focus 1: viewport 1 shows buffer 1\n"), std::string::npos) << r.out;
    const size_t shown = r.out.find("focus 1: viewport 1 shows buffer ", drag);
    ASSERT_NE(shown, std::string::npos) << r.out;
    EXPECT_NE(std::atoi(r.out.c_str() + shown + std::strlen("focus 1: viewport 1 shows buffer ")), 1) << r.out;
}

TEST_F(ViewportScript, BadVerbArgumentsStopTheScript) {
    for (const char* line : {"grid 6 1\n", "focus 0\n", "zoom 1x\n", "zoom 150%%\n"}) {
        const auto r = run(line);
        EXPECT_NE(r.exitCode, 0) << line << r.out;
    }
}

}  // namespace
