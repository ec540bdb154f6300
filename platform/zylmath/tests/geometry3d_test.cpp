// Space geometry: unit vectors and the distance of a point from a line.
#include "zylmath/geometry3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace geometry3d_test {

VEC4 point(double x, double y, double z)
{
    return VEC4{x, y, z, 1.0};
}

TEST(MatNormalizeVector3D, UnitLengthOrRefused)
{
    struct Case {
        VEC4 v;
        int result;
        double x, y, z;
    };
    const double huge = std::numeric_limits<double>::max();
    const Case cases[] = {
        {point(2, 3, 6), 1, 2.0 / 7, 3.0 / 7, 6.0 / 7},
        {point(0, 0, -4), 1, 0.0, 0.0, -1.0},
        {point(1e-300, 0, 0), 1, 1.0, 0.0, 0.0},
        {point(huge / 2, huge / 2, 0), 1, std::sqrt(0.5), std::sqrt(0.5), 0.0},  // no overflow on the way
        {point(huge, huge, 0), 0, huge, huge, 0.0},  // longer than the largest double
        {point(0, 0, 0), 0, 0.0, 0.0, 0.0},
        {point(INFINITY, 0, 0), 0, INFINITY, 0.0, 0.0},
        {point(NAN, 1, 1), 0, NAN, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v.x << "," << c.v.y << "," << c.v.z);
        VEC4 v = c.v;
        v.w = 7.0;
        ASSERT_EQ(c.result, matNormalizeVector3D(&v));
        if (c.result == 0) {
            EXPECT_EQ(0, std::memcmp(&c.v, &v, 3 * sizeof(double)));  // unchanged, NaN included
            continue;
        }
        EXPECT_NEAR(c.x, v.x, 1e-15);
        EXPECT_NEAR(c.y, v.y, 1e-15);
        EXPECT_NEAR(c.z, v.z, 1e-15);
        EXPECT_EQ(7.0, v.w);
    }
}

// The line through (1, 2, 3) along (2, 1, 2) / 3.
TEST(MatCalcDistanceToLine3D, DistanceFootAndParameter)
{
    struct Case {
        VEC4 q;
        double distance;
        VEC4 foot;
        double parameter;
    };
    const VEC4 p0 = point(1, 2, 3), p1 = point(3, 3, 5);
    const Case cases[] = {
        {point(1, 2, 3), 0.0, point(1, 2, 3), 0.0},
        {point(7, 5, 9), 0.0, point(7, 5, 9), 3.0},
        {point(2, 0, 3), std::sqrt(5.0), point(1, 2, 3), 0.0},  // (1, -2, 0) is at right angles to the line
        {point(4, 1, 5), std::sqrt(5.0), point(3, 3, 5), 1.0},  // the same from p1
        {point(1, 1, -1), std::sqrt(8.0), point(-1, 1, 1), -1.0},  // (2, 0, -2) before p0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.q.x << "," << c.q.y << "," << c.q.z);
        VEC4 foot{};
        double parameter = 99;
        EXPECT_NEAR(c.distance, matCalcDistanceToLine3D(&p0, &p1, &c.q, 0, &foot, &parameter), 1e-12);
        EXPECT_NEAR(c.foot.x, foot.x, 1e-12);
        EXPECT_NEAR(c.foot.y, foot.y, 1e-12);
        EXPECT_NEAR(c.foot.z, foot.z, 1e-12);
        EXPECT_EQ(1.0, foot.w);
        EXPECT_NEAR(c.parameter, parameter, 1e-12);
        // No sides in space: the flag of the plane version changes nothing.
        EXPECT_NEAR(c.distance, matCalcDistanceToLine3D(&p0, &p1, &c.q, 1, nullptr, nullptr), 1e-12);
    }
    // A line whose ends coincide is its one point.
    const VEC4 q = point(3, 4, 4);
    double parameter = 99;
    EXPECT_DOUBLE_EQ(3.0, matCalcDistanceToLine3D(&p0, &p0, &q, 0, nullptr, &parameter));
    EXPECT_EQ(0.0, parameter);
}

}  // namespace geometry3d_test
