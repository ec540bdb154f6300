// Circle and ellipse fits on exact and degenerate points, and the running
// statistics.
#include "zylmath/fitting.h"
#include "zylmath/moments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace fitting_test {

constexpr double kPi = std::numbers::pi;

// `count` points of the ellipse with centre (x, y), semi-axes a, b and the
// direction `angle` (radians) of a, spread over `sweep` of its outline.
std::vector<double> ellipsePoints(double x, double y, double a, double b, double angle, int count,
                                  double sweep = 2 * kPi)
{
    std::vector<double> xy;
    for (int i = 0; i < count; ++i) {
        const double t = 0.3 + sweep * i / count;
        const double u = a * std::cos(t), v = b * std::sin(t);
        xy.push_back(x + u * std::cos(angle) - v * std::sin(angle));
        xy.push_back(y + u * std::sin(angle) + v * std::cos(angle));
    }
    return xy;
}

// Directions of an axis are the same half a turn apart.
void expectAxisDirection(double expected, double actual, double halfTurn, double tolerance)
{
    EXPECT_NEAR(0.0, std::remainder(actual - expected, halfTurn), tolerance) << actual;
}

TEST(MatLeastSquareCircle, ExactCircleAndCollinearPoints)
{
    auto xy = ellipsePoints(12.0, -3.0, 5.0, 5.0, 0.0, 3, 2.0);
    VEC4 centre{0, 0, 42, 42};
    double radius = 0;
    ASSERT_EQ(1, matLeastSquareCircle(xy.data(), 3, &centre, &radius));
    EXPECT_NEAR(12.0, centre.x, 1e-9);
    EXPECT_NEAR(-3.0, centre.y, 1e-9);
    EXPECT_NEAR(5.0, radius, 1e-9);
    EXPECT_EQ(42.0, centre.z);  // only x and y are written

    const std::vector<std::vector<double>> degenerate{
        {0, 0, 1, 1, 2, 2},        // on a line
        {5, 5, 5, 5, 5, 5},        // one point thrice
        {0, 0, 1, 1},              // two points
        {0, 0, 1e-9, 1, 0, 2},     // on a line but for rounding
    };
    for (const auto& points : degenerate) {
        VEC4 untouched{-1, -1, -1, -1};
        radius = -1;
        EXPECT_EQ(0, matLeastSquareCircle(points.data(), uint32_t(points.size() / 2), &untouched, &radius));
        EXPECT_EQ(-1.0, untouched.x);
        EXPECT_EQ(-1.0, untouched.w);
        EXPECT_EQ(-1.0, radius);
    }
}

// Exact points give back their ellipse, whichever way its axes lie; the
// angle is that of the major axis in the range `normalize` chooses.
TEST(MatFitArbitraryEllipse, ExactEllipsesInBothRanges)
{
    struct Case {
        double x, y, a, b, angle;  // angle of a, degrees
        int count;
    };
    const Case cases[] = {
        {10, 5, 8, 3, 17.2, 6},   {0, 0, 5, 2, 120.0, 6},    {-40, 300, 60, 59, 0.0, 12},
        {3, -2, 4, 1, 90.0, 8},   {1e4, 1e4, 2, 1, 45.0, 6}, {0, 0, 30, 10, 179.0, 50},
        {0, 0, 30, 10, 180.0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " x " << c.b << " at " << c.angle);
        auto xy = ellipsePoints(c.x, c.y, c.a, c.b, c.angle * kPi / 180, c.count);
        VEC4 centre{};
        double a = 0, b = 0, angle = 0;
        ASSERT_EQ(1, matFitArbitraryEllipse(xy.data(), uint32_t(c.count), &centre, &a, &b, &angle, 1, 1, 1.0, 1.0, 0));
        const double tolerance = 1e-6 * c.a;
        EXPECT_NEAR(c.x, centre.x, tolerance);
        EXPECT_NEAR(c.y, centre.y, tolerance);
        EXPECT_NEAR(c.a, a, tolerance);
        EXPECT_NEAR(c.b, b, tolerance);
        expectAxisDirection(c.angle, angle, 180.0, 1e-4);
        EXPECT_GE(angle, 0.0);
        EXPECT_LT(angle, 180.0);
        ASSERT_EQ(1, matFitArbitraryEllipse(xy.data(), uint32_t(c.count), &centre, &a, &b, &angle, 0, 0, 1.0, 1.0, 0));
        expectAxisDirection(c.angle * kPi / 180, angle, kPi, 1e-6);
        EXPECT_GT(angle, -kPi / 2);
        EXPECT_LE(angle, kPi / 2);
    }
}

// The points are scaled before the fit: a circle of radius 1 in pixels
// whose pixels are 2 wide and 0.5 high is an ellipse of 2 by 0.5.
TEST(MatFitArbitraryEllipse, ScalesStretchThePoints)
{
    auto xy = ellipsePoints(4, 6, 1, 1, 0, 6);
    VEC4 centre{};
    double a = 0, b = 0, angle = -1;
    ASSERT_EQ(1, matFitArbitraryEllipse(xy.data(), 6, &centre, &a, &b, &angle, 1, 0, 2.0, 0.5, 0));
    EXPECT_NEAR(8.0, centre.x, 1e-9);
    EXPECT_NEAR(3.0, centre.y, 1e-9);
    EXPECT_NEAR(2.0, a, 1e-9);
    EXPECT_NEAR(0.5, b, 1e-9);
    expectAxisDirection(0.0, angle, kPi, 1e-6);
}

TEST(MatFitArbitraryEllipse, DegenerateInputsReportFailure)
{
    const std::vector<std::vector<double>> degenerate{
        {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5},  // six points on a line
        {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // one point six times
        ellipsePoints(0, 0, 3, 2, 0.5, 4),     // too few points
    };
    for (const auto& xy : degenerate) {
        VEC4 centre{-1, -1, -1, -1};
        double a = -1, b = -1, angle = -1;
        EXPECT_EQ(0, matFitArbitraryEllipse(xy.data(), uint32_t(xy.size() / 2), &centre, &a, &b, &angle, 1, 0, 1.0,
                                            1.0, 0));
        EXPECT_EQ(-1.0, centre.x);
        EXPECT_EQ(-1.0, a);
        EXPECT_EQ(-1.0, angle);
    }
    auto xy = ellipsePoints(0, 0, 3, 2, 0.5, 6);
    VEC4 centre{};
    double a, b, angle;
    EXPECT_EQ(0, matFitArbitraryEllipse(xy.data(), 6, &centre, &a, &b, &angle, 1, 0, 0.0, 1.0, 0));
    EXPECT_EQ(0, matFitArbitraryEllipse(xy.data(), 6, &centre, &a, &b, &angle, 1, 0, 1.0, -1.0, 0));
}

TEST(CMatMomentEvaluator, CountMeanSpreadAndExtremes)
{
    CMatMomentEvaluator moments;
    EXPECT_EQ(0u, moments.GetCount());
    EXPECT_EQ(0.0, moments.GetMean());
    EXPECT_EQ(0.0, moments.GetStdDev());
    EXPECT_EQ(0.0, moments.GetMin());
    EXPECT_EQ(0.0, moments.GetMax());
    for (double v : {2.0, 4.0, 4.0, 4.0, 5.0, 5.0, 7.0, 9.0})
        moments.AddValue(v);
    EXPECT_EQ(8u, moments.GetCount());
    EXPECT_DOUBLE_EQ(5.0, moments.GetMean());
    EXPECT_DOUBLE_EQ(std::sqrt(32.0 / 7.0), moments.GetStdDev());  // sample deviation, n - 1
    EXPECT_EQ(2.0, moments.GetMin());
    EXPECT_EQ(9.0, moments.GetMax());
    moments.Reset();
    moments.AddValue(-3.0);
    EXPECT_EQ(1u, moments.GetCount());
    EXPECT_EQ(-3.0, moments.GetMin());
    EXPECT_EQ(-3.0, moments.GetMax());
    EXPECT_EQ(0.0, moments.GetStdDev());
}

// Values far from 0 that differ little keep their spread.
TEST(CMatMomentEvaluator, LargeOffsetKeepsPrecision)
{
    CMatMomentEvaluator moments;
    for (int i = 0; i < 1000; ++i)
        moments.AddValue(1e9 + (i % 2 ? 1.0 : -1.0));
    EXPECT_NEAR(1e9, moments.GetMean(), 1e-6);
    EXPECT_NEAR(std::sqrt(1000.0 / 999.0), moments.GetStdDev(), 1e-9);
}

}  // namespace fitting_test
