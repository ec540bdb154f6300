// Buffer colour conversions: the kind and pixel size of each result, grey
// by the luminance formula, palettes exact for few colours, dithering onto
// the web cube, and conversion in place.
#include "image_buffer.h"

#include <kpx/kpx.h>
#include <zylbase/colour_conversions.h>

#include <gtest/gtest.h>

#include <set>

namespace {

// Converts small test images between buffer kinds and compares the results pixel by pixel with
// values worked out from the source. fillRGB makes a 24-bit image from the fourColours pattern,
// and shown turns a pixel of an RGB or palette result back into a colour, so both kinds can be
// compared with the same pattern.
constexpr int kWidth = 9, kHeight = 5;

// An RGB image of four colours (B | G << 8 | R << 16 as the engine reads).
DWORD fourColours(int x, int y) {
    static const DWORD colours[4] = {0x102030, 0xF0E0D0, 0x00FF00, 0x808080};
    // The step of 2 per row shifts the pattern, so neighbours differ in both directions: x = 3, y
    // = 1 gives 5 % 4 = 1, the colour 0xF0E0D0.
    return colours[(x + 2 * y) % 4];
}

void fillRGB(WORD buffer) {
    ASSERT_TRUE(bmpCreate(buffer, kWidth, kHeight, 24, 512));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            bmpWritePixel(buffer, x, y, fourColours(x, y), 1);
}

// The colour a pixel shows: its own for RGB, its table entry otherwise
// (B | G << 8 | R << 16).
DWORD shown(WORD buffer, int x, int y) {
    const DWORD value = bmpReadPixel(buffer, x, y, 1);
    if (bmpGetType(buffer) == 512) return value;
    BYTE rgb[3] = {};
    bmpReadLUT(buffer, int(value), 1, rgb);
    // The table entry arrives as red, green, blue, so red moves up to bits 16 to 23 to match the
    // layout of an RGB pixel.
    return DWORD(rgb[2]) | DWORD(rgb[1]) << 8 | DWORD(rgb[0]) << 16;
}

TEST(ColourConversions, ResultKindsAndSizes) {
    const struct {
        int bits;
        DWORD flags;
        int type;
        int bytes;
    } cases[] = {{24, 4, 512, 3}, {8, 2, 1536, 1}, {8, 0x10040, 1536, 1}};
    for (const auto& c : cases) {
        TestBuffer source, target;
        fillRGB(source);
        ASSERT_TRUE(bmpxConvertColorSpace(source, target, c.bits, c.flags, 0)) << c.bits << " " << c.flags;
        EXPECT_EQ(bmpGetType(target), c.type) << c.flags;
        EXPECT_EQ(bmpGetDimension(target, nullptr, nullptr), c.bytes) << c.flags;
    }
    TestBuffer source, target;
    fillRGB(source);
    EXPECT_FALSE(bmpxConvertColorSpace(source, target, 16, 0, 0)) << "only 8 and 24 bits";
    TestBuffer empty;
    // Freed so that the buffer holds no image; both conversions must then refuse it as a source.
    bmpFree(empty);
    EXPECT_FALSE(bmpxConvertColorSpace(empty, target, 24, 4, 0));
    EXPECT_FALSE(bmpxConvertToGrayScale(empty, target));
}

TEST(ColourConversions, AnOptimisedPaletteOfFewColoursIsExact) {
    TestBuffer source, target;
    fillRGB(source);
    ASSERT_TRUE(bmpxConvertColorSpace(source, target, 8, 2, 0));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            EXPECT_EQ(shown(target, x, y), fourColours(x, y)) << x << "," << y;
}

TEST(ColourConversions, DitheringShowsOnlyWebCubeColours) {
    TestBuffer source, target;
    fillRGB(source);
    ASSERT_TRUE(bmpxConvertColorSpace(source, target, 8, 0x10040, 0));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The web cube has six levels per channel, 0, 51, 102, 153, 204 and 255, so each
            // channel must divide by 51.
            const DWORD c = shown(target, x, y);
            for (int shift : {0, 8, 16})
                EXPECT_EQ(((c >> shift) & 0xFF) % 51, 0u) << x << "," << y;
        }
}

TEST(ColourConversions, GreyByLuminanceInPlace) {
    TestBuffer buffer;
    fillRGB(buffer);
    ASSERT_TRUE(bmpxConvertToGrayScale(buffer, buffer));
    EXPECT_EQ(bmpGetType(buffer), 256);
    EXPECT_EQ(bmpGetDimension(buffer, nullptr, nullptr), 1);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const DWORD c = fourColours(x, y);
            // The 500 rounds to nearest: 0x102030 has r = 16, g = 32, b = 48, so (29040 + 500) /
            // 1000 gives 29.
            const DWORD r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            EXPECT_EQ(bmpReadPixel(buffer, x, y, 1), (299 * r + 587 * g + 114 * b + 500) / 1000) << x << "," << y;
        }
}

TEST(ColourConversions, GreyToRGBKeepsTheValues) {
    TestBuffer source, target;
    ASSERT_TRUE(bmpCreate(source, kWidth, kHeight, 8, 256));
    // The largest value is 8 * 25 + 4 = 204, so each fits in one byte.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            bmpWritePixel(source, x, y, DWORD(x * 25 + y), 1);
    ASSERT_TRUE(bmpxConvertColorSpace(source, target, 24, 4, 0));
    // The multiplication copies the grey into all three channels: x = 2, y = 3 holds 53, 0x35, and
    // becomes 0x353535.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            EXPECT_EQ(bmpReadPixel(target, x, y, 1), DWORD(x * 25 + y) * 0x010101u);
}

} // namespace
