// The zero-point search.
#include "zylmath/zero_point.h"

#include <gtest/gtest.h>

namespace {

TEST(ZeroPoint, NearestCrossingFromTheStart)
{
    const double falling[] = {10, 6, 2, -2, -6};
    double x = -1;
    // The sign changes between samples 2 and 3, and interpolating from 2 down to -2 gives 2 + 2/4
    // = 2.5, a fractional sample index.
    ASSERT_EQ(fnrFindZeroPoint(falling, 5, 4.0, &x), 1);
    EXPECT_DOUBLE_EQ(x, 2.5);
    const double twice[] = {-1, 1, 1, 1, -1};
    // Crossings lie at 0.5 and 3.5: a start of 4 finds the later, a start of 0 the earlier.
    ASSERT_EQ(fnrFindZeroPoint(twice, 5, 4.0, &x), 1);
    EXPECT_DOUBLE_EQ(x, 3.5);
    ASSERT_EQ(fnrFindZeroPoint(twice, 5, 0.0, &x), 1);
    EXPECT_DOUBLE_EQ(x, 0.5);
    const double exact[] = {3, 0, 3};
    ASSERT_EQ(fnrFindZeroPoint(exact, 3, 2.0, &x), 1);
    EXPECT_DOUBLE_EQ(x, 1.0);
    const double positive[] = {1, 2, 3};
    EXPECT_EQ(fnrFindZeroPoint(positive, 3, 1.0, &x), 0);
    EXPECT_EQ(fnrFindZeroPoint(nullptr, 3, 1.0, &x), 0);
    EXPECT_EQ(fnrFindZeroPoint(positive, 0, 1.0, &x), 0);
}

}  // namespace
