// Plane geometry: angles and their ranges, intersections, distances,
// clipping and label steps.
#include "zylmath/geometry2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace geometry2d_test {

constexpr double kPi = std::numbers::pi;

// Makes a position in the plane: z is 0 and w is 1.
VEC4 point(double x, double y)
{
    return VEC4{x, y, 0.0, 1.0};
}

TEST(PolyMakeInt, RoundsHalvesAwayFromZeroAndClampsTheRange)
{
    struct Case {
        double x, y;
        int32_t rx, ry;
    };
    // 2.5 going to 3 rules out rounding halves to even, which would give 2. Values beyond 32 bits
    // stop at the nearest limit. A NaN becomes 0, and the other coordinate is still rounded on its
    // own.
    const Case cases[] = {
        {2.5, -2.5, 3, -3},
        {2.49, -2.51, 2, -3},
        {1e12, -1e12, INT32_MAX, INT32_MIN},
        {std::nan(""), 0.4, 0, 0},
    };
    for (const Case& c : cases) {
        const VEC4 p = point(c.x, c.y);
        int32_t x = 7, y = 7;
        polyMakeInt(&p, &x, &y);
        EXPECT_EQ(x, c.rx) << c.x;
        EXPECT_EQ(y, c.ry) << c.y;
    }
}

TEST(MatNormalizeAngle, WithinOneTurn)
{
    struct Case {
        double angle;
        int unit;
        double expected;
    };
    // Unit 1 means degrees and 0 radians. The case -1e-20 is delicate: adding 360 rounds to
    // exactly 360.0, which lies outside the half-open range, so 0 is expected.
    const Case cases[] = {
        {370.0, 1, 10.0}, {360.0, 1, 0.0},    {-90.0, 1, 270.0}, {-720.0, 1, 0.0},     {359.5, 1, 359.5},
        {-1e-20, 1, 0.0}, {3 * kPi, 0, kPi},  {-kPi, 0, kPi},    {-kPi / 2, 0, 1.5 * kPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const double result = matNormalizeAngle(c.angle, c.unit);
        EXPECT_NEAR(c.expected, result, 1e-12);
        // Checked apart from the closeness, since a result such as -1e-20 would pass EXPECT_NEAR
        // against 0 and still be out of range.
        EXPECT_GE(result, 0.0);
        EXPECT_LT(result, c.unit ? 360.0 : 2 * kPi);
    }
}

// The angle from the first ray to the second, counter-clockwise, in both
// ranges; the rays straight behind each other sit at the end of the range.
TEST(MatCalcNormalizedAngle2D, FromTheFirstRayToTheSecond)
{
    struct Case {
        VEC4 p1, p2;
        double full, signedDegrees;
    };
    // Swapping the rays changes the sense: from +x to +y is 90, from +y to +x is 270, or -90 in
    // the signed range. Opposite rays give 180 in both ranges, never -180.
    const Case cases[] = {
        {point(1, 0), point(0, 1), 90.0, 90.0},
        {point(1, 0), point(0, -1), 270.0, -90.0},
        {point(1, 0), point(-1, 0), 180.0, 180.0},
        {point(-1, 1e-300), point(-1, -1e-300), 0.0, 0.0},  // both at ±π: no angle between them
        {point(-1, -1e-17), point(-1, 1e-17), 0.0, 0.0},
        {point(0, 1), point(1, 0), 270.0, -90.0},
        {point(1, 1), point(1, 1), 0.0, 0.0},
        {point(0, 0), point(0, 2), 90.0, 90.0},  // a ray of length 0 points along +x
    };
    const VEC4 vertex = point(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p1.x << "," << c.p1.y << " -> " << c.p2.x << "," << c.p2.y);
        // The fifth argument picks the range, 1 for a full turn from 0 and 0 for the signed half
        // turns. The sixth picks degrees with 1 or radians with 0.
        EXPECT_NEAR(c.full, matCalcNormalizedAngle2D(&vertex, &c.p1, &c.p2, 1, 1), 1e-9);
        EXPECT_NEAR(c.signedDegrees, matCalcNormalizedAngle2D(&vertex, &c.p1, &c.p2, 0, 1), 1e-9);
        EXPECT_NEAR(c.full * kPi / 180, matCalcNormalizedAngle2D(&vertex, &c.p1, &c.p2, 1, 0), 1e-9);
    }
    // Moving the vertex moves nothing else.
    const VEC4 v = point(5, 5), a = point(6, 5), b = point(5, 4);
    EXPECT_NEAR(270.0, matCalcNormalizedAngle2D(&v, &a, &b, 1, 1), 1e-12);
}

// The inputs need not be normalized and their order does not matter. In the last check -180.25 is
// the direction 179.75, which lies 0.5 from 180.25.
TEST(MatCalcDistanceOfAngles, ShorterWayRound)
{
    EXPECT_NEAR(2.0, matCalcDistanceOfAngles(359.0, 1.0), 1e-12);
    EXPECT_NEAR(2.0, matCalcDistanceOfAngles(1.0, 359.0), 1e-12);
    EXPECT_NEAR(180.0, matCalcDistanceOfAngles(-90.0, 90.0), 1e-12);
    EXPECT_NEAR(0.0, matCalcDistanceOfAngles(720.0, 0.0), 1e-12);
    EXPECT_NEAR(0.5, matCalcDistanceOfAngles(-180.25, 179.75 + 0.5), 1e-12);
}

TEST(MatCalcDist2D, PlaneDistance)
{
    // The z values differ by 200 and must not count: the distance comes from 3 and 4 alone.
    const VEC4 a{1, 2, 100, 1}, b{4, 6, -100, 1};
    EXPECT_DOUBLE_EQ(5.0, matCalcDist2D(&a, &b, 0));
}

TEST(MatNormalizeVector2D, UnitLengthOrRefused)
{
    // The length 5 comes from x and y only, and z passes through unscaled. A vector with x and y
    // both 0 has no direction, so it is refused and left as it was.
    VEC4 v{3, -4, 9, 1};
    EXPECT_EQ(1, matNormalizeVector2D(&v));
    EXPECT_DOUBLE_EQ(0.6, v.x);
    EXPECT_DOUBLE_EQ(-0.8, v.y);
    EXPECT_EQ(9.0, v.z);
    VEC4 zero{0, 0, 5, 1};
    EXPECT_EQ(0, matNormalizeVector2D(&zero));
    EXPECT_EQ(0.0, zero.x);
    EXPECT_EQ(5.0, zero.z);
}

TEST(MatRotatePoint, AboutTheCentreInEitherSense)
{
    const VEC4 centre = point(1, 1);
    VEC4 p = point(2, 1);
    // The fourth argument is 1 for degrees, the fifth 1 for counter-clockwise: the offset (1, 0)
    // from the centre becomes (0, 1), giving (1, 2). The next call starts from this result and
    // undoes it.
    ASSERT_EQ(1, matRotatePoint(&p, &centre, 90.0, 1, 1));
    EXPECT_NEAR(1.0, p.x, 1e-12);
    EXPECT_NEAR(2.0, p.y, 1e-12);
    ASSERT_EQ(1, matRotatePoint(&p, &centre, kPi / 2, 0, 0));  // clockwise back
    EXPECT_NEAR(2.0, p.x, 1e-12);
    EXPECT_NEAR(1.0, p.y, 1e-12);
    EXPECT_EQ(0, matRotatePoint(nullptr, &centre, 1.0, 1, 1));
}

TEST(MatIntersectLines2D, CrossingParallelAndDegenerateLines)
{
    VEC4 s = point(-1, -1);
    double ta = -1, tb = -1;
    int32_t flag = -1;
    const VEC4 a0 = point(0, 0), a1 = point(4, 4), b0 = point(0, 4), b1 = point(4, 0);
    // The lines are the diagonals of a square and meet halfway along both, so each parameter is
    // 0.5. A flag of 0 goes with a result of 1.
    ASSERT_EQ(1, matIntersectLines2D(&a0, &a1, &b0, &b1, &s, &ta, &tb, &flag));
    EXPECT_DOUBLE_EQ(2.0, s.x);
    EXPECT_DOUBLE_EQ(2.0, s.y);
    EXPECT_DOUBLE_EQ(0.5, ta);
    EXPECT_DOUBLE_EQ(0.5, tb);
    EXPECT_EQ(0, flag);
    // Beyond the ends: parameters outside 0..1.
    const VEC4 c0 = point(10, 0), c1 = point(10, 1);
    // The lines count as infinite: they meet at (10, 10), which is 2.5 times a's length and 10
    // times c's. The flag pointer may be null.
    ASSERT_EQ(1, matIntersectLines2D(&a0, &a1, &c0, &c1, &s, &ta, &tb, nullptr));
    EXPECT_DOUBLE_EQ(2.5, ta);
    EXPECT_DOUBLE_EQ(10.0, tb);

    struct Case {
        VEC4 a0, a1, b0, b1;
    };
    const Case none[] = {
        {point(0, 0), point(1, 1), point(0, 1), point(2, 3)},      // parallel
        {point(0, 0), point(1, 1), point(2, 2), point(5, 5)},      // the same line
        {point(0, 0), point(0, 0), point(0, 1), point(1, 0)},      // a is a point
        {point(0, 0), point(1e6, 1), point(0, 1), point(1e6, 2)},  // parallel, long and flat
    };
    for (const Case& c : none) {
        // Without a single crossing the call returns 0, sets the flag to 1 and leaves the point
        // alone. Null is accepted for both parameters.
        VEC4 untouched = point(-7, -7);
        flag = 0;
        EXPECT_EQ(0, matIntersectLines2D(&c.a0, &c.a1, &c.b0, &c.b1, &untouched, nullptr, nullptr, &flag));
        EXPECT_EQ(1, flag);
        EXPECT_EQ(-7.0, untouched.x);
    }
}

TEST(MatCalcDistanceToSegment2D, NearestPointOfTheSegment)
{
    struct Case {
        VEC4 q;
        double distance, footX, footY, parameter;
    };
    const VEC4 p0 = point(0, 0), p1 = point(10, 0);
    // The parameter is held within 0..1, so points past an end measure to that end: (-3, 4) lies 3
    // and 4 away from (0, 0), giving 5, and (13, -4) is as far from (10, 0).
    const Case cases[] = {
        {point(5, 3), 3.0, 5.0, 0.0, 0.5},
        {point(-3, 4), 5.0, 0.0, 0.0, 0.0},
        {point(13, -4), 5.0, 10.0, 0.0, 1.0},
        {point(10, 0), 0.0, 10.0, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        VEC4 foot{};
        double parameter = -1;
        EXPECT_DOUBLE_EQ(c.distance, matCalcDistanceToSegment2D(&p0, &p1, &c.q, &foot, &parameter));
        EXPECT_DOUBLE_EQ(c.footX, foot.x);
        EXPECT_DOUBLE_EQ(c.footY, foot.y);
        EXPECT_DOUBLE_EQ(c.parameter, parameter);
    }
    const VEC4 q = point(3, 4);
    // A segment of length 0 counts as a point, with no division by its length. Foot and parameter
    // may both be null.
    EXPECT_DOUBLE_EQ(5.0, matCalcDistanceToSegment2D(&p0, &p0, &q, nullptr, nullptr));
}

// The plain distance from the infinite line: the same on either side and
// beyond the ends, the foot where the perpendicular meets the line.
TEST(MatCalcDistanceToLine, UnsignedDistanceAndFoot)
{
    struct Case {
        VEC4 q;
        double distance, footX, footY;
    };
    const VEC4 p0 = point(1, 1), p1 = point(4, 5);  // direction (3, 4) / 5
    // For (11, 11) the offset from p0 is (10, 10), and its part along (0.6, 0.8) is 14. The foot
    // is (1 + 8.4, 1 + 11.2), well past p1, which lies at 5. The part across is 8 - 6 = 2.
    const Case cases[] = {
        {point(5, -2), 5.0, 1.0, 1.0},
        {point(-3, 4), 5.0, 1.0, 1.0},
        {point(11, 11), 2.0, 9.4, 12.2},
        {point(7, 9), 0.0, 7.0, 9.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.q.x << "," << c.q.y);
        VEC4 foot{};
        EXPECT_NEAR(c.distance, matCalcDistanceToLine(&p0, &p1, &c.q, &foot), 1e-12);
        EXPECT_NEAR(c.footX, foot.x, 1e-12);
        EXPECT_NEAR(c.footY, foot.y, 1e-12);
    }
    const VEC4 q = point(4, 5);
    // Two equal points define no line, so the result is the distance from that point.
    EXPECT_DOUBLE_EQ(5.0, matCalcDistanceToLine(&p0, &p0, &q, nullptr));
}

// The back corners of an arrow head lie `length` from the tip, turned
// from the shaft by the half-angle: counter-clockwise first.
TEST(MatComputeArrow, BackCornersOfTheHead)
{
    struct Case {
        VEC4 from, tip;
        double halfAngle;
        int unit;
        double length;
        VEC4 corner1, corner2;
    };
    // The parts of a side 15 long at 26 degrees: c26 runs back along the shaft and s26 across it.
    const double s26 = 15 * std::sin(26 * kPi / 180), c26 = 15 * std::cos(26 * kPi / 180);
    // In the slanted case the direction back from the tip is (0.6, 0.8). Turned by 45 degrees and
    // scaled by the root of 2, it gives (-0.2, 1.4) one way and (1.4, 0.2) the other. A half-angle
    // of 0 puts both corners on the shaft.
    const Case cases[] = {
        {point(0, 0), point(100, 0), 26.0, 1, 15.0, point(100 - c26, -s26), point(100 - c26, s26)},
        {point(5, 50), point(5, 10), 26.0, 1, 15.0, point(5 - s26, 10 + c26), point(5 + s26, 10 + c26)},
        {point(0, 0), point(10, 0), 90.0, 1, 8.0, point(10, -8), point(10, 8)},  // a bar across the tip
        {point(3, 4), point(0, 0), kPi / 4, 0, std::sqrt(2.0), point(-0.2, 1.4), point(1.4, 0.2)},
        {point(0, 0), point(10, 0), 0.0, 1, 4.0, point(6, 0), point(6, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.x << "," << c.from.y << " -> " << c.tip.x << "," << c.tip.y);
        VEC4 corner1{}, corner2{};
        ASSERT_EQ(1, matComputeArrow(&c.from, &c.tip, c.halfAngle, c.unit, c.length, &corner1, &corner2));
        EXPECT_NEAR(c.corner1.x, corner1.x, 1e-12);
        EXPECT_NEAR(c.corner1.y, corner1.y, 1e-12);
        EXPECT_NEAR(c.corner2.x, corner2.x, 1e-12);
        EXPECT_NEAR(c.corner2.y, corner2.y, 1e-12);
    }
    VEC4 untouched = point(-7, -7);
    const VEC4 tip = point(2, 2);
    // An arrow whose ends coincide has no direction, so the call is refused and the corners stay
    // unwritten.
    EXPECT_EQ(0, matComputeArrow(&tip, &tip, 26.0, 1, 15.0, &untouched, &untouched));
    EXPECT_EQ(-7.0, untouched.x);
}

TEST(MatClipLine, CutToTheRectangle)
{
    struct Case {
        MAT_POINT start, end;
        int32_t result;
        MAT_POINT clippedStart, clippedEnd;
    };
    // Right and bottom are inclusive, so this is an image of 100 x 50 pixels and clipped ends may
    // lie on 99 and 49.
    const MAT_AREA image{0, 0, 99, 49};
    // The diagonal leaves at the bottom edge first, at (49, 49), long before x reaches 99. The
    // corner cut follows x + y = 10 and so keeps (0, 10) to (10, 0). A line that misses the
    // rectangle returns 0 and keeps its ends.
    const Case cases[] = {
        {{10, 10}, {20, 20}, 1, {10, 10}, {20, 20}},          // inside
        {{-50, 25}, {150, 25}, 1, {0, 25}, {99, 25}},         // across
        {{-10, -10}, {200, 200}, 1, {0, 0}, {49, 49}},        // the diagonal
        {{50, 100}, {50, -100}, 1, {50, 49}, {50, 0}},        // upward, ends kept in order
        {{-10, 60}, {200, 60}, 0, {-10, 60}, {200, 60}},      // below
        {{-100, 10}, {-1, 60}, 0, {-100, 10}, {-1, 60}},      // left of it
        {{-20, 30}, {30, -20}, 1, {0, 10}, {10, 0}},          // cuts a corner
        {{-5, -5}, {-5, -5}, 0, {-5, -5}, {-5, -5}},          // a point outside
        {{99, 49}, {99, 49}, 1, {99, 49}, {99, 49}},          // a point on the corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start.x << "," << c.start.y << " " << c.end.x << "," << c.end.y);
        // The call clips its points in place, so the cases are copied first.
        MAT_POINT start = c.start, end = c.end;
        EXPECT_EQ(c.result, matClipLine(&image, &start, &end));
        EXPECT_EQ(c.clippedStart.x, start.x);
        EXPECT_EQ(c.clippedStart.y, start.y);
        EXPECT_EQ(c.clippedEnd.x, end.x);
        EXPECT_EQ(c.clippedEnd.y, end.y);
    }
    MAT_POINT a{0, 0}, b{5, 5};
    const MAT_AREA empty{10, 10, 9, 20};
    EXPECT_EQ(0, matClipLine(&empty, &a, &b));
}

TEST(MatCalcLabsLinear, RoundStepsAndWidenedRange)
{
    struct Case {
        double low, high;
        uint32_t maxSteps, minSteps;
        double step, widenedLow, widenedHigh;
    };
    // The step is the smallest of the form 1, 2 or 5 times a power of ten that needs no more than
    // maxSteps: 7 / 20 = 0.35 goes up to 0.5, and 250 / 20 = 12.5 to 20. The ends then move
    // outward to multiples of it, so -3.3 becomes -3.4 with a step of 0.2.
    const Case cases[] = {
        {0.0, 7.0, 20, 2, 0.5, 0.0, 7.0},
        {0.0, 100.0, 20, 2, 5.0, 0.0, 100.0},
        {0.3, 9.7, 20, 2, 0.5, 0.0, 10.0},
        {-3.3, 0.0012, 20, 2, 0.2, -3.4, 0.2},
        {0.1, 0.3, 20, 2, 0.01, 0.1, 0.3},     // 0.3 / 0.01 is 29.999999999999996
        {250.0, 0.0, 20, 2, 20.0, 260.0, 0.0},  // a falling axis widens the other way
        {0.0, 1e-6, 20, 2, 5e-8, 0.0, 1e-6},
        {0.0, 7.0, 2, 2, 2.0, 0.0, 8.0},       // 5 leaves too few steps: the least count wins
        {0.0, 7.0, 4, 4, 1.0, 0.0, 7.0},        // at most 4 steps gives 2, at least 4 asks for 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << " .. " << c.high);
        double low = -1, high = -1;
        // The tolerances scale with the step, because the ranges run from 1e-6 to 250 and a fixed
        // one would be too loose or too strict for some.
        EXPECT_NEAR(c.step, matCalcLabsLinear(c.low, c.high, c.maxSteps, c.minSteps, &low, &high), c.step * 1e-12);
        EXPECT_NEAR(c.widenedLow, low, c.step * 1e-9);
        EXPECT_NEAR(c.widenedHigh, high, c.step * 1e-9);
    }
    double low = 5, high = 5;
    // An empty range has no natural step, so 1 is returned and the ends stay put. An infinite
    // range gets the same 1, and the two outputs may be null.
    EXPECT_EQ(1.0, matCalcLabsLinear(5.0, 5.0, 20, 2, &low, &high));
    EXPECT_EQ(5.0, low);
    EXPECT_EQ(5.0, high);
    EXPECT_EQ(1.0, matCalcLabsLinear(0.0, INFINITY, 20, 2, nullptr, nullptr));
}

}  // namespace geometry2d_test
