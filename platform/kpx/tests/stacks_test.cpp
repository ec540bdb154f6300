// Stacks: frames, frame and stack properties, Z scales and projections.
#include "kpx_fixture.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using kpxtest::Scoped;

// Each frame gets its own value at the same pixel, so a single read tells which frame is current.
// Selection, refusal and appending are then checked against that.
TEST(KpxStacks, FramesAreSelectedAndAppended)
{
    Scoped s{80};
    ASSERT_TRUE(bmpCreateStack(80, 3, 2, 3, 16, KPX_TYPE_MONO));
    EXPECT_TRUE(bmpIsStack(80));
    EXPECT_EQ(3, bmpGetFrameCount(80));
    EXPECT_EQ(0, bmpGetFrame(80));
    // The values 1000, 1001 and 1002 need the 16-bit pixels chosen above. The loop ends on frame
    // 2, so frame 1 has to be selected again before it is read.
    for (int f = 0; f < 3; ++f) {
        ASSERT_TRUE(bmpSetFrame(80, f));
        bmpWritePixel(80, 1, 1, DWORD(1000 + f), 1);
    }
    ASSERT_TRUE(bmpSetFrame(80, 1));
    EXPECT_EQ(1001u, bmpReadPixel(80, 1, 1, 1));
    // With three frames the valid indexes are 0 to 2. Both refused calls must leave the selection
    // at 1 rather than clamp it.
    EXPECT_FALSE(bmpSetFrame(80, 3));
    EXPECT_FALSE(bmpSetFrame(80, -1));
    EXPECT_EQ(1, bmpGetFrame(80));
    // New frames go behind the existing ones, 3 + 2 = 5, and the current frame stays where it was.
    ASSERT_TRUE(bmpAppendFrame(80, 2));
    EXPECT_EQ(5, bmpGetFrameCount(80));
    EXPECT_EQ(1, bmpGetFrame(80));
    ASSERT_TRUE(bmpSetFrame(80, 4));
    // Pixel (1, 1) was written in frames 0 to 2 only, so the zero shows that an appended frame
    // starts blank and is no copy of the current one.
    EXPECT_EQ(0u, bmpReadPixel(80, 1, 1, 1));
    EXPECT_FALSE(bmpAppendFrame(80, 0));
    EXPECT_FALSE(bmpAppendFrame(80, -3));
    EXPECT_FALSE(bmpAppendFrame(80, 70000));
    EXPECT_FALSE(bmpCreateStack(81, 3, 2, 0, 8, KPX_TYPE_MONO));
    // A single image is not a stack; empty buffers have no frames.
    Scoped one{imgAlloc(2, 2, 1)};
    EXPECT_FALSE(bmpIsStack(one));
    EXPECT_EQ(0, bmpGetFrameCount(200));
    // An empty buffer answers -1 because 0 is a valid index, the one a new stack reports.
    EXPECT_EQ(-1, bmpGetFrame(200));
    EXPECT_FALSE(bmpAppendFrame(200, 1));
}

TEST(KpxStacks, FrameAndStackProperties)
{
    Scoped s{82};
    ASSERT_TRUE(bmpCreateStack(82, 2, 2, 4, 8, KPX_TYPE_MONO));
    // Values pass through untyped pointers, so the variable must have the type that belongs to the
    // property number: LONG for 1, double for 3.
    LONG page = 17;
    ASSERT_TRUE(bmpSetFrameProp(82, 2, 1, &page));
    LONG back = 0;
    ASSERT_TRUE(bmpGetFrameProp(82, 2, 1, &back));
    EXPECT_EQ(17, back);
    double z = 0;
    ASSERT_TRUE(bmpGetFrameProp(82, 3, 3, &z));
    EXPECT_DOUBLE_EQ(3.0, z);  // no position given: the index
    z = 12.5;
    ASSERT_TRUE(bmpSetFrameProp(82, 3, 3, &z));
    double nan = std::numeric_limits<double>::quiet_NaN();
    // A position must be a number. Index 4 is one past the last of the four frames, and a null
    // target for reading is refused too.
    EXPECT_FALSE(bmpSetFrameProp(82, 3, 3, &nan));
    EXPECT_FALSE(bmpSetFrameProp(82, 4, 3, &z));
    EXPECT_FALSE(bmpSetFrameProp(82, 0, 2, &z));
    EXPECT_FALSE(bmpGetFrameProp(82, 0, 3, nullptr));

    // Numeric stack properties come back as the return value, so the pointer may be null. An unset
    // one gives 0.
    EXPECT_EQ(0, bmpGetStackProp(82, 3, nullptr));
    LONG kind = 1000;
    ASSERT_TRUE(bmpSetStackProp(82, 1, &kind));
    EXPECT_EQ(1000, bmpGetStackProp(82, 1, nullptr));
    KPXUNIT unit{};
    // Property 9 is a structure: it arrives through the pointer and the return value only reports
    // success. A stack without a unit counts in pixels.
    EXPECT_TRUE(bmpGetStackProp(82, 9, &unit));
    EXPECT_EQ(KPX_UNIT_PIXEL, unit.kind);
    // The exponent is the power of ten applied to the metre, so -6 means micrometres.
    KPXUNIT micrometre{KPX_UNIT_METRE, -6, 1};
    ASSERT_TRUE(bmpSetStackProp(82, 9, &micrometre));
    bmpGetStackProp(82, 9, &unit);
    EXPECT_EQ(-6, unit.exponent);
    EXPECT_FALSE(bmpSetStackProp(82, 1, nullptr));
    // An empty buffer also gives 0, so this result alone can't be told from an unset property.
    EXPECT_EQ(0, bmpGetStackProp(200, 1, nullptr));
}

TEST(KpxStacks, ZScaleOffsetsAndXYAdaptedSpacing)
{
    Scoped s{83};
    ASSERT_TRUE(bmpCreateStack(83, 2, 2, 3, 8, KPX_TYPE_MONO));
    std::vector<double> z(3);
    // The last argument decides what happens when no frame has a position: 0 reports no offsets, 1
    // falls back to the frame indexes 0, 1, 2.
    EXPECT_EQ(0, bmpGetZOffsetArrayFromStack(83, z.data(), nullptr, 0));
    EXPECT_EQ(3, bmpGetZOffsetArrayFromStack(83, z.data(), nullptr, 1));
    EXPECT_DOUBLE_EQ(2.0, z[2]);
    // The positions become 5.0, 5.5 and 6.0. The first is the offset expected below, and the step
    // of 0.5 is the spacing.
    for (int f = 0; f < 3; ++f) {
        double position = 5.0 + 0.5 * f;
        bmpSetFrameProp(83, f, 3, &position);
    }
    KPXUNIT micrometre{KPX_UNIT_METRE, -6, 1};
    bmpSetStackProp(83, 9, &micrometre);
    std::vector<KPXUNIT> units(3);
    ASSERT_EQ(3, bmpGetZOffsetArrayFromStack(83, z.data(), units.data(), 0));
    EXPECT_DOUBLE_EQ(6.0, z[2]);
    EXPECT_EQ(-6, units[1].exponent);
    double offset = 0, spacing = 0;
    KPXUNIT unit{};
    ASSERT_TRUE(bmpGetStackScaleZ(83, &offset, &spacing, &unit));
    EXPECT_DOUBLE_EQ(5.0, offset);
    EXPECT_DOUBLE_EQ(0.5, spacing);
    EXPECT_EQ(KPX_UNIT_METRE, unit.kind);
    // X calibrated in millimetres: 0.5 µm is 0.0005 mm.
    KPXUNIT millimetre{KPX_UNIT_METRE, -3, 1};
    ASSERT_TRUE(kpxSetProperty(83, KPX_PROPERTY_UNIT_X, KPX_PROP_BINARY, &millimetre, sizeof millimetre));
    double adapted = 0;
    ASSERT_TRUE(bmpGetXYAdaptedStackScaleZ(83, &adapted));
    // The factor is 10^-6 / 10^-3 = 0.001, so 0.5 becomes 0.0005. The tolerance leaves room for
    // rounding in the conversion.
    EXPECT_NEAR(0.0005, adapted, 1e-15);
    // Pixels in X cannot take a spacing in micrometres.
    KPXUNIT pixel{KPX_UNIT_PIXEL, 0, 1};
    kpxSetProperty(83, KPX_PROPERTY_UNIT_X, KPX_PROP_BINARY, &pixel, sizeof pixel);
    EXPECT_FALSE(bmpGetXYAdaptedStackScaleZ(83, &adapted));
    // Both uncalibrated: the spacing in pixels.
    bmpSetStackProp(83, 9, &pixel);
    ASSERT_TRUE(bmpGetXYAdaptedStackScaleZ(83, &adapted));
    EXPECT_DOUBLE_EQ(0.5, adapted);
    EXPECT_FALSE(bmpGetXYAdaptedStackScaleZ(83, nullptr));
}

// A 4 × 3 stack of 5 frames whose pixel (x, y) of frame z is 10·z + x + y.
void makeRampStack(WORD number)
{
    // ASSERT_TRUE returns from this helper only; the calling test would carry on. The largest
    // pixel is 40 + 3 + 2 = 45, well within 8 bits.
    ASSERT_TRUE(bmpCreateStack(number, 4, 3, 5, 8, KPX_TYPE_MONO));
    for (int z = 0; z < 5; ++z) {
        bmpSetFrame(number, z);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                bmpWritePixel(number, x, y, DWORD(10 * z + x + y), 1);
    }
    // Writing leaves frame 4 current. Going back to 0 gives the callers a known starting frame,
    // which the projection test checks again at its end.
    bmpSetFrame(number, 0);
}

TEST(KpxStacks, ProjectionsAlongEachAxis)
{
    Scoped s{84};
    makeRampStack(84);
    Scoped d{85};
    // The two arguments of expected are the result's column and row. What they stand for changes
    // with the axis, hence the differing parameter names in the table.
    struct Case {
        int axis;
        DWORD mode;
        int slice;
        int width;
        int height;
        int bytes;
        // Expected value at (x, y) of the result.
        DWORD (*expected)(int x, int y);
    };
    // As the expected values show, mode 4 takes the maximum, 2 the minimum, 1 the sum and 8 the
    // single slice given. The sum along Z is 10 · (0 + 1 + 2 + 3 + 4) + 5 · (x + y); without the
    // end frames it is 10 · (1 + 2 + 3) + 3 · (x + y). Sums are expected in two bytes even where
    // one would hold them.
    const Case cases[] = {
        // Seen along Z: width × height.
        {2, 4, 0, 4, 3, 1, [](int x, int y) { return DWORD(40 + x + y); }},
        {2, 2, 0, 4, 3, 1, [](int x, int y) { return DWORD(x + y); }},
        {2, 1, 0, 4, 3, 2, [](int x, int y) { return DWORD(100 + 5 * (x + y)); }},
        {2, 8, 3, 4, 3, 1, [](int x, int y) { return DWORD(30 + x + y); }},
        // Seen along X: frames columns, height rows.
        {0, 4, 0, 5, 3, 1, [](int z, int y) { return DWORD(10 * z + 3 + y); }},
        {0, 8, 1, 5, 3, 1, [](int z, int y) { return DWORD(10 * z + 1 + y); }},
        // Seen along Y: width columns, frames rows.
        {1, 2, 0, 4, 5, 1, [](int x, int z) { return DWORD(10 * z + x); }},
        {1, 8, 2, 4, 5, 1, [](int x, int z) { return DWORD(10 * z + x + 2); }},
        // Leaving out the first and the last frame.
        {2, 2 | 0x40000000, 0, 4, 3, 1, [](int x, int y) { return DWORD(10 + x + y); }},
        {2, 1 | 0x40000000, 0, 4, 3, 2, [](int x, int y) { return DWORD(60 + 3 * (x + y)); }},
    };
    for (const Case& c : cases) {
        // Buffer 85 is used again for each case, so every projection must also replace the size
        // and pixel width left by the one before.
        ASSERT_TRUE(bmpComputeProjection(84, 85, c.axis, c.mode, c.slice, 1.0, 1.0)) << c.axis << " " << c.mode;
        WORD w = 0, h = 0;
        EXPECT_EQ(c.bytes, bmpGetDimension(85, &w, &h));
        ASSERT_EQ(c.width, w) << c.axis << " " << c.mode;
        ASSERT_EQ(c.height, h) << c.axis << " " << c.mode;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(c.expected(x, y), bmpReadPixel(85, x, y, 1)) << c.axis << " " << c.mode << " @" << x << "," << y;
    }
    // The source's current frame stays.
    EXPECT_EQ(0, bmpGetFrame(84));
}

TEST(KpxStacks, ProjectionZoomsAndStretchesZ)
{
    Scoped s{86};
    makeRampStack(86);
    Scoped d{87};
    ASSERT_TRUE(bmpComputeProjection(86, 87, 2, 4, 0, 2.0, 1.0));
    WORD w = 0, h = 0;
    bmpGetDimension(87, &w, &h);
    EXPECT_EQ(8, w);
    EXPECT_EQ(6, h);
    EXPECT_EQ(40u + 1 + 2, bmpReadPixel(87, 3, 5, 1));  // nearest: (1, 2)
    // Seen along Y with Z zoom 2: ten rows.
    ASSERT_TRUE(bmpComputeProjection(86, 87, 1, 2, 0, 1.0, 2.0));
    bmpGetDimension(87, &w, &h);
    EXPECT_EQ(4, w);
    EXPECT_EQ(10, h);
    // Row 5 at zoom 2 comes from frame 5 / 2 = 2, whose smallest value in column 0 is 10 · 2 + 0 +
    // 0 = 20.
    EXPECT_EQ(20u, bmpReadPixel(87, 0, 5, 1));
    // Respecting the ratio: Z spacing 2 µm over X scale 0.5 µm stretches Z by 4.
    for (int f = 0; f < 5; ++f) {
        double position = 2.0 * f;
        bmpSetFrameProp(86, f, 3, &position);
    }
    KPXUNIT micrometre{KPX_UNIT_METRE, -6, 1};
    bmpSetStackProp(86, 9, &micrometre);
    kpxSetProperty(86, KPX_PROPERTY_UNIT_X, KPX_PROP_BINARY, &micrometre, sizeof micrometre);
    double half = 0.5;
    kpxSetProperty(86, KPX_PROPERTY_SCALE_X, KPX_PROP_DOUBLE, &half, sizeof half);
    // Calibration alone changes nothing: without the ratio flag the five frames still give five
    // rows.
    ASSERT_TRUE(bmpComputeProjection(86, 87, 1, 2, 0, 1.0, 1.0 + 0x0 * 1.0));
    bmpGetDimension(87, &w, &h);
    EXPECT_EQ(5, h);
    // The flag 0x80000000 brings in the ratio 2.0 / 0.5 = 4, so 5 frames become 20 rows.
    ASSERT_TRUE(bmpComputeProjection(86, 87, 1, 2 | 0x80000000, 0, 1.0, 1.0));
    bmpGetDimension(87, &w, &h);
    EXPECT_EQ(20, h);
}

TEST(KpxStacks, ProjectionRefusals)
{
    Scoped s{88};
    makeRampStack(88);
    Scoped d{89};
    EXPECT_FALSE(bmpComputeProjection(88, 89, 3, 4, 0, 1.0, 1.0));   // axis
    EXPECT_FALSE(bmpComputeProjection(88, 89, 2, 16, 0, 1.0, 1.0));  // mode
    EXPECT_FALSE(bmpComputeProjection(88, 89, 2, 3, 0, 1.0, 1.0));   // two kinds
    EXPECT_FALSE(bmpComputeProjection(88, 89, 2, 8, 5, 1.0, 1.0));   // slice
    EXPECT_FALSE(bmpComputeProjection(88, 89, 0, 8, -1, 1.0, 1.0));
    EXPECT_FALSE(bmpComputeProjection(88, 89, 2, 4, 0, 0.0, 1.0));   // zoom
    EXPECT_FALSE(bmpComputeProjection(88, 89, 2, 4, 0, 1.0, -1.0));
    EXPECT_FALSE(bmpComputeProjection(88, 89, 2, 4, 0, std::numeric_limits<double>::infinity(), 1.0));
    EXPECT_FALSE(bmpComputeProjection(88, 89, 2, 4, 0, 1e6, 1.0));    // too large
    EXPECT_FALSE(bmpComputeProjection(200, 89, 2, 4, 0, 1.0, 1.0));
    EXPECT_FALSE(bmpComputeProjection(88, KPX_NO_BUFFER, 2, 4, 0, 1.0, 1.0));
    // The source may be the destination.
    ASSERT_TRUE(bmpComputeProjection(88, 88, 2, 4, 0, 1.0, 1.0));
    // The one-frame result replaces the whole stack. The value 45 = 40 + 3 + 2 is from the last
    // frame, so the source must be read before it is overwritten.
    EXPECT_EQ(1, bmpGetFrameCount(88));
    EXPECT_EQ(45u, bmpReadPixel(88, 3, 2, 1));
}

}  // namespace
