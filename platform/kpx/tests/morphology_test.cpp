// Work images and their morphology as the separator runs them: copies,
// inversion, binomial and hysteresis smoothing, erosion and dilation over
// neighbourhood tables (square and hexagonal), conditional erosion,
// regional minima, the watershed, and grey dilation with structuring
// elements.
#include "filter_images.h"
#include "kpx/filters.h"
#include "kpx/morphology.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using kpxtest::makeValues;
using kpxtest::readValues;
using kpxtest::Scoped;

// A work image on a buffer, freed at the end of a scope.
struct Work {
    HKPXIMG handle;
    explicit Work(HKPXIMG h) : handle(h) {}
    ~Work() { wi_Free(handle); }
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;
    operator HKPXIMG() const { return handle; }
};

// A neighbourhood table of flat points.
std::vector<LONG> table(const std::vector<std::pair<int, int>>& points, bool hexagonal = false)
{
    std::vector<LONG> t{LONG(points.size()), hexagonal ? 1 : 0, 0, 0};
    for (auto [dx, dy] : points)
        t.insert(t.end(), {dx, dy, 0});
    return t;
}

std::vector<LONG> square3() { return table({{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}); }
// The hexagonal neighbourhood of radius 1 of a pixel in a shifted row.
std::vector<LONG> hexagon() { return table({{0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0}, {0, 1}, {1, 1}}, true); }

std::vector<uint32_t> onePixel(int w, int h, int x, int y, uint32_t value)
{
    std::vector<uint32_t> v(size_t(w) * size_t(h), 0);
    v[size_t(y) * size_t(w) + size_t(x)] = value;
    return v;
}

TEST(KpxWorkImages, CopiesSharingAndCombination)
{
    Scoped a{imgAlloc(1, 1, 1)};
    makeValues(a, 4, 2, {10, 20, 30, 40, 50, 60, 70, 250});
    Work wa{wi_CreateFromBMP(a)};
    ASSERT_NE(nullptr, wa.handle);
    Work view{wi_CreateFromImg(wa)};
    Work copy{wi_Duplicate(wa)};
    EXPECT_TRUE(wiShareImage(wa, view));
    EXPECT_FALSE(wiShareImage(wa, copy));
    ASSERT_TRUE(wi_NOT(view));
    EXPECT_EQ((std::vector<uint32_t>{245, 235, 225, 215, 205, 195, 185, 5}), readValues(a));
    // The copy kept the old values: adding them back gives the full range.
    ASSERT_TRUE(wi_Calc(wa, copy, 1));
    EXPECT_EQ(std::vector<uint32_t>(8, 255), readValues(a));
    ASSERT_TRUE(wi_Calc(wa, copy, 2));
    EXPECT_EQ((std::vector<uint32_t>{245, 235, 225, 215, 205, 195, 185, 5}), readValues(a));
    EXPECT_FALSE(wi_Calc(wa, copy, 3));  // not an operation
    // Points outside read 0 and are skipped when written.
    POINT points[] = {{1, 0}, {9, 9}, {3, 1}};
    LONG values[3] = {-1, -1, -1};
    EXPECT_EQ(2, wi_ReadPtLong(wa, points, 3, values));
    EXPECT_EQ(235, values[0]);
    EXPECT_EQ(0, values[1]);
    const LONG written[] = {300, 7, -4};
    EXPECT_EQ(2, wi_WritePtLong(wa, points, 3, written));
    EXPECT_EQ(255u, bmpReadPixel(a, 1, 0, 1));
    EXPECT_EQ(0u, bmpReadPixel(a, 3, 1, 1));
    // Colour has no work image.
    Scoped rgb{imgAlloc(3, 3, 3)};
    EXPECT_EQ(nullptr, wi_CreateFromBMP(rgb));
}

TEST(KpxWorkImages, BinomialSmoothing)
{
    // Order 2 (weights 1 2 1 / 4) along rows of a single peak; edges repeat.
    Scoped a{imgAlloc(1, 1, 1)};
    makeValues(a, 5, 1, {0, 0, 100, 0, 0});
    Work w{wi_CreateFromBMP(a)};
    ASSERT_TRUE(wi_Binomial(w, 2, 0));
    EXPECT_EQ((std::vector<uint32_t>{0, 25, 50, 25, 0}), readValues(a));
    // Rounded halves up: 1 2 1 over 0 2 0 gives 0.5 → 1 beside the centre.
    makeValues(a, 3, 3, onePixel(3, 3, 1, 1, 2));
    Work w2{wi_CreateFromBMP(a)};
    ASSERT_TRUE(wi_Binomial(w2, 0, 2));
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 0, 0, 1, 0, 0, 1, 0}), readValues(a));
    // A constant image stays constant at the largest order.
    makeValues(a, 70, 3, std::vector<uint32_t>(210, 77));
    Work w3{wi_CreateFromBMP(a)};
    ASSERT_TRUE(wi_Binomial(w3, 64, 64));
    EXPECT_EQ(std::vector<uint32_t>(210, 77), readValues(a));
    EXPECT_FALSE(wi_Binomial(w3, 65, 0));
    EXPECT_FALSE(wi_Binomial(w3, -1, 0));
}

TEST(KpxWorkImages, HysteresisSmoothingAccumulates)
{
    // A constant image contributes its value four times per call; a second
    // call adds four more, limited to the sum's range.
    Scoped src{imgAlloc(1, 1, 1)};
    makeValues(src, 9, 7, std::vector<uint32_t>(63, 40));
    Scoped sum{imgAlloc(1, 1, 1)};
    makeValues(sum, 9, 7, std::vector<uint32_t>(63, 0), 2);
    Work s{wi_CreateFromBMP(src)};
    Work t{wi_CreateFromBMP(sum)};
    ASSERT_TRUE(wi_Hysteresis(s, t, 4, 26, 0, 1, 0));
    EXPECT_EQ(std::vector<uint32_t>(63, 160), readValues(sum));
    ASSERT_TRUE(wi_Hysteresis(s, t, 8, 26, 0, 1, 0));
    EXPECT_EQ(std::vector<uint32_t>(63, 320), readValues(sum));
    // A step of 100 within a hard band of 200 is never followed: each row
    // pass keeps its starting value, each column pass the pixel's own.
    makeValues(src, 4, 1, {0, 0, 100, 100});
    Scoped sum8{imgAlloc(1, 1, 1)};
    makeValues(sum8, 4, 1, {0, 0, 0, 0}, 2);
    Work s2{wi_CreateFromBMP(src)};
    Work t2{wi_CreateFromBMP(sum8)};
    ASSERT_TRUE(wi_Hysteresis(s2, t2, 1, 200, 0, 1, 0));
    // Forwards 0, backwards 100, and twice the value itself down and up.
    EXPECT_EQ((std::vector<uint32_t>{100, 100, 300, 300}), readValues(sum8));
    // Without a band the follower is the signal.
    makeValues(sum8, 4, 1, {0, 0, 0, 0}, 2);
    Work t3{wi_CreateFromBMP(sum8)};
    ASSERT_TRUE(wi_Hysteresis(s2, t3, 1, 0, 0, 1, 0));
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 400, 400}), readValues(sum8));
    EXPECT_FALSE(wi_Hysteresis(s2, t3, 1, 0, 0, 2, 0));
    EXPECT_FALSE(wi_Hysteresis(s2, t3, 0, 0, 0, 1, 0));
}

struct ErodeDilateCase {
    const char* name;
    std::vector<LONG> table;
    int erode;
    int repeat;
    int hexConversion;
    std::vector<uint32_t> in;  // 5 × 3
    std::vector<uint32_t> out;
};

TEST(KpxMorphology, ErodeDilateTable)
{
    const ErodeDilateCase cases[] = {
        {"dilate square", square3(), 0, 0, 0, onePixel(5, 3, 2, 1, 9),
         {0, 9, 9, 9, 0, 0, 9, 9, 9, 0, 0, 9, 9, 9, 0}},
        {"dilate square twice", square3(), 0, 1, 0, onePixel(5, 3, 2, 1, 9), std::vector<uint32_t>(15, 9)},
        {"erode square", square3(), 1, 0, 0, {9, 9, 9, 9, 9, 9, 9, 0, 9, 9, 9, 9, 9, 9, 9},
         {9, 0, 0, 0, 9, 9, 0, 0, 0, 9, 9, 0, 0, 0, 9}},
        // Row 1 is shifted (1 + 0 odd): its neighbours above and below are
        // at dx 0 and 1.
        {"dilate hexagon, shifted row", hexagon(), 0, 0, 0, onePixel(5, 3, 2, 1, 9),
         {0, 0, 9, 9, 0, 0, 9, 9, 9, 0, 0, 0, 9, 9, 0}},
        // With the conversion set row 1 is not shifted: dx -1 and 0.
        {"dilate hexagon, plain row", hexagon(), 0, 0, 1, onePixel(5, 3, 2, 1, 9),
         {0, 9, 9, 0, 0, 0, 9, 9, 9, 0, 0, 9, 9, 0, 0}},
        {"dilate over a one-sided table", table({{0, 0}, {1, 0}}), 0, 0, 0, {5, 0, 0, 0, 0, 5, 0, 0, 0, 0, 5, 0, 0, 0, 250},
         {5, 0, 0, 0, 0, 5, 0, 0, 0, 0, 5, 0, 0, 250, 250}},
    };
    for (const auto& c : cases) {
        int saved = morSetHexConversion(c.hexConversion);
        Scoped a{imgAlloc(1, 1, 1)};
        makeValues(a, 5, 3, c.in);
        Scoped b{imgAlloc(5, 3, 1)};
        Work wa{wi_CreateFromBMP(a)};
        Work wb{wi_CreateFromBMP(b)};
        EXPECT_TRUE(wiErodeDilate(wb, wa, nullptr, c.table.data(), c.erode, c.repeat, 0)) << c.name;
        EXPECT_EQ(c.out, readValues(b)) << c.name;
        morSetHexConversion(saved);
    }
    // Point values: dilation adds, erosion subtracts, limited to the range.
    Scoped a{imgAlloc(1, 1, 1)};
    makeValues(a, 3, 1, {10, 200, 10});
    Work wa{wi_CreateFromBMP(a)};
    std::vector<LONG> lifted{1, 0, 0, 0, 0, 0, 100};
    ASSERT_TRUE(wiErodeDilate(wa, wa, nullptr, lifted.data(), 0, 0, 0));
    EXPECT_EQ((std::vector<uint32_t>{110, 255, 110}), readValues(a));
    ASSERT_TRUE(wiErodeDilate(wa, wa, nullptr, lifted.data(), 1, 1, 0));
    EXPECT_EQ((std::vector<uint32_t>{0, 55, 0}), readValues(a));
}

TEST(KpxMorphology, MasksAndRefusedTables)
{
    Scoped a{imgAlloc(1, 1, 1)};
    makeValues(a, 3, 3, onePixel(3, 3, 1, 1, 200));
    Scoped m{imgAlloc(1, 1, 1)};
    makeValues(m, 3, 3, {1, 0, 0, 0, 0, 0, 0, 0, 1});
    Work wa{wi_CreateFromBMP(a)};
    Work wm{wi_CreateFromBMP(m)};
    auto t = square3();
    ASSERT_TRUE(wiErodeDilate(wa, wa, wm, t.data(), 0, 0, 0));
    EXPECT_EQ((std::vector<uint32_t>{200, 0, 0, 0, 200, 0, 0, 0, 200}), readValues(a));
    // Gradient: dilation minus erosion.
    makeValues(a, 3, 3, {10, 10, 10, 10, 50, 10, 10, 10, 10});
    Scoped g{imgAlloc(3, 3, 1)};
    Work wa2{wi_CreateFromBMP(a)};
    Work wg{wi_CreateFromBMP(g)};
    ASSERT_TRUE(wiGradient(wg, wa2, nullptr, t.data(), 1, 0));
    EXPECT_EQ(std::vector<uint32_t>(9, 40), readValues(g));
    const std::vector<std::vector<LONG>> refused = {
        {0, 0, 0, 0},                  // no point
        {1, 2, 0, 0, 0, 0, 0},         // neither square nor hexagonal
        {1, 0, 0, 0, 1001, 0, 0},      // too far
        {10001, 0, 0, 0},              // too many
    };
    for (const auto& r : refused)
        EXPECT_FALSE(wiErodeDilate(wa2, wa2, nullptr, r.data(), 0, 0, 0)) << r[0];
    EXPECT_FALSE(wiErodeDilate(wa2, wa2, nullptr, nullptr, 0, 0, 0));
    EXPECT_FALSE(wiErodeDilate(wa2, wa2, nullptr, t.data(), 0, 1001, 0));
    EXPECT_FALSE(wiGradient(wg, wa2, nullptr, t.data(), 0, 0));
    EXPECT_EQ(-1, morSetHexConversion(2));
}

TEST(KpxWorkImages, SigmaSmoothingAsTheBufferFilter)
{
    // With ratio 1 and equal bands the work-image filter is fltSigma; a
    // ratio of 3 keeps the neighbourhood within its row at radius 2.5.
    Scoped a{imgAlloc(1, 1, 1)};
    kpxtest::makeImage(a, 23, 17, KPX_TYPE_MONO, 1, 9);
    Scoped expected{imgAlloc(1, 1, 1)};
    bmpFree(expected);
    ASSERT_TRUE(fltSigma(a, expected, 2.5, 40, 1, 0, KPX_NO_BUFFER));
    Scoped b{imgAlloc(23, 17, 1)};
    Work wa{wi_CreateFromBMP(a)};
    Work wb{wi_CreateFromBMP(b)};
    ASSERT_TRUE(wiSigma(wb, wa, nullptr, 2.5, 1.0, 40, 40, 1, 0));
    EXPECT_EQ(readValues(expected), readValues(b));
    makeValues(a, 3, 3, {0, 90, 0, 30, 60, 90, 0, 90, 0});
    Work row{wi_CreateFromBMP(a)};
    Scoped c{imgAlloc(3, 3, 1)};
    Work wc{wi_CreateFromBMP(c)};
    ASSERT_TRUE(wiSigma(wc, row, nullptr, 2.5, 3.0, 1000, 1000, 1, 0));
    EXPECT_EQ(60u, bmpReadPixel(c, 1, 1, 1));  // (30 + 60 + 90) / 3
    EXPECT_FALSE(wiSigma(wc, row, nullptr, 2.5, 0.0, 1, 1, 1, 0));
    EXPECT_FALSE(wiSigma(wc, row, nullptr, 2.5, 1.0, 1, 1, 0, 0));
}

TEST(KpxMorphology, ConditionalErosionRemovesShallowMinima)
{
    // Two pits: depth 5 at x = 2 and depth 30 at x = 7 in a plateau of 100.
    std::vector<uint32_t> row{100, 100, 95, 100, 100, 100, 100, 70, 100, 100};
    Scoped a{imgAlloc(1, 1, 1)};
    makeValues(a, 10, 1, row);
    Work cur{wi_CreateFromBMP(a)};
    Work c2{wi_Duplicate(cur)};
    ASSERT_TRUE(wi_CondErode(c2, cur, -10, KPX_NEIGHBOURS_EIGHT, 0, 0x7FFFFFFF, 0));
    POINT pts[10];
    LONG v[10];
    for (int i = 0; i < 10; ++i)
        pts[i] = {i, 0};
    wi_ReadPtLong(c2, pts, 10, v);
    // The shallow pit is filled to 100 (raised by 10, eroded back to the
    // plateau's level), the deep one is kept at 80 = 70 + 10.
    EXPECT_EQ((std::vector<LONG>{100, 100, 100, 100, 100, 100, 100, 80, 100, 100}), std::vector<LONG>(v, v + 10));
    // A finite number of steps moves one pixel per step.
    Work c3{wi_Duplicate(cur)};
    ASSERT_TRUE(wi_CondErode(c3, cur, -10, KPX_NEIGHBOURS_FOUR, 0, 1, 0));
    wi_ReadPtLong(c3, pts, 10, v);
    EXPECT_EQ((std::vector<LONG>{110, 105, 105, 105, 110, 110, 100, 80, 100, 110}), std::vector<LONG>(v, v + 10));
    EXPECT_FALSE(wi_CondErode(c3, cur, 0, 3, 0, 1, 0));
    EXPECT_FALSE(wi_CondErode(c3, cur, 0, 1, 1, 1, 0));
}

TEST(KpxMorphology, RegionalMinimaAndWatershed)
{
    // Two basins (values falling towards x = 1 and x = 7) meeting at a
    // ridge at x = 4, in three rows.
    const std::vector<uint32_t> profile{20, 10, 20, 30, 40, 30, 20, 10, 20};
    std::vector<uint32_t> values;
    for (int y = 0; y < 3; ++y)
        values.insert(values.end(), profile.begin(), profile.end());
    Scoped a{imgAlloc(1, 1, 1)};
    makeValues(a, 9, 3, values);
    Work wa{wi_CreateFromBMP(a)};
    HKPXBLOBS minima = wi_GetMin(wa);
    ASSERT_NE(nullptr, minima);
    ASSERT_EQ(2, minima->count);
    EXPECT_EQ(1, minima->blobs[0].position.x);
    EXPECT_EQ(1, minima->blobs[0].position.y);  // the plateau's middle pixel
    EXPECT_EQ(3, minima->blobs[0].pixelCount);
    EXPECT_EQ(7, minima->blobs[1].position.x);
    double distance = 0;
    EXPECT_EQ(1, bobs_NearestBob(minima, 6.0, 0.0, 0, &distance));
    EXPECT_DOUBLE_EQ(std::sqrt(2.0), distance);
    EXPECT_EQ(-1, bobs_NearestBob(minima, 6.0, 0.0, 1, nullptr));  // no blob carries flag 1

    Scoped lines{imgAlloc(9, 3, 1)};
    Work wl{wi_CreateFromBMP(lines)};
    ASSERT_TRUE(wi_WaterShed(wa, nullptr, wl, minima));
    std::vector<uint32_t> expected;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 9; ++x)
            expected.push_back(x == 4 ? 255 : 0);
    EXPECT_EQ(expected, readValues(lines));
    // A mask keeps the flood out: the right basin is not reached past x = 5,
    // so no line forms.
    Scoped m{imgAlloc(1, 1, 1)};
    std::vector<uint32_t> maskValues;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 9; ++x)
            maskValues.push_back(x == 4 ? 0 : 1);
    makeValues(m, 9, 3, maskValues);
    Work wm{wi_CreateFromBMP(m)};
    ASSERT_TRUE(wi_WaterShed(wa, wm, wl, minima));
    EXPECT_EQ(std::vector<uint32_t>(27, 0), readValues(lines));
    EXPECT_TRUE(bobs_Free(minima));
    EXPECT_FALSE(bobs_Free(minima));

    // A marker beyond the image is refused.
    POINT outside{20, 0};
    KPXBLOB blob{};
    blob.pixelCount = 1;
    blob.pixels = &outside;
    KPXBLOBSET set{1, &blob};
    EXPECT_FALSE(wi_WaterShed(wa, nullptr, wl, &set));
    EXPECT_FALSE(bobs_Free(&set));
}

TEST(KpxMorphology, FlatImageIsOneMinimum)
{
    Scoped a{imgAlloc(1, 1, 1)};
    makeValues(a, 6, 4, std::vector<uint32_t>(24, 3), 2);
    Work wa{wi_CreateFromBMP(a)};
    HKPXBLOBS minima = wi_GetMin(wa);
    ASSERT_NE(nullptr, minima);
    ASSERT_EQ(1, minima->count);
    EXPECT_EQ(24, minima->blobs[0].pixelCount);
    Scoped lines{imgAlloc(6, 4, 1)};
    Work wl{wi_CreateFromBMP(lines)};
    ASSERT_TRUE(wi_WaterShed(wa, nullptr, wl, minima));
    EXPECT_EQ(std::vector<uint32_t>(24, 0), readValues(lines));
    bobs_Free(minima);
}

TEST(KpxStructuringElements, DilationWithTheSearchTables)
{
    // The 3 × 3 table of the pattern search: (M 0 0), (0 0 0), (M 0 0).
    const LONG M = KPX_MOR_OUTSIDE;
    const LONG three[] = {M, 0, 0, 0, 0, 0, M, 0, 0};
    HKPXSTRUCT element = morCreateStruct(1, 3, 3, 1, three);
    ASSERT_NE(nullptr, element);
    Scoped a{imgAlloc(1, 1, 1)};
    makeValues(a, 5, 5, onePixel(5, 5, 2, 2, 100));
    ASSERT_TRUE(morDilate(a, a, element));
    // destination(p) = max source(p - d): the peak spreads to p = peak + d
    // for the seven points d of the element.
    const std::vector<uint32_t> expected{
        0, 0, 0,   0,   0,  //
        0, 0, 100, 100, 0,  //
        0, 100, 100, 100, 0,  //
        0, 0, 100, 100, 0,  //
        0, 0, 0,   0,   0,
    };
    EXPECT_EQ(expected, readValues(a));
    EXPECT_TRUE(morDestroyStruct(element));
    // Values are added and limited; colour channel by channel.
    const LONG lift[] = {50};
    HKPXSTRUCT one = morCreateStruct(1, 1, 1, 1, lift);
    Scoped rgb{imgAlloc(2, 1, 3)};
    const uint8_t px[] = {10, 220, 0, 1, 2, 3};
    bmpWriteRow(rgb, 0, 0, 2, px, 0);
    Scoped out{imgAlloc(1, 1, 1)};
    bmpFree(out);
    ASSERT_TRUE(morDilate(rgb, out, one));
    EXPECT_EQ((std::vector<uint8_t>{60, 255, 50, 51, 52, 53}), kpxtest::readImage(out));
    morDestroyStruct(one);
    const LONG none[] = {M};
    EXPECT_EQ(nullptr, morCreateStruct(1, 1, 1, 1, none));
    EXPECT_EQ(nullptr, morCreateStruct(2, 1, 1, 1, lift));
    EXPECT_EQ(nullptr, morCreateStruct(1, 256, 1, 1, lift));
    EXPECT_FALSE(morDestroyStruct(nullptr));
}

}  // namespace
