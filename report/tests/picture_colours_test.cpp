// Colour counts of pictures and their 8-bit copies in the engine's 256
// display colours, against numpy: the nearest colour with the zoom flag,
// Floyd-Steinberg error diffusion as the engine spreads it without; and
// the image file toolbox bound by name.
#include "picture_blocks.h"
#include "picture_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks how the picture functions count colours, reduce 24-bit pictures to 8 bits and pass
// pictures through the file toolbox. The header checks need no picture block; the other tests
// build one with makePicture and free what they get back. For the reduction the C++ side writes
// source and results as BMP files and collects one Python script, whose own model of the reduction
// has to agree with every pixel and table entry.
TEST(PictureColours, CountsAndTableSizes)
{
    // Up to 8 bits the depth alone decides, so 4 bits with biClrUsed 3 still count 16 colours.
    // Above that biClrUsed is taken, cut to a WORD: 0x10005 gives 5.
    const struct {
        WORD bits;
        DWORD used;
        WORD count;
    } cases[] = {{1, 0, 2}, {4, 3, 16}, {8, 12, 256}, {16, 0, 0}, {24, 0, 0}, {24, 0x10005, 5}, {32, 7, 7}};
    for (const auto& c : cases) {
        BITMAPINFOHEADER header{40, 1, 1, 1, c.bits, BI_RGB, 0, 0, 0, c.used, 0};
        EXPECT_EQ(repDIBColorCount(&header), c.count) << c.bits << " " << c.used;
        EXPECT_EQ(repDIBColorTableSize(&header), 4u * c.count) << c.bits << " " << c.used;
    }
}

// numpy's reduction of the shown pixels (R, G, B) to the display colours.
const char* kDisplayColours = R"(
cube = [(51 * r, 51 * g, 51 * b) for r in range(6) for g in range(6) for b in range(6)]
greys = [(int(k * 255 / 41 + 0.5),) * 3 for k in range(1, 41)]
table = np.array(cube + greys, np.int64)
def nearest(c):
    return int(((table - c) ** 2).sum(axis=1).argmin())
def reduced(rgb, dither):
    h, w = rgb.shape[:2]
    work = rgb.astype(np.int64).copy()
    out = np.zeros((h, w), np.int64)
    for y in range(h):
        for x in range(w):
            c = np.clip(work[y, x], 0, 255)
            i = nearest(c)
            out[y, x] = i
            if not dither:
                continue
            e = c - table[i]
            for dx, dy, weight in ((1, 0, 7), (-1, 1, 3), (0, 1, 5), (1, 1, 1)):
                if 0 <= x + dx < w and y + dy < h:
                    work[y + dy, x + dx] += (np.abs(e) * weight // 16) * np.sign(e)
    return out
)";

TEST(PictureColours, EightBitCopiesAsNumpy)
{
    HGLOBAL picture = pictest::makePicture(13, 9, 24, 3);
    pictest::writeBmp(picture, "picture.bmp");
    // kReadPicture comes first because it imports numpy as np, which the colour table needs. The
    // last index turns the file's blue, green, red into red, green, blue.
    std::string script = std::string(pictest::kReadPicture) + kDisplayColours +
                         "rgb = picture('picture.bmp')[:, :, ::-1]\n";
    for (BOOL zoom : {TRUE, FALSE}) {
        BOOL isNew = 2;
        HGLOBAL converted = repDIBTo8Bit(picture, 13, 9, zoom, &isNew);
        ASSERT_NE(converted, nullptr);
        EXPECT_TRUE(isNew);
        const BITMAPINFOHEADER header = pictest::headerOf(converted);
        EXPECT_EQ(header.biBitCount, 8);
        EXPECT_EQ(header.biClrUsed, 256u);
        EXPECT_EQ(header.biWidth, 13);
        EXPECT_EQ(header.biHeight, 9);
        // A row of 13 one-byte pixels is padded to 16 bytes. The 1068 bytes beyond the 9 rows
        // cover the 40-byte header, the 1024-byte table and 4 more.
        EXPECT_EQ(GlobalSize(converted), size_t(16 * 9 + 1068));
        const std::string name = zoom ? "nearest.bmp" : "dithered.bmp";
        pictest::writeBmp(converted, name);
        script += "got = picture('" + name + "')\n";
        script += "print(int(np.array_equal(got, reduced(rgb, " + std::string(zoom ? "False" : "True") + "))), end=' ')\n";
        // The table follows the 14-byte file header and the 40-byte info header, with 256 entries
        // of 4 bytes.
        script += "data = open('" + name + "', 'rb').read()[54:54 + 1024]\n";
        script += "colours = np.frombuffer(data, np.uint8).reshape(256, 4)[:, 2::-1].astype(np.int64)\n";
        script += "print(int(np.array_equal(colours, table)))\n";
        GlobalFree(converted);
    }
    // Each pass adds one output line: first the pixels' verdict, then the table's.
    EXPECT_EQ(pictest::python(script), "1 1\n1 1\n");
    GlobalFree(picture);
}

TEST(PictureColours, OtherDepthsAreGivenBackThemselves)
{
    for (int bits : {8, 16, 32}) {
        HGLOBAL picture = pictest::makePicture(5, 5, bits);
        // Starting at 2, a flag that the call leaves alone fails the EXPECT_FALSE below.
        BOOL isNew = 2;
        EXPECT_EQ(repDIBTo8Bit(picture, 5, 5, TRUE, &isNew), picture);
        EXPECT_FALSE(isNew);
        // The result was this same handle, so it is freed only once.
        GlobalFree(picture);
    }
}

TEST(PictureToolbox, CompressesAndExpandsThroughTheBoundLibrary)
{
    HGLOBAL picture = pictest::makePicture(40, 30, 24);
    HGLOBAL compressed = repCompressFromDIB(picture, FALSE, 75);
    ASSERT_NE(compressed, nullptr) << "zylfile in the program's folder";
    const std::string data = pictest::bytesOf(compressed);
    EXPECT_FALSE(data.empty());
    HGLOBAL expanded = repDecompressToDIB(compressed);
    ASSERT_NE(expanded, nullptr);
    EXPECT_EQ(pictest::headerOf(expanded).biWidth, 40);
    EXPECT_EQ(pictest::headerOf(expanded).biHeight, 30);
    EXPECT_TRUE(repFreeFileToolbox());
    // Freeing must not be final; the call after this one leaves the toolbox freed again.
    EXPECT_TRUE(repBindFileToolbox()) << "bound again after being freed";
    EXPECT_TRUE(repFreeFileToolbox());
    GlobalFree(expanded);
    GlobalFree(compressed);
    GlobalFree(picture);
}

}  // namespace
