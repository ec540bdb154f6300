/*
 * Checks how matRoundD turns doubles into 32-bit integers, at ties, near them and beyond the
 * integer range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "zylmath/zylmath.h"

TEST(Round, NearestWithHalvesAwayFromZero)
{
    // Ties are set against near misses: -2.5 goes to -3, but -2.49 to -2.
    const struct {
        double value;
        int32_t expected;
    } cases[] = {
        {0.0, 0},    {0.49999, 0}, {0.5, 1},   {1.5, 2},    {2.5, 3},     {-0.5, -1},
        {-1.5, -2},  {-2.5, -3},   {-2.49, -2}, {99.999, 100}, {-1e-300, 0}, {1234567.5, 1234568},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matRoundD(c.value), c.expected) << c.value;
}

TEST(Round, OutOfRangeSaturatesAndNanIsZero)
{
    // 1e20 lies far above 2147483647, so the upper limit is expected.
    EXPECT_EQ(matRoundD(1e20), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(matRoundD(-1e20), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(matRoundD(std::numeric_limits<double>::infinity()), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(matRoundD(std::nan("")), 0);
}
