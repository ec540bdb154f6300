// Images on the clipboard shared with other programs: a DIB the window
// system put there is read by xclip as image/png with the same pixels, and
// a PNG that xclip offers arrives as a DIB. The window system's side is a
// small program of ours on the X server that knows every pixel it offers
// (the workbench's own copy of a diagram is in workbench_desktop_test).
#include <gtest/gtest.h>

#include <sstream>

#include <orvtest/orvtest.h>

#include "clipboard_pattern.h"
#include "desktop_session.h"

namespace {

namespace fs = std::filesystem;

class ClipboardImages : public ::testing::Test {
protected:
    void SetUp() override {
        xserver = std::make_unique<desktop::XServer>();
        ASSERT_TRUE(xserver->ready());
    }
    std::unique_ptr<desktop::Child> peer(const std::string& mode) {
        return std::make_unique<desktop::Child>((orvtest::binDir() / "desktop_peer").string(),
                                                std::vector<std::string>{mode}, desktop::programEnvironment());
    }
    std::unique_ptr<desktop::XServer> xserver;
};

TEST_F(ClipboardImages, DibPutThereIsReadAsPngElsewhere) {
    auto offering = peer("offer");
    ASSERT_TRUE(desktop::waitFor([&] { return offering->output() == "offered\n" || !offering->running(); }))
        << offering->errors();
    ASSERT_TRUE(offering->running()) << offering->errors();
    auto targets = orvtest::runTool("xclip", {"-o", "-selection", "clipboard", "-t", "TARGETS"});
    EXPECT_NE(targets.out.find("image/png"), std::string::npos) << targets.out;
    EXPECT_NE(targets.out.find("image/bmp"), std::string::npos) << targets.out;
    auto read = orvtest::runTool("xclip", {"-o", "-selection", "clipboard", "-t", "image/png"});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    const fs::path png = orvtest::tempDir() / "from_clipboard.png";
    orvtest::writeFile(png, read.out);
    auto size = orvtest::runTool(orvtest::kPython, {"-c",
                                                    "import sys\nfrom PIL import Image\n"
                                                    "im = Image.open(sys.argv[1])\n"
                                                    "print(im.format, '%dx%d' % im.size)\n",
                                                    png.string()});
    EXPECT_EQ(size.out, "PNG 40x30\n") << size.err;
    std::vector<std::pair<int, int>> points;
    for (int y = 0; y < 30; y += 7)
        for (int x = 0; x < 40; x += 9) points.emplace_back(x, y);
    std::vector<unsigned> seen = desktop::pixels(png, points);
    ASSERT_EQ(seen.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(seen[i], clipboardPatternColour(points[i].first, points[i].second))
            << "at " << points[i].first << "," << points[i].second;
    offering->stop();
}

TEST_F(ClipboardImages, PngOfferedElsewhereArrivesAsDib) {
    const fs::path png = orvtest::tempDir() / "offered.png";
    auto made = orvtest::runTool(orvtest::kPython, {"-c",
                                                    "import sys\nfrom PIL import Image\n"
                                                    "im = Image.new('RGB', (20, 10))\n"
                                                    "for y in range(10):\n"
                                                    "    for x in range(20):\n"
                                                    "        c = ((x * 6) << 16) | ((y * 8) << 8) | (255 if (x + y) % 2 else 40)\n"
                                                    "        im.putpixel((x, y), (c >> 16, (c >> 8) & 255, c & 255))\n"
                                                    "im.save(sys.argv[1])\n",
                                                    png.string()});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    // The offering xclip is started again should it end before the
    // clipboard is seen as its (it once did on a busy machine).
    std::unique_ptr<desktop::Child> xclip;
    ASSERT_TRUE(desktop::waitFor([&] {
        if (!xclip || !xclip->running())
            xclip = std::make_unique<desktop::Child>(
                "xclip", std::vector<std::string>{"-i", "-selection", "clipboard", "-t", "image/png", "-quiet", png.string()});
        return orvtest::runTool("xclip", {"-o", "-selection", "clipboard", "-t", "TARGETS"}).out.find("image/png") !=
               std::string::npos;
    })) << xclip->errors();
    auto taking = peer("take");
    ASSERT_EQ(taking->wait(30000), 0) << taking->output() << taking->errors();
    std::istringstream lines(taking->output());
    int width = 0, height = 0;
    lines >> width >> height;
    ASSERT_EQ(width, 20);
    ASSERT_EQ(height, 10);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::string hex;
            lines >> hex;
            EXPECT_EQ(std::stoul(hex, nullptr, 16), clipboardPatternColour(x, y)) << "at " << x << "," << y;
        }
    xclip->stop();
}

}  // namespace
