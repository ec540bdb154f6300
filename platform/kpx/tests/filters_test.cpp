// Rank and sigma filters: hand-computed neighbourhoods, kinds, regions,
// masks, stacks and refused calls.
#include "filter_images.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using kpxtest::makeValues;
using kpxtest::ramp;
using kpxtest::readValues;
using kpxtest::Scoped;

// The 5 × 5 ramp 0..24 (v = 5y + x).
constexpr int kSide = 5;

TEST(KpxRankFilter, NeighbourhoodsRanksAndEdges)
{
    struct Case {
        double radius;
        double fraction;
        int x, y;
        uint32_t expected;
    };
    const Case cases[] = {
        // radius 1.5: the 3 × 3 square; (2, 2) sees 6 7 8 11 12 13 16 17 18.
        {1.5, 0.5, 2, 2, 12},
        {1.5, 0.0, 2, 2, 6},
        {1.5, 1.0, 2, 2, 18},
        {1.5, 0.3, 2, 2, 8},    // k = floor(0.3 × 8 + 0.5) = 2
        {1.5, 0.32, 2, 2, 11},  // k = floor(2.56 + 0.5) = 3
        // The corner repeats its edge: 0 0 1 / 0 0 1 / 5 5 6.
        {1.5, 0.5, 0, 0, 1},
        {1.5, 1.0, 0, 0, 6},
        {1.5, 1.0, 4, 4, 24},
        {1.5, 0.0, 4, 4, 18},
        // radius 1: the cross 7 11 12 13 17; at the corner 0 0 0 1 5.
        {1.0, 0.5, 2, 2, 12},
        {1.0, 1.0, 2, 2, 17},
        {1.0, 0.5, 0, 0, 0},
        // radius 2: the cross of reach 2 with the 3 × 3 square (13 pixels).
        {2.0, 1.0, 2, 2, 22},
        {2.0, 0.0, 2, 2, 2},
        // radius 0: the pixel itself.
        {0.0, 0.5, 3, 1, 8},
    };
    Scoped src{imgAlloc(1, 1, 1)};
    makeValues(src, kSide, kSide, ramp(kSide * kSide));
    for (const Case& c : cases) {
        Scoped dst{imgAlloc(1, 1, 1)};
        ASSERT_TRUE(fltRank(src, dst, c.radius, c.fraction, 1, 0, KPX_NO_BUFFER)) << c.radius;
        EXPECT_EQ(c.expected, bmpReadPixel(dst, c.x, c.y, 1))
            << "radius " << c.radius << " fraction " << c.fraction << " at " << c.x << "," << c.y;
    }
}

TEST(KpxRankFilter, EveryKindChannelByChannel)
{
    // The same 3 × 3 median at (2, 2) of the ramp scaled per kind; colour
    // channels B = v, G = 24 - v, R = 100 + v are filtered apart.
    struct Case {
        int type;
        int bytes;
        uint32_t scale;
        uint32_t expected;
    };
    const Case cases[] = {
        {KPX_TYPE_MONO, 1, 1, 12},
        {KPX_TYPE_MONO, 2, 2500, 30000},
        {KPX_TYPE_PALETTE, 1, 10, 120},
        {KPX_TYPE_FFT, 4, 100000, 1200000},
        {KPX_TYPE_FFT, 2, 7, 84},
    };
    for (const Case& c : cases) {
        Scoped src{imgAlloc(1, 1, 1)};
        makeValues(src, kSide, kSide, ramp(kSide * kSide, c.scale), c.bytes, c.type);
        Scoped dst{imgAlloc(1, 1, 1)};
        ASSERT_TRUE(fltRank(src, dst, 1.5, 0.5, 1, 0, KPX_NO_BUFFER));
        EXPECT_EQ(c.type, bmpGetType(dst));
        EXPECT_EQ(c.bytes, bmpGetDimension(dst, nullptr, nullptr));
        EXPECT_EQ(c.expected, bmpReadPixel(dst, 2, 2, 1)) << c.type << "/" << c.bytes;
    }
    for (int bytes : {3, 4}) {
        Scoped rgb{imgAlloc(1, 1, 1)};
        ASSERT_TRUE(bmpCreate(rgb, kSide, kSide, 8 * bytes, KPX_TYPE_RGB));
        for (int v = 0; v < kSide * kSide; ++v)
            bmpWritePixel(rgb, v % kSide, v / kSide, DWORD(v) | DWORD(24 - v) << 8 | DWORD(100 + v) << 16, 1);
        ASSERT_TRUE(fltRank(rgb, rgb, 1.5, 0.5, 1, 0, KPX_NO_BUFFER));
        EXPECT_EQ(DWORD(12 | 12 << 8 | 112 << 16), bmpReadPixel(rgb, 2, 2, 1) & 0xFFFFFF) << bytes;
    }
    Scoped hsi{imgAlloc(1, 1, 1)};
    ASSERT_TRUE(bmpCreate(hsi, kSide, kSide, 32, KPX_TYPE_HSI));
    EXPECT_FALSE(fltRank(hsi, hsi, 1.5, 0.5, 1, 0, KPX_NO_BUFFER));
    EXPECT_FALSE(fltSigma(hsi, hsi, 1.5, 3.0, 1, 0, KPX_NO_BUFFER));
}

TEST(KpxRankFilter, MasksRegionsAndDestinations)
{
    Scoped src{imgAlloc(1, 1, 1)};
    makeValues(src, kSide, kSide, ramp(kSide * kSide));
    BYTE red[3] = {200, 10, 20};
    bmpWriteLUT(src, 7, 1, red);
    Scoped mask{imgAlloc(kSide, kSide, 1)};
    bmpWritePixel(mask, 2, 2, 255, 1);
    bmpWritePixel(mask, 0, 0, 1, 1);

    // An existing destination keeps its pixels outside the mask.
    Scoped kept{imgAlloc(kSide, kSide, 1)};
    bmpClear(kept, 77, KPX_NO_BUFFER);
    ASSERT_TRUE(fltRank(src, kept, 1.5, 0.5, 1, 0, mask));
    std::vector<uint32_t> expected(kSide * kSide, 77);
    expected[12] = 12;
    expected[0] = 1;
    EXPECT_EQ(expected, readValues(kept));

    // A destination made anew starts as the source (with its table).
    Scoped made{imgAlloc(3, 3, 2)};
    ASSERT_TRUE(fltRank(src, made, 1.5, 0.5, 1, 0, mask));
    expected = ramp(kSide * kSide);
    expected[12] = 12;
    expected[0] = 1;
    EXPECT_EQ(expected, readValues(made));
    BYTE entry[3] = {};
    bmpReadLUT(made, 7, 1, entry);
    EXPECT_EQ(200, entry[0]);

    // In place inside a region: the region's own edge repeats outward and
    // nothing outside it changes.
    WORD reg = imroiAlloc(0, 0);
    RECT r{1, 1, 3, 3};
    ASSERT_TRUE(bmpSetROI(reg, &r));
    Scoped inPlace{imgAlloc(1, 1, 1)};
    makeValues(inPlace, kSide, kSide, ramp(kSide * kSide));
    ASSERT_TRUE(fltRank(WORD(inPlace | reg), WORD(inPlace | reg), 1.5, 1.0, 1, 0, KPX_NO_BUFFER));
    expected = ramp(kSide * kSide);
    // The maxima of 6 7 8 / 11 12 13 / 16 17 18 with its edges repeated.
    const uint32_t inside[9] = {12, 13, 13, 17, 18, 18, 17, 18, 18};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            expected[size_t((y + 1) * kSide + x + 1)] = inside[y * 3 + x];
    EXPECT_EQ(expected, readValues(inPlace));

    // A region's result goes into a destination of the region's size.
    Scoped small{imgAlloc(1, 1, 1)};
    ASSERT_TRUE(fltRank(WORD(src | reg), small, 1.5, 1.0, 1, 0, KPX_NO_BUFFER));
    EXPECT_EQ(std::vector<uint32_t>(inside, inside + 9), readValues(small));
    imroiFree(reg);

    // A stack destination of the right size is written in its current frame.
    Scoped stack{imgAlloc(1, 1, 1)};
    ASSERT_TRUE(bmpCreateStack(stack, kSide, kSide, 3, 8, KPX_TYPE_MONO));
    ASSERT_TRUE(bmpSetFrame(stack, 1));
    ASSERT_TRUE(fltRank(src, stack, 1.5, 0.0, 1, 0, KPX_NO_BUFFER));
    EXPECT_EQ(3, bmpGetFrameCount(stack));
    EXPECT_EQ(6u, bmpReadPixel(stack, 2, 2, 1));
    bmpSetFrame(stack, 0);
    EXPECT_EQ(0u, bmpReadPixel(stack, 2, 2, 1));
}

TEST(KpxRankFilter, SigmaMeansOfNearValues)
{
    Scoped ramped{imgAlloc(1, 1, 1)};
    makeValues(ramped, kSide, kSide, ramp(kSide * kSide));
    Scoped dst{imgAlloc(1, 1, 1)};
    // A sigma that takes in everything is the rounded box mean.
    ASSERT_TRUE(fltSigma(ramped, dst, 1.5, 1000.0, 1, 0, KPX_NO_BUFFER));
    EXPECT_EQ(12u, bmpReadPixel(dst, 2, 2, 1));
    EXPECT_EQ(2u, bmpReadPixel(dst, 0, 0, 1));  // (0 0 1 0 0 1 5 5 6) / 9
    // Sigma 0 keeps every pixel.
    ASSERT_TRUE(fltSigma(ramped, dst, 2.5, 0.0, 1, 0, KPX_NO_BUFFER));
    EXPECT_EQ(ramp(kSide * kSide), readValues(dst));

    // A spike stays (nothing near it); its neighbours ignore it.
    std::vector<uint32_t> flat(kSide * kSide, 100);
    flat[12] = 200;
    flat[7] = 104;
    flat[8] = 101;
    Scoped spiky{imgAlloc(1, 1, 1)};
    makeValues(spiky, kSide, kSide, flat);
    ASSERT_TRUE(fltSigma(spiky, dst, 1.5, 10.0, 1, 0, KPX_NO_BUFFER));
    EXPECT_EQ(200u, bmpReadPixel(dst, 2, 2, 1));
    // (1, 1) sees 100 seven times, 104 and the spike: 804 / 8 = 100.5, up.
    EXPECT_EQ(101u, bmpReadPixel(dst, 1, 1, 1));
    ASSERT_TRUE(fltSigma(spiky, dst, 1.5, 3.0, 1, 0, KPX_NO_BUFFER));
    EXPECT_EQ(100u, bmpReadPixel(dst, 1, 1, 1));  // the 104 is 4 away
    EXPECT_EQ(103u, bmpReadPixel(dst, 2, 1, 1));  // 104 sees only itself and 101: 102.5, up
}

TEST(KpxRankFilter, RefusedCallsChangeNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Scoped src{imgAlloc(1, 1, 1)};
    makeValues(src, kSide, kSide, ramp(kSide * kSide));
    Scoped dst{imgAlloc(kSide, kSide, 1)};
    bmpClear(dst, 9, KPX_NO_BUFFER);
    Scoped empty{imgAlloc(1, 1, 1)};
    bmpFree(empty);
    Scoped wrongMask{imgAlloc(4, 4, 1)};
    struct Case {
        const char* what;
        WORD source, destination;
        double radius, value;
        int mode, flags;
        WORD mask;
    };
    const Case cases[] = {
        {"mode 0", src, dst, 1.5, 0.5, 0, 0, KPX_NO_BUFFER},
        {"mode 2", src, dst, 1.5, 0.5, 2, 0, KPX_NO_BUFFER},
        {"flags", src, dst, 1.5, 0.5, 1, 1, KPX_NO_BUFFER},
        {"negative radius", src, dst, -0.5, 0.5, 1, 0, KPX_NO_BUFFER},
        {"radius NaN", src, dst, nan, 0.5, 1, 0, KPX_NO_BUFFER},
        {"radius too large", src, dst, 1000.5, 0.5, 1, 0, KPX_NO_BUFFER},
        {"infinite radius", src, dst, std::numeric_limits<double>::infinity(), 0.5, 1, 0, KPX_NO_BUFFER},
        {"value NaN", src, dst, 1.5, nan, 1, 0, KPX_NO_BUFFER},
        {"value negative", src, dst, 1.5, -0.01, 1, 0, KPX_NO_BUFFER},
        {"no source", KPX_NO_BUFFER, dst, 1.5, 0.5, 1, 0, KPX_NO_BUFFER},
        {"empty source", empty, dst, 1.5, 0.5, 1, 0, KPX_NO_BUFFER},
        {"no destination", src, KPX_NO_BUFFER, 1.5, 0.5, 1, 0, KPX_NO_BUFFER},
        {"destination 255", src, 255, 1.5, 0.5, 1, 0, KPX_NO_BUFFER},
        {"mask of another size", src, dst, 1.5, 0.5, 1, 0, wrongMask},
        {"empty mask", src, dst, 1.5, 0.5, 1, 0, empty},
        {"unallocated region", WORD(src | 0x4000), dst, 1.5, 0.5, 1, 0, KPX_NO_BUFFER},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(fltRank(c.source, c.destination, c.radius, c.value, c.mode, c.flags, c.mask)) << c.what;
        EXPECT_FALSE(fltSigma(c.source, c.destination, c.radius, c.value, c.mode, c.flags, c.mask)) << c.what;
        EXPECT_EQ(std::vector<uint32_t>(kSide * kSide, 9), readValues(dst)) << c.what;
    }
    EXPECT_FALSE(fltRank(src, dst, 1.5, 1.01, 1, 0, KPX_NO_BUFFER));
    // The mask must not be the image that the result replaces.
    Scoped other{imgAlloc(kSide, kSide, 2)};
    EXPECT_FALSE(fltRank(src, other, 1.5, 0.5, 1, 0, other));
    EXPECT_EQ(2, bmpGetDimension(other, nullptr, nullptr));
}

}  // namespace
