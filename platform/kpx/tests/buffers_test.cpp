#include "kpx/kpx.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Frees the buffer at the end of a test.
struct Scoped {
    WORD number;
    ~Scoped() { imgFree(number); }
};

TEST(KpxBuffers, AllocGivesTypeAndDimensions)
{
    struct Case {
        int depth;
        int type;
    };
    for (Case c : {Case{1, 256}, Case{2, 1024}, Case{3, 512}, Case{4, 2048}}) {
        Scoped b{imgAlloc(7, 5, c.depth)};
        ASSERT_NE(KPX_NO_BUFFER, b.number);
        EXPECT_GE(b.number, 1);
        EXPECT_LE(b.number, 254);
        EXPECT_EQ(c.type, bmpGetType(b.number));
        WORD w = 0, h = 0;
        EXPECT_EQ(c.depth, bmpGetDimension(b.number, &w, &h));
        EXPECT_EQ(7, w);
        EXPECT_EQ(5, h);
        EXPECT_EQ(c.depth, bmpGetDimension(b.number, nullptr, nullptr));
    }
}

TEST(KpxBuffers, RefusedRequests)
{
    EXPECT_EQ(KPX_NO_BUFFER, imgAlloc(0, 5, 1));
    EXPECT_EQ(KPX_NO_BUFFER, imgAlloc(5, 5, 5));
    EXPECT_EQ(KPX_NO_BUFFER, imgAlloc(70000, 5, 1));
    EXPECT_FALSE(bmpCreate(9, 10, 10, 16, KPX_TYPE_GRAY));  // bits do not match
    EXPECT_FALSE(bmpCreate(9, 10, 10, 8, 300));             // unknown type
    EXPECT_FALSE(bmpCreate(255, 10, 10, 8, KPX_TYPE_GRAY)); // "none"
    EXPECT_FALSE(bmpCreate(KPX_NO_BUFFER, 10, 10, 8, KPX_TYPE_GRAY));
    EXPECT_EQ(0, bmpGetType(KPX_NO_BUFFER));
    EXPECT_EQ(0, bmpGetType(200));
    EXPECT_FALSE(imgFree(200));
}

TEST(KpxBuffers, NumbersAreReusedAfterFree)
{
    WORD a = imgAlloc(2, 2, 1);
    WORD b = imgAlloc(2, 2, 1);
    EXPECT_NE(a, b);
    EXPECT_TRUE(imgFree(a));
    EXPECT_EQ(0, bmpGetType(a));
    WORD c = imgAlloc(2, 2, 1);
    EXPECT_EQ(a, c);
    imgFree(b);
    imgFree(c);
}

TEST(KpxBuffers, CreateOnChosenNumberAndRecreate)
{
    Scoped b{100};
    ASSERT_TRUE(bmpCreate(100, 4, 3, 8, KPX_TYPE_BINARY));
    EXPECT_EQ(KPX_TYPE_BINARY, bmpGetType(100));
    ASSERT_TRUE(bmpCreate(100, 6, 2, 24, KPX_TYPE_RGB));
    WORD w = 0, h = 0;
    EXPECT_EQ(3, bmpGetDimension(100, &w, &h));
    EXPECT_EQ(6, w);
    EXPECT_EQ(2, h);
    // The high byte of a reference selects a region, not another buffer.
    EXPECT_EQ(KPX_TYPE_RGB, bmpGetType(0x0C64));
}

TEST(KpxPixels, RowsRoundTripAndClip)
{
    Scoped b{imgAlloc(5, 3, 2)};
    std::vector<uint16_t> row{1, 2, 3, 60000, 5};
    EXPECT_EQ(5, bmpWriteRow(b.number, 0, 1, 5, row.data(), 1));
    std::vector<uint16_t> back(5, 0);
    EXPECT_EQ(5, bmpReadRow(b.number, 0, 1, 5, back.data(), 1));
    EXPECT_EQ(row, back);
    EXPECT_EQ(60000u, bmpReadPixel(b.number, 3, 1, 1));
    EXPECT_EQ(0u, bmpReadPixel(b.number, 3, 0, 1));
    // Cut at the row's end; nothing outside the image.
    std::vector<uint16_t> part(5, 0);
    EXPECT_EQ(2, bmpReadRow(b.number, 3, 1, 5, part.data(), 1));
    EXPECT_EQ(60000, part[0]);
    EXPECT_EQ(5, part[1]);
    EXPECT_EQ(0, bmpReadRow(b.number, 0, 3, 5, part.data(), 1));
    EXPECT_EQ(0, bmpReadRow(b.number, -1, 0, 5, part.data(), 1));
    EXPECT_EQ(0, bmpReadPixel(b.number, 5, 0, 1));
}

TEST(KpxPixels, RgbIsBlueGreenRed)
{
    Scoped b{imgAlloc(2, 1, 3)};
    uint8_t bgr[6] = {10, 20, 30, 40, 50, 60};
    ASSERT_EQ(2, bmpWriteRow(b.number, 0, 0, 2, bgr, 0));
    EXPECT_EQ(0x1E140Au, bmpReadPixel(b.number, 0, 0, 1));  // R 30, G 20, B 10
    EXPECT_EQ(0x3C3228u, bmpReadPixel(b.number, 1, 0, 1));
}

}  // namespace
