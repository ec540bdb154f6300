/*
 * Runs pfwModelVerticalCurve on straight curves with one spike and on a short curve with gaps,
 * where a value of 0 marks a gap. The function overwrites the values it is given, so the expected
 * results come from a copy or from the line's formula.
 */
#include "pfw/pfw.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A straight curve value = 50 + 0.5 · row with one spike.
struct Curve {
    std::vector<double> values, rows;
    explicit Curve(int n, int spikeAt)
    {
        for (int i = 0; i < n; ++i) {
            rows.push_back(i);
            // At row 30 the line has 65 and the spike lifts it to 145.
            values.push_back(50.0 + 0.5 * i + (i == spikeAt ? 80.0 : 0.0));
        }
    }
};

TEST(PfwModelVerticalCurve, WithoutFillingOutliersBecomeGaps)
{
    Curve c(60, 30);
    std::vector<double> before = c.values;
    EXPECT_EQ(0, pfwModelVerticalCurve(c.values.data(), c.rows.data(), 60, 24, 32.0, 32.0, 0.0,
                                       0, 1, 2));
    EXPECT_EQ(0.0, c.values[30]);
    // Compared exactly, since the samples beside the spike must come back unsmoothed.
    for (int i = 0; i < 60; ++i) {
        if (i != 30) {
            EXPECT_EQ(before[size_t(i)], c.values[size_t(i)]) << i;
        }
    }
}

TEST(PfwModelVerticalCurve, SpikeReplacedByTheLineThroughItsNeighbours)
{
    Curve c(60, 30);
    EXPECT_EQ(0, pfwModelVerticalCurve(c.values.data(), c.rows.data(), 60, 24, 32.0, 32.0, 0.0,
                                       1, 1, 0));
    // Bridged and smoothed, the straight curve comes back everywhere.
    for (int i = 0; i < 60; ++i)
        EXPECT_NEAR(50.0 + 0.5 * i, c.values[size_t(i)], 1e-9) << i;
}

TEST(PfwModelVerticalCurve, GapsBridgedInsideEndsKept)
{
    // The inner gap lies between 10 at row 2 and 40 at row 5, which is 10 a row.
    std::vector<double> values{0, 0, 10, 0, 0, 40, 0}, rows{0, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(0, pfwModelVerticalCurve(values.data(), rows.data(), 7, 4, 1000.0, 1000.0, 0.0, 1,
                                       1, 0));
    // Gaps at the ends have a value on one side only, so they stay 0.
    EXPECT_EQ(0.0, values[0]);
    EXPECT_EQ(0.0, values[1]);
    EXPECT_EQ(0.0, values[6]);
    // 10, 20, 30, 40 is a straight line: smoothing keeps it.
    EXPECT_NEAR(20.0, values[3], 1e-9);
    EXPECT_NEAR(30.0, values[4], 1e-9);
}

}  // namespace
