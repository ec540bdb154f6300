// Fitting rectangles and reducing pictures: the sizes as case tables, the
// byte copy of pictures that fit already, reduced pixels against numpy's
// bilinear sampling at pixel centres, and reduced image buffers shown
// through their display table.
#include "picture_blocks.h"
#include "picture_support.h"

#include <kpx/buffers.h>
#include <kpx/lut.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the chain from fitting a rectangle to reducing whole pictures and image buffers into 256
// x 192. Fitting and sizes are compared with case tables, since the proportions and the rounding
// decide them. Pixel values are checked in two ways: DIBs against a bilinear model in Python, and
// a 16-bit buffer against its own display map and colour table. The tests free each block and
// buffer they make, as the reducing calls hand back a new block and leave the source in place.
TEST(PictureFit, Cases)
{
    // Right and bottom edges are inclusive, so {10, 20, 109, 69} is 100 x 50. Scaled by 2.56 it
    // becomes 256 x 128, and centring adds (192 - 128) / 2 = 32 to the top: left 10, top 52, right
    // 10 + 255 = 265, bottom 52 + 127 = 179.
    const struct {
        const char* name;
        RECT source, target;
        const char* fitted;
    } cases[] = {
        {"wide into 256 x 192: 256 x 128, 32 down", {0, 0, 99, 49}, {0, 0, 255, 191}, "0 32 255 159"},
        {"tall into 256 x 192: 96 x 192, 80 right", {0, 0, 49, 99}, {0, 0, 255, 191}, "80 0 175 191"},
        {"enlarged: 100 x 100 into 256 x 192", {0, 0, 99, 99}, {0, 0, 255, 191}, "32 0 223 191"},
        {"same size", {0, 0, 255, 191}, {0, 0, 255, 191}, "0 0 255 191"},
        {"source corner kept", {10, 20, 109, 69}, {0, 0, 255, 191}, "10 52 265 179"},
        {"negative left: unchanged", {-1, 0, 99, 49}, {0, 0, 255, 191}, "-1 0 99 49"},
        {"target right below 1: unchanged", {0, 0, 99, 49}, {0, 0, 0, 191}, "0 0 99 49"},
        {"reversed source: unchanged", {50, 0, 10, 49}, {0, 0, 255, 191}, "50 0 10 49"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pictest::rectText(repFitRect(&c.source, &c.target)), c.fitted) << c.name;
    // A missing source or target gives an all-zero rectangle, unlike an unusable one, which gives
    // the source back.
    const RECT r{0, 0, 9, 9};
    EXPECT_EQ(pictest::rectText(repFitRect(nullptr, &r)), "0 0 0 0");
    EXPECT_EQ(pictest::rectText(repFitRect(&r, nullptr)), "0 0 0 0");
}

TEST(PictureReduce, Sizes)
{
    // The smaller of 256 / width and 192 / height scales both sides, also upwards, and the other
    // side is rounded to nearest: 300 x 200 gives 170.67, so 171, and 4000 x 10 gives 0.64, so 1.
    const struct {
        int width, height, bits;
        int reducedWidth, reducedHeight;
    } cases[] = {
        {512, 384, 24, 256, 192}, {100, 50, 24, 256, 128}, {50, 100, 8, 96, 192},  {100, 100, 24, 192, 192},
        {4000, 10, 24, 256, 1},   {257, 193, 32, 256, 192}, {300, 200, 16, 256, 171},
        {33, 17, 4, 256, 132},    {9, 9, 1, 192, 192},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", " + std::to_string(c.bits));
        HGLOBAL picture = pictest::makePicture(c.width, c.height, c.bits);
        HGLOBAL reduced = repReduceDIB(picture);
        ASSERT_NE(reduced, nullptr);
        const BITMAPINFOHEADER header = pictest::headerOf(reduced);
        EXPECT_EQ(header.biWidth, c.reducedWidth);
        EXPECT_EQ(header.biHeight, c.reducedHeight);
        GlobalFree(reduced);
        GlobalFree(picture);
    }
}

TEST(PictureReduce, PicturesThatFitAreCopiedByteForByte)
{
    // Exactly 256 x 192, and one whose fitted width comes to 0.
    for (const auto& [width, height] : {std::pair{256, 192}, std::pair{10, 4000}}) {
        // For 10 x 4000 the fitted width is 10 * 192 / 4000 = 0.48, which rounds to 0, so no
        // reduced picture could be made.
        HGLOBAL picture = pictest::makePicture(width, height, 24);
        HGLOBAL copy = repReduceDIB(picture);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, picture);
        // Comparing inside EXPECT_TRUE keeps a failure from printing both blocks in full.
        EXPECT_TRUE(pictest::bytesOf(copy) == pictest::bytesOf(picture));
        GlobalFree(copy);
        GlobalFree(picture);
    }
    EXPECT_EQ(repReduceDIB(nullptr), nullptr);
}

TEST(PictureReduce, BilinearAtPixelCentresAsNumpy)
{
    for (int bits : {24, 8}) {
        SCOPED_TRACE(bits);
        HGLOBAL picture = pictest::makePicture(301, 97, bits, 11);
        if (bits == 8) {
            // A grey ramp: blending colours stays exact.
            auto* table = reinterpret_cast<RGBQUAD*>(static_cast<BYTE*>(GlobalLock(picture)) + 40);
            // Index i becomes grey i, so the script can blend the stored indexes as if they were
            // colours. The table from makePicture is not in order of brightness and would not
            // allow that.
            for (int i = 0; i < 256; ++i)
                table[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
            GlobalUnlock(picture);
        }
        HGLOBAL reduced = repReduceDIB(picture);
        ASSERT_NE(reduced, nullptr);
        pictest::writeBmp(picture, "picture.bmp");
        pictest::writeBmp(reduced, "reduced.bmp");
        // Each target centre is mapped back into the source. Column 0 lands at 0.5 * 301 / 256 -
        // 0.5 = 0.088, so it mixes about 91% of source column 0 with 9% of column 1. The sum is
        // rounded once, after both directions are blended.
        const std::string script = std::string(pictest::kReadPicture) + R"(
a = picture('picture.bmp').astype(np.float64)
b = picture('reduced.bmp')
if a.ndim == 2:
    a = a[:, :, None]
    b = b[:, :, None]
H, W = b.shape[:2]
h, w = a.shape[:2]
xs = (np.arange(W) + 0.5) * (w / W) - 0.5
ys = (np.arange(H) + 0.5) * (h / H) - 0.5
x0, y0 = np.floor(xs).astype(int), np.floor(ys).astype(int)
fx, fy = (xs - x0)[None, :, None], (ys - y0)[:, None, None]
def at(yy, xx):
    return a[np.clip(yy, 0, h - 1)][:, np.clip(xx, 0, w - 1)]
top = at(y0, x0) * (1 - fx) + at(y0, x0 + 1) * fx
bottom = at(y0 + 1, x0) * (1 - fx) + at(y0 + 1, x0 + 1) * fx
want = np.clip(np.floor(top * (1 - fy) + bottom * fy + 0.5), 0, 255)
print(W, H, int(np.abs(want - b).max()))
)";
        // The height is 97 * 256 / 301 = 82.498, so 82; the final 0 is the largest difference of
        // any channel, so the match has to be exact.
        EXPECT_EQ(pictest::python(script), "256 82 0\n");
        GlobalFree(reduced);
        GlobalFree(picture);
    }
}

// A mono buffer of the given pixel size holding `value` everywhere.
WORD monoBuffer(int width, int height, int bytes, DWORD value)
{
    const WORD buffer = imgAlloc(width, height, bytes);
    bmpClear(buffer, value, KPX_NO_BUFFER);
    return buffer;
}

TEST(PictureReduce, ImageBuffersReduced)
{
    const struct {
        const char* name;
        int width, height, bytes;
        int reducedWidth, reducedHeight;
    } cases[] = {
        {"100 x 100 enlarged", 100, 100, 3, 192, 192},
        {"RGB 640 x 480", 640, 480, 3, 256, 192},
        {"grey 300 x 600", 300, 600, 1, 96, 192},
        {"16-bit 1000 x 10", 1000, 10, 2, 256, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer has one value throughout, so these cases tell about sizes and depths, not
        // about sampling.
        const WORD buffer = monoBuffer(c.width, c.height, c.bytes, 0x102030);
        HGLOBAL reduced = repDIBFromFrameBuffer(buffer, TRUE);
        ASSERT_NE(reduced, nullptr);
        const BITMAPINFOHEADER header = pictest::headerOf(reduced);
        EXPECT_EQ(header.biWidth, c.reducedWidth);
        EXPECT_EQ(header.biHeight, c.reducedHeight);
        EXPECT_EQ(header.biBitCount, 24) << "grey and palette pictures come as colour";
        GlobalFree(reduced);
        HGLOBAL full = repDIBFromFrameBuffer(buffer, FALSE);
        ASSERT_NE(full, nullptr);
        EXPECT_EQ(pictest::headerOf(full).biWidth, c.width);
        // At full size 1 and 2 byte buffers come as 8 bits, whereas their reduced pictures above
        // have 24.
        EXPECT_EQ(pictest::headerOf(full).biBitCount, c.bytes == 3 ? 24 : 8);
        GlobalFree(full);
        imgFree(buffer);
    }
    EXPECT_EQ(repDIBFromFrameBuffer(200, TRUE), nullptr) << "an empty buffer";
}

// A 16-bit buffer displayed 1000 to 2000 through a table that is not grey:
// the reduced picture shows the values as the display does.
TEST(PictureReduce, SixteenBitBuffersThroughTheirDisplayMapAndTable)
{
    // 400 x 300 has the proportions of 256 x 192, so the reduced picture fills the whole area. The
    // step between the two values at column 200 falls at reduced column 128.
    const WORD buffer = imgAlloc(400, 300, 2);
    for (int y = 0; y < 300; ++y) {
        std::vector<WORD> row(400);
        for (int x = 0; x < 400; ++x)
            row[size_t(x)] = WORD(x < 200 ? 1250 : 1900);
        bmpWriteRow(buffer, 0, y, 400, row.data(), 0);
    }
    ASSERT_TRUE(bmpSetDisplayMap(buffer, 1000, 2000, 0));
    std::vector<BYTE> table(768);
    // Red rises, green falls and blue stays at 7, so a swapped channel or a plain grey result
    // would show up in the checks below.
    for (int i = 0; i < 256; ++i) {
        table[size_t(3 * i)] = BYTE(i);
        table[size_t(3 * i + 1)] = BYTE(255 - i);
        table[size_t(3 * i + 2)] = 7;
    }
    ASSERT_EQ(bmpWriteLUT(buffer, 0, 256, table.data()), 256);
    HGLOBAL reduced = repDIBFromFrameBuffer(buffer, TRUE);
    ASSERT_NE(reduced, nullptr);
    const std::string bytes = pictest::bytesOf(reduced);
    const BITMAPINFOHEADER header = pictest::headerOf(reduced);
    ASSERT_EQ(header.biWidth, 256);
    ASSERT_EQ(header.biHeight, 192);
    const size_t rowBytes = pictest::rowBytesOf(256, 24);
    // Columns 10 and 250 lie far from the step at 128, so blending cannot mix the two values
    // there.
    for (const auto& [x, value] : {std::pair{10, 1250}, std::pair{250, 1900}}) {
        const BYTE shown = kpxMapValue(WORD(value), 1000, 2000);
        // Skips the 40-byte header and 100 rows. The rows are alike, so it does not matter that a
        // DIB stores the bottom one first.
        const BYTE* pixel = reinterpret_cast<const BYTE*>(bytes.data()) + 40 + rowBytes * 100 + 3 * size_t(x);
        EXPECT_EQ(pixel[2], shown) << value;
        EXPECT_EQ(pixel[1], 255 - shown) << value;
        EXPECT_EQ(pixel[0], 7) << value;
    }
    GlobalFree(reduced);
    imgFree(buffer);
}

}  // namespace
