/*
 * Checks the binary layout of the records and the small helpers around them: shifting and
 * mirroring sample indices, counting extrema, finding the nearest sample and rounding up to a
 * step. The tests share no state and compare against literal results.
 */
#include "pfw/pfw.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <vector>

namespace {

TEST(PfwRecords, LayoutOfTheRecords)
{
    EXPECT_EQ(368u, sizeof(PFW_MEASUREPARAM));
    EXPECT_EQ(24u, offsetof(PFW_MEASUREPARAM, minPeriodGap));
    EXPECT_EQ(96u, offsetof(PFW_MEASUREPARAM, startX));
    EXPECT_EQ(132u, offsetof(PFW_MEASUREPARAM, rightBkgPercent));
    // Four points of 20 bytes make the 80, each a 4-byte index and two doubles without padding.
    EXPECT_EQ(80u, sizeof(PFW_POINTS));
    EXPECT_EQ(20u, offsetof(PFW_POINTS, edge));
    EXPECT_EQ(44u, sizeof(PFW_PEAK));
    EXPECT_EQ(124u, sizeof(PFW_HOOKDATA));
    EXPECT_EQ(28u, offsetof(PFW_HOOKDATA, points));
}

TEST(PfwRecords, ShiftPeakAndPoint)
{
    PFW_PEAK peak{1, 10, 11, 12, 13, 14, 20, 21, 22, 23, -1};
    EXPECT_EQ(1, pfwShiftPeak(&peak, 5));
    EXPECT_EQ(1, peak.kind);
    EXPECT_EQ(15, peak.leftTop);
    EXPECT_EQ(28, peak.rightFoot);
    // A steep index of -1 gets no special treatment: it is shifted like the others, -1 + 5 = 4.
    EXPECT_EQ(4, peak.rightSteep);
    EXPECT_EQ(0, pfwShiftPeak(nullptr, 5));

    PFW_POINTS points{};
    points.top.index = 3;
    points.base.index = 7;
    EXPECT_EQ(1, pfwShiftPoint(&points, -2));
    // The unary plus passes a value, since a packed field cannot bind to the reference GoogleTest
    // takes.
    EXPECT_EQ(1, +points.top.index);
    EXPECT_EQ(-2, +points.edge.index);
    EXPECT_EQ(5, +points.base.index);
    EXPECT_EQ(0, pfwShiftPoint(nullptr, 1));
}

TEST(PfwRecords, MirrorPeakSwapsTheFlanks)
{
    // Each index i becomes 100 - i and changes flank: the right top 20 turns into the left top 80.
    PFW_PEAK peak{0, 10, 11, 12, 13, -1, 20, 21, 22, 23, 24};
    EXPECT_EQ(1, pfwMirrorPeak(&peak, 100));
    EXPECT_EQ(0, peak.kind);
    EXPECT_EQ(80, peak.leftTop);
    EXPECT_EQ(77, peak.leftFoot);
    EXPECT_EQ(76, peak.leftSteep);
    EXPECT_EQ(90, peak.rightTop);
    EXPECT_EQ(87, peak.rightFoot);
    EXPECT_EQ(101, peak.rightSteep);  // -1 becomes mirror + 1
    EXPECT_EQ(0, pfwMirrorPeak(nullptr, 100));
}

TEST(PfwRecords, MinMaxCountOverThePeriod)
{
    PFW_MEASUREPARAM p{};
    // Only the low three bits belong to the period: 011 holds two set bits, the maxima, and one
    // clear bit, the minimum. The fourth bit must not be counted.
    p.edgePattern = 0b1011;
    p.peaksPerPeriod = 3;
    int32_t maxima = -1, minima = -1;
    EXPECT_EQ(1, pfwGetMinMaxCount(&p, &maxima, &minima));
    EXPECT_EQ(2, maxima);
    EXPECT_EQ(1, minima);
    EXPECT_EQ(1, pfwGetMinMaxCount(&p, nullptr, &minima));
}

TEST(PfwRecords, NearestSample)
{
    std::vector<double> x{0.0, 1.0, 2.0, 3.0};
    EXPECT_EQ(1u, pfwGetNearest(x.data(), 4, 1.2));
    EXPECT_EQ(1u, pfwGetNearest(x.data(), 4, 1.5));  // ties: the first
    EXPECT_EQ(3u, pfwGetNearest(x.data(), 4, 99.0));
    EXPECT_EQ(0u, pfwGetNearest(x.data(), 1, 99.0));
    // An empty profile is not read at all.
    EXPECT_EQ(0u, pfwGetNearest(nullptr, 0, 1.0));
}

TEST(PfwRecords, LowBorder)
{
    struct Case {
        double value, step, border;
    };
    // The border is the smallest multiple of the step not below the value, so 7 with step 2.5
    // gives 7.5; the value 0 gives one whole step instead.
    for (Case c : {Case{0, 1, 1}, Case{2, 1, 2}, Case{2.5, 1, 3}, Case{-0.5, 1, 0},
                   Case{0.7, 1, 1}, Case{-2.5, 1, -2}, Case{7, 2.5, 7.5}}) {
        double border = -99;
        pfwGetLowBorder(c.value, c.step, &border);
        EXPECT_DOUBLE_EQ(c.border, border) << c.value << " step " << c.step;
    }
    pfwGetLowBorder(1, 1, nullptr);
    // A step that is not positive would never reach the value: nothing is
    // stored.
    for (double step : {0.0, -1.0}) {
        double border = -99;
        pfwGetLowBorder(5.0, step, &border);
        EXPECT_EQ(-99, border);
    }
    double border = -99;
    pfwGetLowBorder(DBL_MAX, 1.0, &border);
    EXPECT_EQ(-99, border);
}

}  // namespace
