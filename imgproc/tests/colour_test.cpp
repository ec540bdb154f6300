// Hue arithmetic, combining picked ranges, the cube grid, colour
// classification and paint, and model conversion of colour boxes.
#include "colour_internal.h"
#include "imgproc_fixture.h"

#include <kpx/colour.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using imgproctest::ScopedImage;
using imgproctest::ScopedThreshold;
using imgproctest::colourObject;

// Pins the circular arithmetic that the range code depends on: snapping to the hue grid, signed
// distance, the middle of a range and membership.
TEST(HueArithmetic, CaseTable)
{
    // The grid step is 360 / 768 = 0.46875 degrees. 359.9 is 767.8 steps, rounds to 768 and wraps
    // to 0. Negative input fits adding half a step and cutting toward zero: -1.0 is -2.13 steps,
    // becomes -1.63, then -1, which wraps to step 767, or 359.53125.
    struct Snap {
        double in, out;
    } snaps[] = {{359.9, 0.0}, {-1.0, 359.53125}, {-0.2, 0.0}, {0.46875, 0.46875}, {720.0, 0.0}, {-769.0, 311.25}};
    for (const Snap& s : snaps)
        EXPECT_EQ(imgproc::hueSnap(s.in), s.out) << s.in;
    // The difference is a - b taken the short way round, and a half turn comes out as +180 in
    // either order. The middle follows the range upward from a to b, so swapping the ends moves
    // it: 10 to 350 has its middle at 180, 350 to 10 at 0.
    struct Pair {
        double a, b, difference, middle;
    } pairs[] = {{10, 350, 20, 180}, {350, 10, -20, 0}, {180, 0, 180, 270}, {0, 180, 180, 90}};
    for (const Pair& p : pairs) {
        EXPECT_EQ(imgproc::hueDifference(p.a, p.b), p.difference) << p.a << " " << p.b;
        EXPECT_EQ(imgproc::hueMiddle(p.a, p.b), p.middle) << p.a << " " << p.b;
    }
    // Both ends belong to the range, and from > to means it passes through 0. Equal ends select
    // one hue, not the whole circle. The tested hue is folded first, so 375 counts as 15.
    struct Range {
        double from, to, h;
        bool in;
    } ranges[] = {{330, 30, 5, true}, {330, 30, 100, false}, {30, 30, 30, true}, {30, 30, 31, false},
                  {330, 30, 330, true}, {10, 20, 375, true}};
    for (const Range& r : ranges)
        EXPECT_EQ(imgproc::hueInRange(r.from, r.to, r.h), r.in) << r.from << ".." << r.to << " " << r.h;
}

// A cut moves one bound just past the pick, on the channel that loses least. In "cut the cheapest
// channel" raising red's low to 11 drops 11 values, lowering blue's high to 239 would drop 16, and
// green would lose over 150, so red is cut. If the pick misses the range on one channel, nothing
// needs cutting.
TEST(CombiningPicks, CaseTable)
{
    struct Case {
        const char* what;
        // Makes channel 0 a circular hue. In the hue cuts only the hue bounds move, and the side
        // holding the range's middle stays: 90..210 has its middle at 150, so a pick of 75..120
        // lifts the low end one step past 120, to 120.46875. A pick over the middle leaves only
        // the low hue.
        bool hsi;
        // 0 replaces the range with the pick, 1 widens it to hold the pick, -1 cuts the pick out.
        int op;
        double low[3], high[3], pickLow[3], pickHigh[3], wantLow[3], wantHigh[3];
    } cases[] = {
        {"replace", false, 0, {0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {255, 0, 0}, {255, 0, 0}, {255, 0, 0}},
        {"widen with a pick inside", false, 1, {10, 10, 10}, {200, 200, 200}, {20, 30, 40}, {50, 60, 70},
         {10, 10, 10}, {200, 200, 200}},
        {"widen", false, 1, {10, 10, 10}, {200, 200, 200}, {5, 30, 40}, {50, 220, 70}, {5, 10, 10},
         {200, 220, 200}},
        {"cut the cheapest channel", false, -1, {0, 0, 0}, {255, 255, 255}, {0, 100, 240}, {10, 150, 255},
         {11, 0, 0}, {255, 255, 255}},
        {"cut from above", false, -1, {0, 0, 0}, {100, 255, 255}, {90, 0, 0}, {255, 255, 255}, {0, 0, 0},
         {89, 255, 255}},
        {"cut with green already outside", false, -1, {0, 50, 0}, {255, 100, 255}, {0, 150, 0}, {255, 200, 255},
         {0, 50, 0}, {255, 100, 255}},
        {"hue cut inside a wrapped range", true, -1, {352.5, 0, 0}, {30, 255, 255}, {15, 10, 10}, {22.5, 20, 20},
         {352.5, 0, 0}, {14.53125, 255, 255}},
        {"hue cut over the low end", true, -1, {90, 0, 0}, {210, 255, 255}, {75, 0, 0}, {120, 255, 255},
         {120.46875, 0, 0}, {210, 255, 255}},
        {"hue cut covering the middle collapses", true, -1, {90, 0, 0}, {120, 255, 255}, {75, 0, 0},
         {150, 255, 255}, {90, 0, 0}, {90, 255, 255}},
        {"hue widen upward", true, 1, {90, 50, 50}, {120, 60, 60}, {105, 40, 55}, {150, 70, 58}, {90, 40, 50},
         {150, 70, 60}},
        {"hue widen across zero", true, 1, {15, 0, 0}, {45, 255, 255}, {345, 0, 0}, {30, 255, 255}, {345, 0, 0},
         {45, 255, 255}},
        {"hue widen by a pick that covers", true, 1, {90, 0, 0}, {120, 255, 255}, {75, 0, 0}, {150, 255, 255},
         {75, 0, 0}, {150, 255, 255}},
    };
    for (const Case& c : cases) {
        // colCombineRanges changes the bounds in place, so each case works on copies of its
        // constant table row.
        double low[3] = {c.low[0], c.low[1], c.low[2]}, high[3] = {c.high[0], c.high[1], c.high[2]};
        imgproc::colCombineRanges(low, high, c.pickLow, c.pickHigh, c.hsi, c.op);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(low[k], c.wantLow[k]) << c.what << ", channel " << k;
            EXPECT_EQ(high[k], c.wantHigh[k]) << c.what << ", channel " << k;
        }
    }
}

// Coordinates 0 to 6 on three axes give 7 * 7 * 7 = 343 points, stored as triples. Point i holds i
// % 7, i / 7 % 7 and i / 49, so the second coordinate first becomes 1 at point 7.
TEST(Cube, PointsAndLimits)
{
    // The three extra ints stay at -1 unless a point too many is written.
    std::vector<int> out(343 * 3 + 3, -1);
    EXPECT_EQ(geoSetCube(out.data(), 3, 343, 0, 6), 1);
    EXPECT_EQ(out[3], 1) << "first coordinate fastest";
    EXPECT_EQ(out[7 * 3 + 1], 1);
    EXPECT_EQ(out[342 * 3 + 2], 6);
    EXPECT_EQ(out[343 * 3], -1);
    std::fill(out.begin(), out.end(), -1);
    // One point short of the full cube: the call reports 0 but still fills the 342 points there is
    // room for.
    EXPECT_EQ(geoSetCube(out.data(), 3, 342, 0, 6), 0);
    EXPECT_EQ(out[341 * 3 + 2], 6);
    EXPECT_EQ(out[342 * 3], -1) << "the last point is not written";
    std::fill(out.begin(), out.end(), -1);
    EXPECT_EQ(geoSetCube(out.data(), 3, 0, 0, 6), 0);
    EXPECT_EQ(geoSetCube(out.data(), 3, -5, 0, 6), 0);
    EXPECT_EQ(out[0], -1) << "no count, nothing written";
    // With no coordinates the cube has 7^0 = 1 point, so a count of 1 is enough.
    EXPECT_EQ(geoSetCube(out.data(), 0, 1, 0, 6), 1);
}

// An RGB image of the given pixels (0x00RRGGBB) in one row.
WORD colourRow(const std::vector<uint32_t>& pixels)
{
    WORD b = imgAlloc(int(pixels.size()), 1, 3);
    std::vector<uint8_t> row;
    for (uint32_t p : pixels) {
        // Bytes go in blue first, the order bmpWriteRow takes; colourValues below undoes the same
        // packing.
        row.push_back(uint8_t(p));
        row.push_back(uint8_t(p >> 8));
        row.push_back(uint8_t(p >> 16));
    }
    bmpWriteRow(b, 0, 0, int(pixels.size()), row.data(), 0);
    return b;
}

std::vector<uint32_t> colourValues(WORD b, int width)
{
    std::vector<uint8_t> row(size_t(width) * 3);
    bmpReadRow(b, 0, 0, width, row.data(), 0);
    std::vector<uint32_t> out;
    for (int x = 0; x < width; ++x)
        out.push_back(uint32_t(row[size_t(x) * 3] | row[size_t(x) * 3 + 1] << 8 | row[size_t(x) * 3 + 2] << 16));
    return out;
}

TEST(ColourClassification, SoftEdgesAndReversedBounds)
{
    // Red 100..150 (steps beyond: 98, 99 | 151, 152), green and blue any.
    ScopedImage source(colourRow({98u << 16, 99u << 16, 100u << 16, 150u << 16, 151u << 16, 152u << 16, 0}));
    ScopedThreshold rgb(colourObject(3, {{100, 150, 0, 255, 0, 255}}));
    ScopedImage grey(imgAlloc(7, 1, 1));
    // A non-zero fifth argument asks for soft edges: pixels inside get 200, and outside each step
    // of distance takes off 1. Red 98 is 2 below 100 and gives 198; red 0 is 100 below and gives
    // 100. With 0 the result is plain 255 or 0.
    ASSERT_TRUE(bmpRGBToGray(source, grey, rgb, -1, 200, 0xFFFF));
    EXPECT_EQ(imgproctest::greyValues(grey, 7, 1, 1), (std::vector<uint32_t>{198, 199, 200, 200, 199, 198, 100}))
        << "200 less the distance beyond the nearer edge";

    ScopedThreshold reversed(colourObject(3, {{150, 100, 0, 255, 0, 255}}));
    ASSERT_TRUE(bmpRGBToGray(source, grey, reversed, -1, 0, 0xFFFF));
    EXPECT_EQ(imgproctest::greyValues(grey, 7, 1, 1), (std::vector<uint32_t>{0, 0, 255, 0, 0, 0, 0}))
        << "a reversed range selects its high value alone";
}

TEST(ColourClassification, HueRangesWrapAndGreysLieInEveryHue)
{
    // Hues by the engine's conversion of pure colours: red 0, green 256,
    // blue 512 steps (0, 120 and 240 degrees).
    ScopedImage source(colourRow({0xFF0000, 0x00FF00, 0x0000FF, 0x808080, 0xFF00FF}));
    // Low above high makes the hue range run 300 through 0 to 60. Magenta at 300 sits exactly on
    // the included end.
    ScopedThreshold wrapped(colourObject(5, {{300, 60, 1, 255, 0, 255}}));
    ScopedImage grey(imgAlloc(5, 1, 1));
    ASSERT_TRUE(bmpRGBToGray(source, grey, wrapped, -1, 0, 0xFFFF));
    EXPECT_EQ(imgproctest::greyValues(grey, 5, 1, 1), (std::vector<uint32_t>{255, 0, 0, 0, 255}))
        << "red and magenta on both sides of 0; grey fails saturation 1..255";
    // Only green at 120 degrees has a hue in range. The grey pixel passes as well because
    // saturation may now be 0.
    ScopedThreshold anySaturation(colourObject(5, {{100, 140, 0, 255, 0, 255}}));
    ASSERT_TRUE(bmpRGBToGray(source, grey, anySaturation, -1, 0, 0xFFFF));
    EXPECT_EQ(imgproctest::greyValues(grey, 5, 1, 1), (std::vector<uint32_t>{0, 255, 0, 255, 0}))
        << "a grey pixel lies inside every hue range";

    // Soft hue edges: one and two steps beyond 120 degrees.
    ScopedThreshold edge(colourObject(5, {{0, 120 - 2 * 0.46875, 0, 255, 0, 255}}));
    ScopedImage green(colourRow({0x00FF00}));
    ScopedImage one(imgAlloc(1, 1, 1));
    ASSERT_TRUE(bmpRGBToGray(green, one, edge, -1, 200, 0xFFFF));
    EXPECT_EQ(imgproctest::greyValues(one, 1, 1, 1)[0], 196u);
    ScopedThreshold nearer(colourObject(5, {{0, 120 - 0.46875, 0, 255, 0, 255}}));
    ASSERT_TRUE(bmpRGBToGray(green, one, nearer, -1, 200, 0xFFFF));
    EXPECT_EQ(imgproctest::greyValues(one, 1, 1, 1)[0], 199u);
}

TEST(ColourClassification, NumberingPhaseChoiceAndInactivePhases)
{
    ScopedImage source(colourRow({0x101010, 0x606060, 0xC0C0C0}));
    // The phases overlap on purpose: 0xC0 lies in all three. Mode -2 writes the phase's number,
    // and the last matching phase wins, giving 3.
    ScopedThreshold h(colourObject(3, {{0, 255, 0, 255, 0, 255}, {0x50, 255, 0, 255, 0, 255}, {0xB0, 255, 0, 255, 0, 255}}));
    ScopedImage grey(imgAlloc(3, 1, 1));
    ASSERT_TRUE(bmpRGBToGray(source, grey, h, -2, 0, 0xFFFF));
    EXPECT_EQ(imgproctest::greyValues(grey, 3, 1, 1), (std::vector<uint32_t>{1, 2, 3}));
    // A mode of 0 or more is a zero-based phase index. Phase 1 starts at red 0x50, so 0x10 drops
    // out and the other two pixels get 255.
    ASSERT_TRUE(bmpRGBToGray(source, grey, h, 1, 0, 0xFFFF));
    EXPECT_EQ(imgproctest::greyValues(grey, 3, 1, 1), (std::vector<uint32_t>{0, 255, 255}));
    EXPECT_EQ(bmpRGBToGray(source, grey, h, 3, 0, 0xFFFF), 0) << "phase beyond the count";
    // With phase 1 off, 0x60 falls back to phase 0 and gets 1. 0xC0 still matches phase 2, now the
    // second active one, and gets 2.
    cthrSetPhaseType(h, 1, 0);
    ASSERT_TRUE(bmpRGBToGray(source, grey, h, -2, 0, 0xFFFF));
    EXPECT_EQ(imgproctest::greyValues(grey, 3, 1, 1), (std::vector<uint32_t>{1, 1, 2}))
        << "the disabled phase is skipped and the later ones renumbered";

    ScopedThreshold greyObject(thrCreate(0, 10));
    EXPECT_EQ(bmpRGBToGray(source, grey, greyObject, -1, 0, 0xFFFF), 0);
    ScopedImage greySource(imgAlloc(3, 1, 1));
    EXPECT_EQ(bmpRGBToGray(greySource, grey, h, -1, 0, 0xFFFF), 0) << "a grey source";
}

TEST(ColourClassification, BinarisedImagesAndInPlaceCalls)
{
    ScopedImage source(colourRow({0xFF0000, 0x00FF00}));
    ScopedThreshold red(colourObject(3, {{200, 255, 0, 50, 0, 50}}));
    ScopedImage binary(imgAlloc(2, 1, 1));
    ASSERT_TRUE(bmpBinarizeRGB(source, binary, red, -1, 0xFFFF));
    // The type separates a binarised result from a grey one, which reports 256 below, although
    // both hold 0 and 255 here.
    EXPECT_EQ(bmpGetType(binary), 0x500);
    EXPECT_EQ(imgproctest::greyValues(binary, 2, 1, 1), (std::vector<uint32_t>{255, 0}));

    ScopedImage fresh(imgAlloc(1, 1, 1));
    // After this, fresh still names a handle but has no image behind it, so the call must create
    // the destination itself.
    imgFree(fresh);
    ASSERT_TRUE(bmpRGBToGray(source, fresh, red, -1, 0, 0xFFFF));
    EXPECT_EQ(bmpGetType(fresh), 256) << "a destination without image becomes grey";

    ScopedImage same(colourRow({0xFF0000, 0x00FF00}));
    // Source and destination are the same handle: the colour pixels must all be classified before
    // the one-channel result takes their place.
    ASSERT_TRUE(bmpRGBToGray(same, same, red, -1, 0, 0xFFFF));
    EXPECT_EQ(bmpGetDimension(same, nullptr, nullptr), 1);
    EXPECT_EQ(imgproctest::greyValues(same, 2, 1, 1), (std::vector<uint32_t>{255, 0}));
}

TEST(ColourPaint, PhasesInTheirColours)
{
    ScopedImage source(colourRow({0xFF0000, 0x00FF00, 0x0000FF}));
    ScopedThreshold h(colourObject(3, {{200, 255, 0, 255, 0, 255}, {0, 255, 200, 255, 0, 255}}));
    // Null bounds with a count of 0 change the colour and leave the box alone. COLORREF keeps red
    // in the low byte, so 0x00FFFF reads back as 0xFFFF00 in the row values.
    cthrSetPhase(h, 0, nullptr, nullptr, 0, 0x00FFFF, nullptr);  // yellow (COLORREF)
    cthrSetPhase(h, 1, nullptr, nullptr, 0, 0xFF00FF, nullptr);  // magenta
    cthrSetPhaseType(h, 1, 0);
    ScopedImage painted(imgAlloc(3, 1, 3));
    KPXIMGBIND bind[2] = {{source, KPX_ROLE_SOURCE, nullptr}, {painted, KPX_ROLE_DESTINATION, nullptr}};
    // The painting function works on the bound buffers, not on handles. Each acquire is paired
    // with bmp_GetOldImgBuff before the result is read back through the handle.
    ASSERT_TRUE(bmp_GetNewImgBuff(bind, 2));
    EXPECT_TRUE(imgproc::colPaintPhases(bind[0].image, bind[1].image, h, -1, 2));
    bmp_GetOldImgBuff(bind, 2);
    EXPECT_EQ(colourValues(painted, 3), (std::vector<uint32_t>{0xFFFF00, 0xFF00FF, 0x0000FF}))
        << "a disabled phase is painted too; others keep the source";
    ASSERT_TRUE(bmp_GetNewImgBuff(bind, 2));
    // In mode 3 the phase index only picks the colour. Green lies outside phase 0 yet stays,
    // because phase 1 covers it even while disabled; blue lies in no phase and turns yellow. Red
    // is red again, so the unpainted pixels come from the source, not from the earlier result.
    EXPECT_TRUE(imgproc::colPaintPhases(bind[0].image, bind[1].image, h, 0, 3));
    // An index beyond the phases is refused, and the check below shows that the previous result
    // stays.
    EXPECT_FALSE(imgproc::colPaintPhases(bind[0].image, bind[1].image, h, 5, 1));
    bmp_GetOldImgBuff(bind, 2);
    EXPECT_EQ(colourValues(painted, 3), (std::vector<uint32_t>{0xFF0000, 0x00FF00, 0xFFFF00}))
        << "mode 3 paints what lies outside every phase";
}

TEST(ColourModels, ConvertingBoxes)
{
    // The first box is the single colour red and must become a single hue. The second also allows
    // blue up to 60, which pulls the hue from 0 back below 360, so its range has to wrap.
    ScopedThreshold h(colourObject(3, {{255, 255, 0, 0, 0, 0}, {200, 255, 0, 0, 0, 60}}));
    // The object is converted in place; 5 is the hue model and 3 is RGB.
    ASSERT_TRUE(cthrCvtRGB_HSI(h, 5));
    UINT attribute = 0;
    cthrGetInfo(h, nullptr, &attribute, nullptr, 0, nullptr, nullptr);
    EXPECT_EQ(attribute, 5u);
    double low[3], high[3];
    ASSERT_TRUE(cthrGetPhase(h, 0, low, high, 3, nullptr, nullptr, 0));
    EXPECT_EQ(low[0], high[0]) << "one hue";
    EXPECT_EQ(low[0], 0.0);
    ASSERT_TRUE(cthrGetPhase(h, 1, low, high, 3, nullptr, nullptr, 0));
    EXPECT_GT(low[0], high[0]) << "red to a little blue straddles 0 degrees: a wrapped range";
    EXPECT_GT(low[0], 300.0);
    EXPECT_EQ(high[0], 0.0);
    EXPECT_TRUE(cthrCvtRGB_HSI(h, 5)) << "the same model: nothing to do";
    ASSERT_TRUE(cthrCvtRGB_HSI(h, 3));
    ASSERT_TRUE(cthrGetPhase(h, 0, low, high, 3, nullptr, nullptr, 0));
    // Going to hue and back rounds the values, so the bounds are compared within 2.
    EXPECT_NEAR(low[0], 255, 2);
    EXPECT_NEAR(high[1], 0, 2);
    ScopedThreshold grey(thrCreate(0, 1));
    EXPECT_FALSE(cthrCvtRGB_HSI(grey, 5));
}

}  // namespace

namespace {

TEST(ColourHistograms, OnePassAndHueCounts)
{
    ScopedImage source(colourRow({0xFF0000, 0xFF0000, 0x808080, 0x00FF00}));
    std::vector<int> rgb[3], hsi[3];
    for (auto& v : rgb)
        v.assign(256, 0);
    // Hue needs 768 bins, one per 0.46875 degree step; the other channels have 256. A shorter hue
    // vector would be overrun.
    hsi[0].assign(768, 0);
    hsi[1].assign(256, 0);
    hsi[2].assign(256, 0);
    int* rgbPointers[3] = {rgb[0].data(), rgb[1].data(), rgb[2].data()};
    int* hsiPointers[3] = {hsi[0].data(), hsi[1].data(), hsi[2].data()};
    KPXIMGBIND bind[1] = {{source, KPX_ROLE_SOURCE, nullptr}};
    ASSERT_TRUE(bmp_GetNewImgBuff(bind, 1));
    ASSERT_TRUE(imgproc::colHistograms(bind[0].image, rgbPointers, hsiPointers));
    bmp_GetOldImgBuff(bind, 1);
    EXPECT_EQ(rgb[0][255], 2);
    EXPECT_EQ(rgb[0][0x80], 1);
    EXPECT_EQ(rgb[1][255], 1);
    EXPECT_EQ(hsi[1][0], 1) << "the grey pixel has no saturation";
    const int saturation = 255;  // of pure colours
    // Each pixel adds its saturation to its hue bin, so two reds add 2 * 255 = 510 to bin 0. A
    // grey pixel adds 0, and its undefined hue does no harm. Green at 120 degrees is bin 120 /
    // 0.46875 = 256.
    EXPECT_EQ(hsi[0][0], 2 * saturation) << "hue bins weighted by saturation";
    EXPECT_EQ(hsi[0][256], saturation);

    ASSERT_TRUE(imgproc::colHueToPixelCounts(hsi[0].data(), hsi[1].data()));
    // The divisor is the rounded mean saturation over all four pixels, grey included: 765 / 4 =
    // 191.25, so 191. Integer division then turns 510 into 2, the number of red pixels.
    int centre = int((255.0 * 3) / 4 + 0.5);
    EXPECT_EQ(hsi[0][0], 2 * saturation / centre);

    std::vector<int> hue(768, 7), none(256, 0);
    // Ten pixels, all of saturation 0, make the mean 0. The call must return false and leave the
    // hue bins as they were.
    none[0] = 10;
    EXPECT_FALSE(imgproc::colHueToPixelCounts(hue.data(), none.data())) << "a grey image: no division by 0";
    EXPECT_EQ(hue[5], 7);
}

}  // namespace
