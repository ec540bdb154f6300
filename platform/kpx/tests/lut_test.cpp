// Lookup tables, display maps and the display's 16-bit map.
#include "kpx_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using kpxtest::Scoped;

// The read and write calls return the number of entries transferred, so 0 stands for a refusal.
// Entries are three bytes, red first.
TEST(KpxLut, NewImagesHaveAGreyRampAndTablesReadAndWriteInRange)
{
    Scoped b{imgAlloc(2, 2, 1)};
    std::vector<BYTE> rgb(768);
    ASSERT_EQ(256, bmpReadLUT(b, 0, 256, rgb.data()));
    EXPECT_TRUE(lutIsGray(rgb.data()));
    BYTE colours[6] = {1, 2, 3, 4, 5, 6};
    // Entries 254 and 255, the last two: a range that ends exactly at the table's end must still
    // be accepted.
    EXPECT_EQ(2, bmpWriteLUT(b, 254, 2, colours));
    BYTE back[6] = {};
    EXPECT_EQ(2, bmpReadLUT(b, 254, 2, back));
    EXPECT_EQ(std::vector<BYTE>(colours, colours + 6), std::vector<BYTE>(back, back + 6));
    ASSERT_EQ(256, bmpReadLUT(b, 0, 256, rgb.data()));
    EXPECT_FALSE(lutIsGray(rgb.data()));
    // Ranges leaving 0..255 and missing pointers are refused.
    struct Range {
        int start;
        int count;
    };
    // {255, 2} runs one entry past the end, and {0, 257} would need 771 bytes where rgb holds 768,
    // so the refusal must come before any copying.
    for (Range r : {Range{255, 2}, Range{-1, 1}, Range{0, 257}, Range{0, -1}, Range{300, 0}}) {
        EXPECT_EQ(0, bmpReadLUT(b, r.start, r.count, rgb.data())) << r.start << " " << r.count;
        EXPECT_EQ(0, bmpWriteLUT(b, r.start, r.count, rgb.data())) << r.start << " " << r.count;
    }
    EXPECT_EQ(0, bmpReadLUT(b, 0, 1, nullptr));
    EXPECT_EQ(0, bmpReadLUT(KPX_NO_BUFFER, 0, 1, rgb.data()));
    EXPECT_FALSE(lutIsGray(nullptr));
}

// The source has one byte per pixel and the target three: tables copy between buffers of different
// pixel size.
TEST(KpxLut, CopyAndDisplayTableAsQuads)
{
    Scoped a{imgAlloc(2, 2, 1)};
    Scoped b{imgAlloc(2, 2, 3)};
    BYTE red[3] = {200, 10, 20};
    bmpWriteLUT(a, 5, 1, red);
    ASSERT_TRUE(bmpCopyLUT(a, b));
    BYTE got[3] = {};
    bmpReadLUT(b, 5, 1, got);
    EXPECT_EQ(200, got[0]);
    std::array<BYTE, 1024> quads{};
    int count = 0;
    EXPECT_EQ(256, bmpReadDisplayLUTEx(a, quads.data(), &count));
    EXPECT_EQ(256, count);
    // A quad is four bytes, so entry 5 starts at 5 × 4 = 20; the colour order is the reverse of
    // the three-byte entries above.
    EXPECT_EQ(20, quads[20]);   // blue of entry 5
    EXPECT_EQ(10, quads[21]);   // green
    EXPECT_EQ(200, quads[22]);  // red
    EXPECT_EQ(0, quads[23]);
    EXPECT_EQ(256, bmpReadDisplayLUT(a, quads.data()));
    EXPECT_FALSE(bmpCopyLUT(a, 200));
    EXPECT_EQ(0, bmpReadDisplayLUT(200, quads.data()));
}

// The expected value is (value - low) × 255 / (high - low) + 0.5, cut to an integer and held
// within 0..255. Over the full range one grey step is 257 values: 128 gives 0.498 + 0.5 and stays
// 0, 129 gives 0.502 + 0.5 and becomes 1. Equal limits such as (7, 7) would divide by zero, so
// they take the full range too: 500 / 257 + 0.5 = 2.4, shown as 2.
TEST(KpxDisplayMap, ValuesAreRoundedLikeTheBridge)
{
    struct Case {
        WORD value;
        WORD low;
        WORD high;
        BYTE shown;
    };
    const Case cases[] = {
        {1000, 1000, 3000, 0},   {3000, 1000, 3000, 255}, {2000, 1000, 3000, 128},  // 127.5 + 0.5
        {0, 1000, 3000, 0},      {65535, 1000, 3000, 255}, {1007, 1000, 3000, 1},  // 0.89 + 0.5
        {500, 3000, 1000, 2},    // high not above low: (0, 65535)
        {500, 7, 7, 2},          {65535, 0, 65535, 255}, {128, 0, 65535, 0},   {129, 0, 65535, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shown, kpxMapValue(c.value, c.low, c.high)) << c.value << " " << c.low << " " << c.high;
}

TEST(KpxDisplayMap, OnlyTwoByteImagesHaveOne)
{
    Scoped sixteen{imgAlloc(2, 2, 2)};
    Scoped eight{imgAlloc(2, 2, 1)};
    // Neither value is the expected default, so the checks below show that the call wrote both.
    WORD low = 1, high = 1;
    ASSERT_TRUE(bmpGetDisplayMap(sixteen, &low, &high));
    EXPECT_EQ(0, low);
    EXPECT_EQ(65535, high);
    ASSERT_TRUE(bmpSetDisplayMap(sixteen, 100, 900, 0));
    ASSERT_TRUE(bmpGetDisplayMap(sixteen, &low, &high));
    EXPECT_EQ(100, low);
    EXPECT_EQ(900, high);
    EXPECT_FALSE(bmpGetDisplayMap(eight, &low, &high));
    EXPECT_FALSE(bmpSetDisplayMap(eight, 1, 2, 0));
    EXPECT_FALSE(bmpUpdateDisplayMap(eight, 3));
    EXPECT_FALSE(bmpGetDisplayMap(KPX_NO_BUFFER, &low, &high));
}

TEST(KpxDisplayMap, UpdateMakesTheDisplaysMapAndAPreviewTableGoesOverIt)
{
    Scoped b{imgAlloc(2, 2, 2)};
    bmpSetDisplayMap(b, 1000, 3000, 0);
    ASSERT_TRUE(bmpUpdateDisplayMap(b, 3));
    // With a null table the call returns the map in force, one byte for each 16-bit value.
    const BYTE* map = dspSetMapLut16(nullptr, 0);
    ASSERT_NE(nullptr, map);
    EXPECT_EQ(0, map[1000]);
    EXPECT_EQ(128, map[2000]);
    EXPECT_EQ(255, map[40000]);
    // 9 differs from the 128 that the buffer's map has at 2000, which tells the two tables apart.
    std::vector<BYTE> preview(65536, 9);
    const BYTE* installed = dspSetMapLut16(preview.data(), 65536);
    ASSERT_NE(nullptr, installed);
    EXPECT_EQ(9, installed[2000]);
    // A table must cover all 65536 values; a shorter one is refused with null.
    EXPECT_EQ(nullptr, dspSetMapLut16(preview.data(), 256));
    // Removing the preview gives the buffer's map back.
    map = dspSetMapLut16(nullptr, 0);
    EXPECT_EQ(128, map[2000]);
}

}  // namespace
