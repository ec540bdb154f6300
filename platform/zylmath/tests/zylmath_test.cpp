/*
 * Checks the range, smoothing, envelope and point-to-line functions on short inputs whose answers
 * can be worked out by hand. Most smoothing results come through one helper, which checks the
 * status and hands back the output, while in-place runs and refused arguments call the filter
 * directly. Each test builds its own data and shares nothing with the others, so their order does
 * not matter.
 */
#include "zylmath/zylmath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<double> filtered(const std::vector<double>& v, uint16_t half, uint16_t derivative)
{
    // The prefill of -1 makes samples that the filter leaves unwritten show up in the comparisons.
    std::vector<double> out(v.size(), -1.0);
    // EXPECT rather than ASSERT, because the fatal form needs a function that returns void.
    EXPECT_EQ(MAT_OK, matSavitzkyGolay(v.data(), uint32_t(v.size()), out.data(), half,
                                       derivative, 0, nullptr, nullptr, nullptr));
    return out;
}

TEST(MatGetRange, MinimumMaximumAndRange)
{
    std::vector<double> v{3.0, -2.5, 7.0, 1.0};
    double lo = 0, hi = 0, range = 0;
    EXPECT_EQ(MAT_OK, matGetRange(v.data(), 4, &lo, &hi, &range));
    EXPECT_EQ(-2.5, lo);
    EXPECT_EQ(7.0, hi);
    EXPECT_EQ(9.5, range);
    // Each output not wanted may be null; the call still succeeds.
    EXPECT_EQ(MAT_OK, matGetRange(v.data(), 4, nullptr, &hi, nullptr));
    EXPECT_EQ(MAT_BAD_ARGUMENT, matGetRange(v.data(), 0, &lo, &hi, &range));
}

// A quadratic fit reproduces any quadratic exactly, ends included.
TEST(MatSavitzkyGolay, ExactOnQuadratics)
{
    std::vector<double> v;
    for (int i = 0; i < 40; ++i)
        v.push_back(2.0 + 0.5 * i - 0.03 * i * i);
    for (uint16_t half : {1, 3, 5}) {
        auto smooth = filtered(v, half, 0);
        auto slope = filtered(v, half, 1);
        auto curve = filtered(v, half, 2);
        for (int i = 0; i < 40; ++i) {
            EXPECT_NEAR(v[size_t(i)], smooth[size_t(i)], 1e-12) << i;
            EXPECT_NEAR(0.5 - 0.06 * i, slope[size_t(i)], 1e-12) << i;
            // The second derivative is the full one, 2 x -0.03 = -0.06, not the bare quadratic
            // coefficient; the spacing is one sample.
            EXPECT_NEAR(-0.06, curve[size_t(i)], 1e-12) << i;
        }
    }
}

TEST(MatSavitzkyGolay, InPlaceAndShortProfiles)
{
    std::vector<double> v{1, 5, 2, 8, 3, 9, 4};
    // Taken before the next call overwrites v with its own result.
    auto expected = filtered(v, 2, 0);
    EXPECT_EQ(MAT_OK, matSavitzkyGolay(v.data(), 7, v.data(), 2, 0, 0, nullptr, nullptr, nullptr));
    EXPECT_EQ(expected, v);

    // Window wider than the profile: it shrinks to the profile (3 samples:
    // the quadratic goes through all of them).
    std::vector<double> three{1.0, 4.0, 2.0};
    EXPECT_EQ(three, filtered(three, 3, 0));
    std::vector<double> two{1.0, 4.0};
    // Two samples fix only a straight line, so the slope is 4 - 1 = 3 at both ends.
    EXPECT_EQ((std::vector<double>{3.0, 3.0}), filtered(two, 3, 1));
}

TEST(MatSavitzkyGolay, RejectsBadArguments)
{
    std::vector<double> v(10, 1.0), out(10);
    // The three refusals are, in turn, a derivative above 2, a half width of 0 and an empty
    // profile.
    EXPECT_EQ(MAT_BAD_ARGUMENT, matSavitzkyGolay(v.data(), 10, out.data(), 3, 3, 0, nullptr, nullptr, nullptr));
    EXPECT_EQ(MAT_BAD_ARGUMENT, matSavitzkyGolay(v.data(), 10, out.data(), 0, 0, 0, nullptr, nullptr, nullptr));
    EXPECT_EQ(MAT_BAD_ARGUMENT, matSavitzkyGolay(v.data(), 0, out.data(), 3, 0, 0, nullptr, nullptr, nullptr));
}

// The midline of the envelopes keeps a straight flank where it is and
// removes a one-sample spike.
TEST(MatMeanEnvelope, KeepsStraightFlanksAndFlattensSpikes)
{
    std::vector<double> ramp;
    for (int i = 0; i < 40; ++i)
        ramp.push_back(i < 10 ? 0.0 : i < 30 ? (i - 10) * 5.0 : 100.0);
    std::vector<double> out(40);
    // Three passes of half-width 2 round the corners over 6 samples.
    ASSERT_EQ(MAT_OK, matMeanEnvelope(ramp.data(), 40, out.data(), 3, 4, nullptr, nullptr, nullptr));
    // The corners sit at samples 10 and 30; rounding over 6 samples reaches 16 from the left and
    // 24 from the right, so only this middle stretch must match exactly.
    for (int i = 16; i <= 24; ++i)
        EXPECT_DOUBLE_EQ(ramp[size_t(i)], out[size_t(i)]) << i;
    EXPECT_DOUBLE_EQ(0.0, out[0]);
    EXPECT_DOUBLE_EQ(100.0, out[39]);

    std::vector<double> spike(21, 5.0);
    spike[10] = 45.0;
    ASSERT_EQ(MAT_OK, matMeanEnvelope(spike.data(), 21, out.data(), 1, 2, nullptr, nullptr, nullptr));
    // Midway between the peak of 45 and the level of 5 around it: (45 + 5) / 2 = 25.
    EXPECT_DOUBLE_EQ(25.0, out[10]);
    EXPECT_DOUBLE_EQ(5.0, out[0]);
}

TEST(MatMeanEnvelope, WidthZeroCopiesNegativeIsRejected)
{
    std::vector<double> v{1, 9, 2}, out(3);
    EXPECT_EQ(MAT_OK, matMeanEnvelope(v.data(), 3, out.data(), 3, 0, nullptr, nullptr, nullptr));
    EXPECT_EQ(v, out);
    EXPECT_EQ(MAT_BAD_ARGUMENT, matMeanEnvelope(v.data(), 3, out.data(), 3, -1, nullptr, nullptr, nullptr));
}

TEST(MatDistanceToLine2D, DistanceFootAndParameter)
{
    VEC4 p0{0, 0, 0, 1}, p1{4, 0, 0, 1}, q{1, 3, 0, 1};
    VEC4 foot{};
    double t = 0;
    EXPECT_DOUBLE_EQ(3.0, matCalcDistanceToLine2D(&p0, &p1, &q, 0, &foot, &t));
    EXPECT_DOUBLE_EQ(1.0, foot.x);
    EXPECT_DOUBLE_EQ(0.0, foot.y);
    EXPECT_DOUBLE_EQ(1.0, foot.w);
    // The parameter is the foot's fraction of the way from p0 to p1: 1 of 4 units.
    EXPECT_DOUBLE_EQ(0.25, t);
    VEC4 below{1, -3, 0, 1};
    // With the fourth argument 1 the side shows in the sign: this point, right of the direction
    // from p0 to p1, comes out negative, while 0 gives the plain distance.
    EXPECT_DOUBLE_EQ(-3.0, matCalcDistanceToLine2D(&p0, &p1, &below, 1, nullptr, nullptr));
    EXPECT_DOUBLE_EQ(3.0, matCalcDistanceToLine2D(&p0, &p1, &below, 0, nullptr, nullptr));
    // A line of one point: distance to that point.
    VEC4 r{3, 4, 0, 1};
    EXPECT_DOUBLE_EQ(5.0, matCalcDistanceToLine2D(&p0, &p0, &r, 0, nullptr, &t));
    EXPECT_EQ(0.0, t);
}

}  // namespace
