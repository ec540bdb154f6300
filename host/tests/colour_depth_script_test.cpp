// Image > Change Color Depth through the whole workbench: a colour image
// written by Pillow reduced to an optimised palette of 16 colours with
// Floyd-Steinberg dithering in the dialog, its preview and the result
// looked at in the rendered pictures (colours counted with Pillow).
#include <gtest/gtest.h>

#include <regex>

#include "orvtest/orvtest.h"

namespace {

namespace fs = std::filesystem;

// The number of distinct colours in the middle half of a rectangle of a
// picture.
constexpr const char* kCountColours = R"(
import sys
from PIL import Image
picture = Image.open(sys.argv[1]).convert('RGB')
x, y, w, h = (int(v) for v in sys.argv[2:6])
middle = picture.crop((x + w // 4, y + h // 4, x + 3 * w // 4, y + 3 * h // 4))
print(len(middle.getcolors(1 << 24)))
)";

class ColourDepthScript : public ::testing::Test {
protected:
    void SetUp() override {
        dir = orvtest::tempDir() / "depth";
        fs::create_directories(dir);
        const auto written = orvtest::runTool(
            orvtest::kPython, {"-c",
                               "import sys\nfrom PIL import Image\n"
                               "image = Image.new('RGB', (160, 120))\n"
                               "image.putdata([(x * 255 // 159, y * 255 // 119, (x + y) * 255 // 278)"
                               " for y in range(120) for x in range(160)])\n"
                               "image.save(sys.argv[1])\n",
                               (dir / "cells.png").string()});
        ASSERT_EQ(written.exitCode, 0) << written.err;
    }
    orvtest::ToolResult run(const std::string& script) {
        orvtest::writeFile(dir / "run.orvs", script);
        return orvtest::runTool((orvtest::binDir() / "orvantix").string(),
                                {"--offscreen", "--script", (dir / "run.orvs").string()});
    }
    // The rectangle of the first document line of `render PNG` that
    // `pattern` matches (the text before " at X,Y size WxH"), in the output
    // after `after`.
    static std::vector<int> rectangle(const std::string& out, const std::string& after, const std::string& pattern) {
        const size_t from = out.find(after);
        if (from == std::string::npos) return {};
        std::smatch found;
        const std::string rest = out.substr(from);
        if (!std::regex_search(rest, found, std::regex(pattern + R"([^\n]* at (\d+),(\d+) size (\d+)x(\d+))")))
            return {};
        return {std::stoi(found[1]), std::stoi(found[2]), std::stoi(found[3]), std::stoi(found[4])};
    }
    int colours(const std::string& png, const std::vector<int>& r) {
        if (r.size() != 4) return -1;
        const auto counted = orvtest::runTool(
            orvtest::kPython, {"-c", kCountColours, (dir / png).string(), std::to_string(r[0]), std::to_string(r[1]),
                               std::to_string(r[2]), std::to_string(r[3])});
        return counted.exitCode == 0 ? std::stoi(counted.out) : -1;
    }
    fs::path dir;
};

}  // namespace

TEST_F(ColourDepthScript, OptimisedPaletteOfSixteenColoursWithFloydSteinberg) {
    const auto r = run(
        "open cells.png\n"
        "render before.png\n"
        "command 32840\n"  // Image > Change Color Depth
        "render opened.png \"Change Color Depth\"\n"
        "pick 1085 \"Optimized Palette\"\n"
        "type 1089 16\n"
        "pick 1086 Floyd-Steinberg\n"
        "render dialog.png \"Change Color Depth\"\n"
        "render preview.png\n"
        "press 1\n"
        "items\n"
        "render after.png\n"
        "answer no\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("items: visible tab 1/0, 16 items, current 1\n  1 \"cells.png\" \"160 x 120 x "),
              std::string::npos)
        << r.out;

    const std::string viewport = R"(viewport window, part \d+\))";
    const int before = colours("before.png", rectangle(r.out, "render before.png", viewport));
    EXPECT_GT(before, 100) << "the image shows its gradient first\n" << r.out;
    const int after = colours("after.png", rectangle(r.out, "render after.png", viewport));
    EXPECT_GE(after, 4) << r.out;
    EXPECT_LE(after, 16) << r.out;

    // The preview window shows the dithered palette image while the dialog
    // is open (the image window is minimised meanwhile).
    const int preview = colours("preview.png", rectangle(r.out, "render preview.png", R"(\"cells.png\" \(type 10)"));
    EXPECT_GE(preview, 4) << r.out;
    EXPECT_LE(preview, 16) << r.out;
}

TEST_F(ColourDepthScript, CancelLeavesTheImageAsItWas) {
    const auto r = run(
        "open cells.png\n"
        "command 32840\n"
        "pick 1085 \"Gray Scale\"\n"
        "press 2\n"
        "items\n"
        "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("  1 \"cells.png\" \"160 x 120 x 24\"\n"), std::string::npos) << r.out;
}

TEST_F(ColourDepthScript, GreyedWithoutAnImage) {
    const auto r = run("choose \"Image > Change Color Depth...\"\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("greyed"), std::string::npos) << r.out << r.err;
}
