// A curve's control points and table on their own: the reset types, the
// straight and spline tables through the control points, spline samples
// that fall back in x dropped, and the mapping to the drawing rectangle.
#include <gtest/gtest.h>
#include <pixutil/curve_control.h>

#include <vector>

#include "curve.h"
#include "curve_points.h"

namespace {

using namespace curvetest;
using pixutil::CBmpxCurve;
using pixutil::CurvePoint;

// One entry per x from the first control point's to the last one's, each
// control point's x carrying its y.
void expectThroughPoints(const CBmpxCurve& curve, const char* name)
{
    // Call this only after ComputeTable, and with at least one control point: the last index is
    // the unsigned count less one, which would wrap around for an empty curve.
    const CurvePoint* points = curve.Points();
    const unsigned last = curve.PointCount() - 1;
    // Points from x = 20 to x = 200 need 181 entries. The assertion leaves this helper on a
    // mismatch, which keeps the loops below inside the table, but the calling test goes on.
    ASSERT_EQ(curve.TableCount(), unsigned(points[last].x - points[0].x + 1)) << name;
    for (unsigned i = 0; i < curve.TableCount(); ++i) {
        EXPECT_EQ(curve.Table()[i].x, points[0].x + int(i)) << name << " entry " << i;
        // Every height must stay in 0 to 255, even where a spline between steep neighbours would
        // swing beyond its control points.
        EXPECT_GE(curve.Table()[i].y, 0) << name;
        EXPECT_LE(curve.Table()[i].y, 255) << name;
    }
    // Entries are counted from the first point's x, not from zero: with points starting at x = 10,
    // the one at x = 40 is entry 30.
    for (unsigned k = 0; k <= last; ++k)
        EXPECT_EQ(curve.Table()[points[k].x - points[0].x].y, points[k].y) << name << " control point " << k;
}

// Each type is reached in three ways: by Reset, as the type given to the constructor, and by going
// back to the default type. The numbers 7 and 6 must give the same points as the identity.
TEST(CurveTable, ResetTypes)
{
    const struct {
        int type;
        std::vector<std::pair<int, int>> points;
    } cases[] = {
        {CRVCTL_IDENTITY, {{0, 0}, {255, 255}}},
        {CRVCTL_HIGH_LINE, {{0, 255}, {255, 255}}},
        {CRVCTL_LOW_LINE, {{0, 0}, {255, 0}}},
        {CRVCTL_INVERSE, {{0, 255}, {255, 0}}},
        {CRVCTL_VALLEY, {{0, 255}, {127, 0}, {255, 255}}},
        {CRVCTL_PEAK, {{0, 0}, {127, 255}, {255, 0}}},
        {7, {{0, 0}, {255, 255}}},
        {6, {{0, 0}, {255, 255}}},
    };
    for (const auto& c : cases) {
        CBmpxCurve curve(CRVCTL_INVERSE);
        curve.Reset(c.type);
        EXPECT_EQ(pointsOf(curve), c.points) << "type " << c.type;
        curve.ComputeTable();
        expectThroughPoints(curve, "reset");
        CBmpxCurve byDefault(c.type);
        EXPECT_EQ(pointsOf(byDefault), c.points) << "made with default type " << c.type;
        // The low line comes between, so the next Reset has real work to do. It also shows that
        // resetting to another type leaves the default type as it was.
        byDefault.Reset(CRVCTL_LOW_LINE);
        byDefault.Reset(CRVCTL_DEFAULT_TYPE);
        EXPECT_EQ(pointsOf(byDefault), c.points) << "back to default type " << c.type;
    }
    CBmpxCurve identity(7);
    identity.ComputeTable();
    // The identity's table starts at x = 0, so index, x and y are all the same number.
    for (unsigned i = 0; i < identity.TableCount(); ++i) EXPECT_EQ(identity.Table()[i].y, int(i));
}

// The cases strain the rule of one entry for each x. The steep pair climbs 255 over only 11
// entries, the close points make a spline turn every 4 units, and the straight pair leaves a table
// of just two entries.
TEST(CurveTable, StraightAndSplineTablesPassThroughTheirControlPoints)
{
    const struct {
        const char* name;
        bool linear;
        std::vector<CurvePoint> points;
    } cases[] = {
        {"two points", false, {{0, 0}, {255, 255}}},
        {"steep pair", false, {{100, 0}, {110, 255}}},
        {"falling pair", false, {{20, 250}, {200, 3}}},
        {"spline of three", false, {{0, 255}, {127, 0}, {255, 255}}},
        {"spline of five", false, {{10, 10}, {40, 200}, {60, 30}, {200, 250}, {250, 100}}},
        {"spline, close points", false, {{0, 0}, {4, 255}, {8, 0}, {12, 255}, {255, 0}}},
        {"straight of three", true, {{0, 0}, {100, 200}, {255, 0}}},
        {"straight, steep", true, {{0, 0}, {2, 255}, {3, 0}, {255, 128}}},
        {"straight pair", true, {{30, 40}, {31, 250}}},
    };
    for (const auto& c : cases) {
        CBmpxCurve curve;
        // The flag has to be set before ComputeTable, which is where the straight or the spline
        // table gets built.
        curve.SetLinear(c.linear);
        ASSERT_TRUE(curve.SetPoints(c.points.data(), unsigned(c.points.size()))) << c.name;
        curve.ComputeTable();
        expectThroughPoints(curve, c.name);
    }
}

TEST(CurveTable, StraightSegmentsFollowTheDigitalLine)
{
    CBmpxCurve curve;
    curve.SetLinear(true);
    const CurvePoint points[] = {{0, 0}, {100, 200}, {255, 0}};
    ASSERT_TRUE(curve.SetPoints(points, 3));
    curve.ComputeTable();
    for (unsigned i = 0; i < curve.TableCount(); ++i) {
        // The line rises 2 for each x up to 100, then falls 200 over the remaining 155: at x = 178
        // it is 200 - 78 * 200 / 155, about 99.4. The tolerance of 1 allows for whole numbers and
        // for columns that the line crosses at more than one height.
        const double x = i, expected = x <= 100 ? 2 * x : 200 - (x - 100) * 200 / 155;
        EXPECT_NEAR(curve.Table()[i].y, expected, 1.0) << "x " << x;
    }
}

TEST(CurveTable, SplineSamplesThatFallBackInXAreDropped)
{
    // The segment from (10, 0) to (14, 255) swings back to x < 10 (its end
    // tangent is (122.5, 127.5)) with y up to about 200; the first segment
    // keeps y = 0 there.
    CBmpxCurve curve;
    // The tangent at (14, 255) is half the way between its neighbours (10, 0) and (255, 255), so
    // (245 / 2, 255 / 2). That is very long for a segment only 4 wide, and it is what pushes the
    // samples back.
    const CurvePoint points[] = {{0, 0}, {10, 0}, {14, 255}, {255, 255}};
    ASSERT_TRUE(curve.SetPoints(points, 4));
    curve.ComputeTable();
    expectThroughPoints(curve, "swing");
    // A stray sample that replaced an earlier entry would show here as a height well above 0.
    for (int x = 0; x < 10; ++x) EXPECT_EQ(curve.Table()[x].y, 0) << "x " << x;
}

// A curve needs at least two points, with x strictly rising and both coordinates in 0 to 255. The
// unsorted list fails because x = 50 occurs twice. Starting from a valley shows that none of the
// refused calls touched the points.
TEST(CurveTable, OnlyUsableControlPointsAreTaken)
{
    CBmpxCurve curve(CRVCTL_VALLEY);
    const CurvePoint one[] = {{0, 0}};
    const CurvePoint unsorted[] = {{0, 0}, {50, 50}, {50, 60}, {255, 255}};
    const CurvePoint outside[] = {{0, 0}, {256, 255}};
    const CurvePoint negative[] = {{0, -1}, {255, 255}};
    EXPECT_FALSE(curve.SetPoints(one, 1));
    EXPECT_FALSE(curve.SetPoints(unsorted, 4));
    EXPECT_FALSE(curve.SetPoints(outside, 2));
    EXPECT_FALSE(curve.SetPoints(negative, 2));
    EXPECT_FALSE(curve.SetPoints(nullptr, 2));
    EXPECT_EQ(pointsOf(curve), (Points{{0, 255}, {127, 0}, {255, 255}}));
}

TEST(CurveTable, CurveUnitsAndPixelsOfTheDrawingRectangle)
{
    CBmpxCurve curve;
    curve.SetDrawRect(RECT{1, 1, 103, 52});  // 0.4 and 0.2 pixels a unit
    const struct {
        CurvePoint point;
        // The y axis points up, so the origin lands on the bottom edge, 52. For (128, 128) the
        // exact place is 1 + 51.2 = 52.2 across and 52 - 25.6 = 26.4 down, which gives (52, 26).
        POINT client;
    } cases[] = {
        {{0, 0}, {1, 52}}, {{255, 255}, {103, 1}}, {{128, 128}, {52, 26}}, {{5, 5}, {3, 51}}, {{3, 3}, {2, 51}},
    };
    for (const auto& c : cases) {
        const POINT client = curve.ToClient(c.point);
        EXPECT_EQ(client.x, c.client.x) << c.point.x;
        EXPECT_EQ(client.y, c.client.y) << c.point.y;
    }
    // The way back is coarser, as one pixel row stands for five units: the curve height 128 went
    // to row 26 above, but row 26 comes back as 130.
    const CurvePoint back = curve.FromClient(POINT{53, 26});
    EXPECT_EQ(back.x, 130);  // 52 / 0.4
    EXPECT_EQ(back.y, 130);  // 26 / 0.2
}

}  // namespace
