// The file transfer's TIFF files read by tifffile: every sample of each
// pixel type equals the test source's pattern.
#include "twain_fixture.h"

#include <kpx/buffers.h>
#include <zylbase/image_buffers.h>

#include <cstring>

namespace twaintest {
namespace {

using FileInterop = Twain;

// Prints the file's shape, dtype, photometric interpretation and the sum of
// |sample - expected| over the whole image.
constexpr const char* kCheck = R"(
import sys, numpy, tifffile
path, kind, scale = sys.argv[1], sys.argv[2], int(sys.argv[3])
with tifffile.TiffFile(path) as f:
    page = f.pages[0]
    a = page.asarray().astype(numpy.int64)
    y, x = numpy.mgrid[0:a.shape[0], 0:a.shape[1]]
    g = lambda c: (x + 2 * y + 64 * c) % 256
    if kind == 'rgb':
        want = numpy.stack([g(0), g(1), g(2)], axis=-1) * scale
    elif kind == 'bw':
        want = (g(0) >= 128).astype(numpy.int64)
    else:
        want = g(0) * scale
    print(a.shape, page.dtype, page.photometric.name, int(numpy.abs(a - want).sum()))
)";

TEST_F(FileInterop, TiffOfEachPixelTypeHoldsThePattern)
{
    // 29 pixels do not fill whole bytes at 1 bit: a row takes 4 bytes with 3 bits left over. The
    // scale of 257 spreads 8-bit values over 16 bits, 255 becoming 65535.
    sourceSettings("Width=29\nHeight=17\nSampleScale=257\n");
    const struct {
        const char* kind;
        int pixelType, bitDepth, scale;
        // The exact line the script prints. Its last number sums all deviations, so 0 means every
        // sample matches. At x=3, y=2 grey is 7, or 1799 in 16 bits.
        const char* description;
    } cases[] = {
        {"bw", TWPT_BW, 1, 1, "(17, 29) bool MINISBLACK 0"},
        {"grey", TWPT_GRAY, 8, 1, "(17, 29) uint8 MINISBLACK 0"},
        {"grey", TWPT_GRAY, 16, 257, "(17, 29) uint16 MINISBLACK 0"},
        {"rgb", TWPT_RGB, 24, 1, "(17, 29, 3) uint8 RGB 0"},
        {"rgb", TWPT_RGB, 48, 257, "(17, 29, 3) uint16 RGB 0"},
        {"grey", TWPT_PALETTE, 8, 1, "(17, 29) uint8 PALETTE 0"},
    };
    // Transfers start at the displayed buffer, so each image lands in buffer 2.
    opSetDisplay(2);
    for (const auto& c : cases) {
        AppTwain twain;
        activate(twain);
        std::strcpy(twain.m_szImageName, c.kind);
        // The path ends in a slash because the file name is joined straight to it; the first image
        // adds 1.TIF.
        std::snprintf(twain.m_szImagePath, sizeof twain.m_szImagePath, "%s/", orvtest::tempDir().c_str());
        twain.TWSetTransferMode(TWSX_FILE);
        // Opened by hand, because the capabilities must be set after opening and before Acquire
        // enables the source.
        ASSERT_TRUE(twain.TWOpenDSM());
        ASSERT_TRUE(twain.TWOpenDS());
        int type = c.pixelType, depth = c.bitDepth;
        ASSERT_EQ(twain.TWSetCapability(ICAP_PIXELTYPE, &type), 0);
        ASSERT_EQ(twain.TWSetCapability(ICAP_BITDEPTH, &depth), 0);
        ASSERT_TRUE(twain.Acquire(window_, FALSE, TWAIN_MODE_CLOSE_ALL, FALSE));
        pump();
        const std::string path = (orvtest::tempDir() / (std::string(c.kind) + "1.TIF")).string();
        orvtest::ToolResult result =
            orvtest::runTool(orvtest::kPython, {"-c", kCheck, path, c.kind, std::to_string(c.scale)});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.out, std::string(c.description) + "\n") << c.kind << c.bitDepth;
        // Several cases share a name, such as grey1.TIF; removing the file keeps a later case from
        // reading an earlier result.
        std::filesystem::remove(path);
        imgFree(2);
    }
}

}  // namespace
}  // namespace twaintest
