// Colour separation and merge of image buffers, underlays, and the kind
// that follows the lookup table.
#include <kpx/buffers.h>
#include <kpx/lut.h>
#include <kpx/regions.h>
#include <pixutil/channels.h>
#include <zylbase/image_buffers.h>
#include <zylbase/image_properties.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "channel_images.h"

// Named after the file: the tests are compiled in unity batches.
namespace channels_test {

using channel_images::makeBuffer;
using channel_images::numpy;
using channel_images::Pixels;
using channel_images::randomPixels;
using channel_images::readBuffer;

// Fixture for tests that work on numbered image buffers shared by the whole process. A test
// typically builds source buffers from known pixels, runs one operation on them, and compares the
// pixels, name, scale or kind read back with an answer computed independently. Because buffer
// numbers outlive a test body, the fixture clears them between tests.
class Channels : public ::testing::Test {
protected:
    void TearDown() override
    {
        // A failed ASSERT returns from the test body before its own imgFree calls, so buffers are
        // released here by number. The sweep also passes numbers that are already free or were
        // never allocated, and the tests rely on imgFree accepting those.
        for (WORD b = 1; b < 255; ++b) imgFree(b);
    }
    // Empty buffers to separate into.
    static void allocate(WORD (&buffers)[4])
    {
        // The 1 x 1 size doubles as a marker: a buffer that still reads back with width 1 was not
        // written by the operation under test.
        for (WORD& b : buffers) b = imgAlloc(1, 1, 1);
    }
};

// The channels of the separation against numpy's answer from R, G, B.
TEST_F(Channels, SeparationsAgreeWithNumpyAndColorsys)
{
    // colorsys yields fractions. Hue is scaled by 256 and wrapped, so pure blue (2/3) becomes
    // floor(170.67 + 0.5) = 171, while saturation and value are scaled by 255. The final rounding
    // leaves the already whole hue as it is.
    const char* const hsv = "import colorsys\n"
                            "out = np.array([[colorsys.rgb_to_hsv(*(p / 255.0)) for p in row] for row in a])\n"
                            "out = np.stack([np.floor(out[..., 0] * 256 + 0.5) % 256, out[..., 1] * 255, out[..., 2] * 255], -1)\n"
                            "out = np.floor(out + 0.5)";
    // Here all three values, in the order H, L, S, are scaled by 255 without a wrap, so pure blue
    // has hue 170, not the 171 of the HSV script.
    const char* const hls = "import colorsys\n"
                            "out = np.array([[colorsys.rgb_to_hls(*(p / 255.0)) for p in row] for row in a])\n"
                            "out = np.floor(out * 255 + 0.5)";
    struct Case {
        DWORD mode;
        int count;
        const char* script;
        // Largest accepted difference per byte: 0 for the pure integer modes, 1 where
        // floating-point hue, lightness or saturation is rounded.
        int tolerance;
        const char* letters;
    } cases[] = {
        {BMPX_SEPARATE_RGB, 3, "out = a", 0, "RGB"},
        {BMPX_SEPARATE_CMY, 3, "out = 255 - a", 0, "CMY"},
        {BMPX_SEPARATE_CMYK, 4, "out = np.concatenate([255 - a, 255 - a.max(axis=2, keepdims=True)], axis=2)", 0, "CMYK"},
        {BMPX_SEPARATE_HSV, 3, hsv, 1, "HSV"},
        {BMPX_SEPARATE_HLS, 3, hls, 1, "HLS"},
        {7, 3, hls, 1, "HLS"},  // any other code
    };
    // Width and height differ so that swapped axes cannot pass unnoticed.
    const Pixels p = randomPixels(13, 9, 3, 21);
    for (const Case& c : cases) {
        const WORD source = makeBuffer(p);
        imgSetName(source, "cells");
        WORD channels[4];
        allocate(channels);
        ASSERT_EQ(bmpxColorSeparateBitmap(source, channels, c.mode), TRUE) << c.mode;
        const auto expected = numpy(p, c.script);
        // Guards the indexing below: 13 x 9 pixels must give 351 bytes for three channels and 468
        // for four. A script that failed would leave fewer.
        ASSERT_EQ(expected.size(), p.bytes.size() / 3 * c.count) << c.mode;
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(bmpGetType(channels[i]), KPX_TYPE_MONO) << c.mode;
            EXPECT_EQ(imgGetName(channels[i]), std::string("cells [") + c.letters[i] + "]") << c.mode;
            const Pixels plane = readBuffer(channels[i]);
            ASSERT_EQ(plane.width, p.width);
            ASSERT_EQ(plane.height, p.height);
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x) {
                    // numpy's answer is interleaved by pixel while each buffer holds one plane.
                    // With four channels, pixel (2, 1) of channel 3 is at (13 + 2) * 4 + 3 = 63.
                    const int want = expected[(size_t(y) * p.width + x) * c.count + i];
                    int diff = std::abs(plane.at(x, y) - want);
                    // Hues 255 and 0 are neighbours: their plain difference of 255 becomes
                    // min(255, 1) = 1.
                    if (c.mode == BMPX_SEPARATE_HSV && i == 0) diff = std::min(diff, 256 - diff);  // hue is circular
                    ASSERT_LE(diff, c.tolerance) << "mode " << c.mode << " channel " << i << " at " << x << ", " << y;
                }
        }
        // Modes with three channels must leave the fourth buffer of the array alone.
        for (int i = c.count; i < 4; ++i) EXPECT_EQ(readBuffer(channels[i]).width, 1) << "untouched";
        EXPECT_EQ(opGetDisplay(), channels[0]);
        for (WORD b : channels) imgFree(b);
        imgFree(source);
    }
}

TEST_F(Channels, RgbAndCmyMergeBackExactly)
{
    const Pixels p = randomPixels(11, 6, 3, 22);
    // CMYK can be exact as well because its C, M and Y are plain complements, not reduced by K:
    // red 200 is stored as C 55, and 255 - 55 gives 200 again.
    for (DWORD mode : {BMPX_SEPARATE_RGB, BMPX_SEPARATE_CMY, BMPX_SEPARATE_CMYK}) {
        const WORD source = makeBuffer(p);
        imgSetName(source, "cells");
        // The merge is handed only the channel buffers, so this scale has to survive the
        // separation first to be found on the merged image.
        imgSetScale(source, 0.25, 0.5, 1.0);
        WORD channels[4];
        allocate(channels);
        ASSERT_EQ(bmpxColorSeparateBitmap(source, channels, mode), TRUE);
        const WORD merged = imgAlloc(1, 1, 1);
        ASSERT_EQ(bmpxColorMergeBitmap(channels, merged, mode), TRUE) << mode;
        EXPECT_EQ(bmpGetType(merged), KPX_TYPE_RGB);
        EXPECT_EQ(readBuffer(merged).bytes, p.bytes) << mode;
        // The trailing " [C]" goes, the blank before it stays.
        EXPECT_STREQ(imgGetName(merged), "cells ");
        EXPECT_EQ(imgGetInstance(merged), 0);
        EXPECT_DOUBLE_EQ(imgGetScaleX(merged), 0.25);
        EXPECT_EQ(opGetDisplay(), merged);
        for (WORD b : channels) imgFree(b);
        imgFree(source);
        imgFree(merged);
    }
}

TEST_F(Channels, OnlyATrailingBracketedPartIsDropped)
{
    // The name given to the source, and the name its first channel must get once a trailing
    // bracketed part is dropped and " [R]" is appended.
    struct Case {
        const char* name;
        const char* channel;
    } cases[] = {
        {"cells [R]", "cells  [R]"},   // a channel of a channel: two blanks
        {"cells[x]", "cells [R]"},
        {"[x]", "[x] [R]"},            // the bracket must follow the first character
        {"a [b] c", "a [b] c [R]"},    // not at the end
        {"a [b] [c]", "a [b]  [R]"},
        {"", " [R]"},
    };
    const Pixels p = randomPixels(3, 2, 3, 23);
    for (const Case& c : cases) {
        const WORD source = makeBuffer(p);
        imgSetName(source, c.name);
        WORD channels[4];
        allocate(channels);
        ASSERT_EQ(bmpxColorSeparateBitmap(source, channels, BMPX_SEPARATE_RGB), TRUE);
        EXPECT_STREQ(imgGetName(channels[0]), c.channel) << c.name;
        for (WORD b : channels) imgFree(b);
        imgFree(source);
    }
}

TEST_F(Channels, SeparationReadsTheRegion)
{
    const Pixels p = randomPixels(10, 8, 3, 24);
    const WORD source = makeBuffer(p);
    const WORD region = imroiAlloc(source, 0);
    // The right and bottom edges are inclusive: columns 2 to 6 and rows 3 to 5 make the 5 x 3
    // result checked below.
    const RECT r{2, 3, 6, 5};
    // A region is addressed by combining its handle with the buffer number in one WORD.
    ASSERT_TRUE(bmpSetROI(WORD(source | region), &r));
    WORD channels[4];
    allocate(channels);
    ASSERT_EQ(bmpxColorSeparateBitmap(source | region, channels, BMPX_SEPARATE_RGB), TRUE);
    const Pixels red = readBuffer(channels[0]);
    ASSERT_EQ(red.width, 5);
    ASSERT_EQ(red.height, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(red.at(x, y), p.at(x + 2, y + 3, 0));
    // The fixture's cleanup frees only images, so the region is released here.
    imroiFree(region);
}

TEST_F(Channels, BadInputFailsAndChangesNothing)
{
    const Pixels p = randomPixels(4, 4, 3, 25);
    const WORD source = makeBuffer(p);
    WORD channels[4];
    allocate(channels);
    EXPECT_EQ(bmpxColorSeparateBitmap(source, nullptr, 0), FALSE);
    EXPECT_EQ(bmpxColorSeparateBitmap(0xFFFF, channels, 0), FALSE);
    // A number that is allocated but has had its bitmap freed, as distinct from the invalid number
    // 0xFFFF.
    const WORD empty = imgAlloc(4, 4, 1);
    bmpFree(empty);
    EXPECT_EQ(bmpxColorSeparateBitmap(empty, channels, 0), FALSE);
    EXPECT_EQ(readBuffer(channels[0]).width, 1);

    // Only the last plane is bad, so a merge that wrote while still checking its inputs would show
    // up in the destination, for which the source with its known pixels is used.
    const WORD planes[3] = {channels[0], channels[1], empty};
    EXPECT_EQ(bmpxColorMergeBitmap(nullptr, source, 0), FALSE);
    EXPECT_EQ(bmpxColorMergeBitmap(planes, source, 0), FALSE);
    EXPECT_EQ(readBuffer(source).bytes, p.bytes);

    EXPECT_EQ(bmpxUnderlayBitmap(source, empty, channels[0], 0), FALSE);
    EXPECT_EQ(bmpxUnderlayBitmap(0xFFFF, source, channels[0], 0), FALSE);
    EXPECT_EQ(readBuffer(channels[0]).width, 1);
}

TEST_F(Channels, UnderlayTilesOrStretchesUnderTheFirstImage)
{
    // Ink: a grey ramp; paper: 2 x 2 colours.
    Pixels ink{4, 4, 3, {}};
    // Appends each grey three times, for R, G and B: 255, 245 and so on down to 105.
    for (int i = 0; i < 16; ++i) ink.bytes.insert(ink.bytes.end(), 3, uint8_t(255 - 10 * i));
    const Pixels paper{2, 2, 3, {255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 0, 255}};
    const WORD first = makeBuffer(ink);
    imgSetName(first, "ink");
    const WORD second = makeBuffer(paper);
    const WORD destination = imgAlloc(1, 1, 1);
    struct Case {
        DWORD mode;
        // Maps a destination pixel to the paper pixel beneath it. For (1, 0), tiling picks index
        // 1, black, while stretching picks index 0, white.
        int (*paperIndex)(int x, int y);
    } cases[] = {
        {0, [](int x, int y) { return (y % 2) * 2 + x % 2; }},  // tiled
        {1, [](int x, int y) { return (y / 2) * 2 + x / 2; }},  // stretched
    };
    for (const Case& c : cases) {
        ASSERT_EQ(bmpxUnderlayBitmap(first, second, destination, c.mode), TRUE);
        const Pixels result = readBuffer(destination);
        ASSERT_EQ(result.width, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                for (int ch = 0; ch < 3; ++ch) {
                    const int v = ink.at(x, y, ch);
                    const int u = paper.bytes[size_t(c.paperIndex(x, y)) * 3 + ch];
                    // This is v * u / 255 rounded to nearest in integers. Ink 245 on white gives
                    // 125205 / 510 = 245, so white paper leaves the ink unchanged, and black paper
                    // gives 0.
                    EXPECT_EQ(result.at(x, y, ch), (2 * v * u + 255) / 510) << c.mode << " " << x << "," << y;
                }
        EXPECT_STREQ(imgGetName(destination), "ink");
    }
}

TEST_F(Channels, LinearGrayIsOneByteWithTheGreyRamp)
{
    const WORD mono = imgAlloc(4, 4, 1);
    const WORD wide = imgAlloc(4, 4, 2);
    const WORD colour = imgAlloc(4, 4, 3);
    EXPECT_EQ(bmpIsLinearGray(mono), TRUE);
    EXPECT_EQ(bmpIsLinearGray(wide), FALSE);
    EXPECT_EQ(bmpIsLinearGray(colour), FALSE);
    EXPECT_EQ(bmpIsLinearGray(0xFFFF), FALSE);
    const BYTE red[3] = {255, 0, 0};
    // A single entry off the ramp, here entry 7 turned red, is enough to lose the linear grey
    // state.
    bmpWriteLUT(mono, 7, 1, red);
    EXPECT_EQ(bmpIsLinearGray(mono), FALSE);
}

TEST_F(Channels, UpdatingAnEntryMakesTheKindFollowTheTable)
{
    const WORD b = imgAlloc(4, 4, 1);
    struct Case {
        int index;
        COLORREF colour;
        int kind;
        BYTE entry7[3];  // what entry 7 holds afterwards
    } cases[] = {
        {7, RGB(10, 20, 30), KPX_TYPE_PALETTE, {10, 20, 30}},
        {7, RGB(7, 7, 7), KPX_TYPE_MONO, {7, 7, 7}},
        {200, RGB(0, 0, 255), KPX_TYPE_PALETTE, {7, 7, 7}},
        {200, RGB(200, 200, 200), KPX_TYPE_MONO, {7, 7, 7}},
    };
    // The cases share one buffer and build on each other, so their order matters: the third finds
    // entry 7 already back at grey 7, and the fourth undoes the blue in entry 200, which makes the
    // whole table a grey ramp again.
    for (const Case& c : cases) {
        EXPECT_EQ(bmpUpdateColorEntry(b, c.index, c.colour), TRUE);
        EXPECT_EQ(bmpGetType(b), c.kind) << c.index;
        BYTE entry[3];
        bmpReadLUT(b, 7, 1, entry);
        EXPECT_EQ(entry[0], c.entry7[0]);
        EXPECT_EQ(entry[1], c.entry7[1]);
        EXPECT_EQ(entry[2], c.entry7[2]);
    }
    // -1 only derives the kind from a table changed behind its back.
    const BYTE green[3] = {0, 255, 0};
    bmpWriteLUT(b, 0, 1, green);
    // Writing the table directly leaves the stored kind stale until the update call below.
    EXPECT_EQ(bmpGetType(b), KPX_TYPE_MONO);
    EXPECT_EQ(bmpUpdateColorEntry(b, -1, RGB(1, 2, 3)), TRUE);
    EXPECT_EQ(bmpGetType(b), KPX_TYPE_PALETTE);
    BYTE entry[3];
    bmpReadLUT(b, 0, 1, entry);
    // Entry 0 keeps its green of 255, which shows that the colour passed along with -1 was
    // ignored.
    EXPECT_EQ(entry[1], 255);
}

TEST_F(Channels, UpdatingAnEntryRefusesBadInput)
{
    const WORD b = imgAlloc(4, 4, 1);
    // The nearest values outside the accepted range: 256 is one past the last entry, and -2 lies
    // just below the special index -1.
    EXPECT_EQ(bmpUpdateColorEntry(b, 256, RGB(1, 2, 3)), FALSE);
    EXPECT_EQ(bmpUpdateColorEntry(b, -2, RGB(1, 2, 3)), FALSE);
    EXPECT_EQ(bmpGetType(b), KPX_TYPE_MONO);
    EXPECT_EQ(bmpUpdateColorEntry(0xFFFF, 3, RGB(1, 2, 3)), FALSE);
    const WORD empty = imgAlloc(4, 4, 1);
    bmpFree(empty);
    EXPECT_EQ(bmpUpdateColorEntry(empty, 3, RGB(1, 2, 3)), FALSE);
}

}  // namespace channels_test
