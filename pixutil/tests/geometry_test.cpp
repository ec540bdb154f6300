// The measurement geometry: the worked cases as tables, then random cases
// against NumPy and scikit-image (geometry_reference.py).
#include <gtest/gtest.h>
#include <orvtest/orvtest.h>
#include <pixutil/geometry.h>
#include <zylmath/geometry2d.h>
#include <zylmath/matrix4.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace geoxtest {

// Expected when both ends of line a lie at the crossing: no ray of a is left to measure an angle
// from, yet the crossing itself still counts as found.
constexpr double kNoAngle = 3.4028234663852886e38;

// A w of 1 makes this a position, so the translation part of a matrix moves it; the matrix tests
// rely on that when they transform (0, 0) to find a system's origin.
VEC4 pt(double x, double y, double z = 0.0) { return VEC4{x, y, z, 1.0}; }

void expectPoint(const VEC4& expected, const VEC4& actual, double tolerance = 1e-9) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
    // w is compared exactly: a computed point must carry w 1, not merely have the right
    // coordinates.
    EXPECT_EQ(expected.w, actual.w);
}

VEC4 transformed(const double matrix[16], const VEC4& point) {
    VEC4 out{};
    matTransformVector4(&out, matrix, &point);
    return out;
}

TEST(GeoxCenterOfSegment, MiddleInSpace) {
    // Each start value differs from the expected (3, 0, 5, 1), w included, so a component that is
    // left unwritten fails the comparison.
    VEC4 centre{9, 9, 9, 0};
    const VEC4 p0 = pt(1, 2, 3), p1 = pt(5, -2, 7);
    EXPECT_EQ(1, geoxCalcCenterOfSegment(&centre, &p0, &p1));
    expectPoint(pt(3, 0, 5), centre);
}

TEST(GeoxIntersectionOfLines, CrossingAngleAndDegenerateLines) {
    struct Case {
        const char* what;
        std::array<VEC4, 2> a, b;
        int result;
        VEC4 point;
        double ta, tb, angle;
    };
    // ta and tb are positions along each line in units of its own length. In the last case a runs
    // from (0, 0) to (1, 0), so the crossing (3, 0) has ta 3; b starts at y 1 and climbs 1, so it
    // reaches y 0 at tb -1. Seen from (3, 0), a's ends lie at 180 degrees and b's at 90, and the
    // turn from a to b is -90, given as 270.
    const Case cases[] = {
        {"crossing inside both", {pt(0, 0), pt(4, 4)}, {pt(0, 4), pt(4, 0)}, 1, pt(2, 2), 0.5, 0.5, 90},
        {"shared end point: its rays skipped", {pt(0, 0), pt(4, 0)}, {pt(0, 0), pt(0, 3)}, 1, pt(0, 0), 0, 0, 90},
        {"every end of a at the crossing",
         {pt(2, 2), pt(2, 2.00000001)},
         {pt(0, 2), pt(4, 2)},
         1,
         pt(2, 2),
         0,
         0.5,
         kNoAngle},
        {"beyond both ends", {pt(0, 0), pt(1, 0)}, {pt(3, 1), pt(3, 2)}, 1, pt(3, 0), 3, -1, 270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VEC4 point{};
        double t[2] = {};
        double angle = 0;
        ASSERT_EQ(c.result, geoxCalcIntersectionOfLines(c.a.data(), c.b.data(), &point, t, &angle));
        expectPoint(c.point, point, 1e-6);
        EXPECT_NEAR(c.ta, t[0], 1e-6);
        EXPECT_NEAR(c.tb, t[1], 1e-6);
        // The tolerance grows with the expected angle because kNoAngle is about 3.4e38, where a
        // fixed 1e-6 would demand an exact match; for 90 degrees it is 9e-5.
        EXPECT_NEAR(c.angle, angle, 1e-6 * std::max(1.0, c.angle));
    }
    const VEC4 a[] = {pt(0, 0), pt(4, 0)}, parallel[] = {pt(0, 1), pt(4, 1)};
    VEC4 point{};
    double t[2] = {};
    // Parallel lines give 0. The angle is optional: with a null pointer the next call still
    // delivers the crossing.
    EXPECT_EQ(0, geoxCalcIntersectionOfLines(a, parallel, &point, t, nullptr));
    const VEC4 b[] = {pt(1, -1), pt(1, 1)};
    EXPECT_EQ(1, geoxCalcIntersectionOfLines(a, b, &point, t, nullptr));
    expectPoint(pt(1, 0), point);
}

// Unlike geoxCalcIntersectionOfLines, this refuses a crossing that lies inside either segment,
// since such a segment has no single far end to serve as its arm.
TEST(GeoxAngle, ArmsFromTheVertexToTheFarEnds) {
    struct Case {
        const char* what;
        std::array<VEC4, 2> a, b;
        int result;
        VEC4 vertex;
        double angle;
    };
    // The angle turns counter-clockwise from a's arm to b's, so swapping the lines changes 90 into
    // 270. In the third case the vertex (5, 0) lies past a's end; the arm to a's start points to
    // 180 degrees, b's to 270, which gives 90.
    const Case cases[] = {
        {"meeting at the start of both", {pt(0, 0), pt(5, 0)}, {pt(0, 0), pt(0, 5)}, 1, pt(0, 0), 90},
        {"meeting at the ends of both", {pt(5, 0), pt(0, 0)}, {pt(0, 5), pt(0, 0)}, 1, pt(0, 0), 90},
        {"vertex beyond the end of a: arm back to its start",
         {pt(1, 0), pt(3, 0)},
         {pt(5, 0.0), pt(5, -4)},
         1,
         pt(5, 0),
         90},
        {"order of the arms", {pt(0, 0), pt(0, 5)}, {pt(0, 0), pt(5, 0)}, 1, pt(0, 0), 270},
        {"crossing inside both segments", {pt(0, 0), pt(4, 4)}, {pt(0, 4), pt(4, 0)}, 0, {}, 0},
        {"crossing inside one segment", {pt(0, 0), pt(4, 0)}, {pt(2, 1), pt(2, 3)}, 0, {}, 0},
        {"parallel", {pt(0, 0), pt(4, 0)}, {pt(0, 1), pt(4, 1)}, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VEC4 vertex{};
        double t[2] = {};
        double angle = -1;
        ASSERT_EQ(c.result, geoxCalcAngle(c.a.data(), c.b.data(), &vertex, t, &angle));
        // A refused case has only placeholders for the vertex and the angle, so there is nothing
        // to compare.
        if (c.result == 0) continue;
        expectPoint(c.vertex, vertex, 1e-9);
        EXPECT_NEAR(c.angle, angle, 1e-9);
    }
}

TEST(GeoxCenterOfCircle, ThroughThreePointsOrRefused) {
    const VEC4 points[] = {pt(4, 0), pt(0, 4), pt(-4, 0)};
    VEC4 centre{};
    double radius = 0;
    ASSERT_EQ(1, geoxCalcCenterOfCircle(&centre, &radius, points));
    expectPoint(pt(0, 0), centre);
    EXPECT_NEAR(4.0, radius, 1e-9);

    // Points on one line have no circle through them. After the refusal the radius and the
    // centre's z and w must still hold the values set here.
    const VEC4 collinear[] = {pt(0, 0), pt(1, 1), pt(3, 3)};
    VEC4 untouched{7, 8, 9, 10};
    radius = -1;
    EXPECT_EQ(0, geoxCalcCenterOfCircle(&untouched, &radius, collinear));
    EXPECT_EQ(9, untouched.z);
    EXPECT_EQ(10, untouched.w);
    EXPECT_EQ(-1, radius);
}

TEST(GeoxFivePointRect, PointByPointAndTheWorkedRectangle) {
    // The first two points fix the line y = 0. Each later point places one more side,
    // perpendicular to the one before: (12, 3) gives x = 12, (5, 8) gives y = 8 and (0, 4) gives x
    // = 0. Only one coordinate of these three points matters.
    const VEC4 points[] = {pt(0, 0), pt(10, 0), pt(12, 3), pt(5, 8), pt(0, 4)};
    std::array<VEC4, 4> corners{};
    VEC4 centre{};
    double length = 0, width = 0, area = 0, perimeter = 0, orientation = 0;
    ASSERT_EQ(
        1, geoxCalcFivePointRect(points, 5, corners.data(), &centre, &length, &width, &area, &perimeter, &orientation));
    // Corners follow the order in which the sides are fixed: the first is where sides one and two
    // meet, (12, 0), and the last, where side four returns to side one, is (0, 0).
    const VEC4 expected[] = {pt(12, 0), pt(12, 8), pt(0, 8), pt(0, 0)};
    for (int i = 0; i < 4; ++i) expectPoint(expected[i], corners[i]);
    expectPoint(pt(6, 4), centre);
    EXPECT_NEAR(12, length, 1e-9);
    EXPECT_NEAR(8, width, 1e-9);
    EXPECT_NEAR(96, area, 1e-9);
    EXPECT_NEAR(40, perimeter, 1e-9);
    EXPECT_NEAR(0, orientation, 1e-9);

    // Fewer points compute only the corners they determine.
    const VEC4 unset{-1, -1, -1, -1};
    for (uint32_t count = 1; count <= 4; ++count) {
        SCOPED_TRACE(count);
        std::array<VEC4, 4> partial{unset, unset, unset, unset};
        ASSERT_EQ(1, geoxCalcFivePointRect(points, count, partial.data(), &centre, nullptr, nullptr, nullptr, nullptr,
                                           nullptr));
        for (uint32_t i = 0; i < 4; ++i) {
            // Corner i needs i + 3 points: three points give (12, 0), four add (12, 8), and one or
            // two succeed without any corner. A corner not computed keeps its w of -1. The rule
            // stops at four points, as the fifth settles the last two corners together.
            if (i + 3 <= count)
                expectPoint(expected[i], partial[i]);
            else
                EXPECT_EQ(-1, partial[i].w);
        }
    }

    // The longer side decides the orientation; equal sides take the first.
    const VEC4 tall[] = {pt(0, 0), pt(10, 0), pt(4, 3), pt(2, 20), pt(0, 4)};
    ASSERT_EQ(
        1, geoxCalcFivePointRect(tall, 5, corners.data(), &centre, nullptr, nullptr, nullptr, nullptr, &orientation));
    EXPECT_NEAR(90, orientation,
                1e-9);  // the long side runs from (4, 0) to (4, 20)
    // These points give x = 4, y = 4 and x = 0, a 4 by 4 square, so the tie is resolved to the
    // direction of the first line, 0 degrees.
    const VEC4 square[] = {pt(0, 0), pt(10, 0), pt(4, 3), pt(2, 4), pt(0, 1)};
    ASSERT_EQ(
        1, geoxCalcFivePointRect(square, 5, corners.data(), &centre, nullptr, nullptr, nullptr, nullptr, &orientation));
    EXPECT_NEAR(0, orientation, 1e-9);
}

TEST(GeoxFivePointRect, DegeneratePoints) {
    struct Case {
        const char* what;
        std::array<VEC4, 5> points;
        uint32_t count;
    };
    // In each case the last point counted spoils the rectangle: it repeats p0, or lies on an
    // earlier side's line so that a side would have length 0. Points beyond the count only fill
    // the array.
    const Case cases[] = {
        {"p0 on p1, two points", {pt(1, 1), pt(1, 1), pt(5, 5), pt(0, 9), pt(0, 0)}, 2},
        {"p2 on the first line", {pt(0, 0), pt(10, 0), pt(12, 0), pt(5, 8), pt(0, 4)}, 3},
        {"p3 on the second side", {pt(0, 0), pt(10, 0), pt(12, 3), pt(12, 8), pt(0, 4)}, 4},
        {"p4 on the third side", {pt(0, 0), pt(10, 0), pt(12, 3), pt(5, 8), pt(3, 8)}, 5},
        {"p4 level with the second side", {pt(0, 0), pt(10, 0), pt(12, 3), pt(5, 8), pt(12, 2)}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::array<VEC4, 4> corners{};
        VEC4 centre{};
        EXPECT_EQ(0, geoxCalcFivePointRect(c.points.data(), c.count, corners.data(), &centre, nullptr, nullptr, nullptr,
                                           nullptr, nullptr));
    }
}

TEST(GeoxPolarCoordinates, ReferencePointOnTheXAxis) {
    const VEC4 origin = pt(2, 3), p = pt(2, 1);
    VEC4 reference{};
    double radius = 0, dx = 0, dy = 0, angle = 0;
    ASSERT_EQ(1, geoxCalcPolarCoordinates(&origin, &p, &reference, &radius, &dx, &dy, &angle));
    // The reference point lies at the radius to the right of the origin: p is 2 below (2, 3),
    // which gives (2 + 2, 3). The angle is counted from there, 270 rather than -90.
    expectPoint(pt(4, 3), reference);
    EXPECT_EQ(2, radius);
    EXPECT_EQ(0, dx);
    EXPECT_EQ(-2, dy);
    EXPECT_NEAR(270, angle, 1e-9);
    // A point on the origin is valid: radius 0, and the reference point falls on the origin. The
    // last three outputs may be null.
    ASSERT_EQ(1, geoxCalcPolarCoordinates(&origin, &origin, &reference, &radius, nullptr, nullptr, nullptr));
    expectPoint(origin, reference);
    EXPECT_EQ(0, radius);
}

TEST(GeoxPolygon, OpenAndClosedOutlines) {
    const VEC4 square[] = {pt(0, 0), pt(1, 0), pt(1, 1), pt(0, 1), pt(0, 0)};
    struct Case {
        uint32_t count;
        double length, area;
    };
    // The length is that of the path as given, so four points of the unit square have 3 and only
    // the repeated first point makes it 4. The area closes the outline itself and is 1 both times.
    // One point or none succeeds with zeros.
    for (const Case& c : {Case{4, 3, 1}, Case{5, 4, 1}, Case{1, 0, 0}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.count);
        double length = -1, area = -1;
        EXPECT_EQ(1, geoxCalcPolygon(square, c.count, &length, &area));
        EXPECT_NEAR(c.length, length, 1e-12);
        EXPECT_NEAR(c.area, area, 1e-12);
    }
    EXPECT_EQ(1, geoxCalcPolygon(square, 5, nullptr, nullptr));
}

TEST(GeoxMatrices, WorkedSystemsAndDegenerateInputs) {
    double M[16] = {}, Minv[16] = {};
    const VEC4 p0 = pt(2, 3), p1 = pt(2, 7);
    // With 1 as the last argument the system's origin is the middle of the segment, (2, 5). Its x
    // axis follows the segment in unit length: (1, 0) lands on (2, 6), although the segment is 4
    // long.
    ASSERT_EQ(1, geoxGetMatrixFromSegment(M, Minv, &p0, &p1, 1));
    expectPoint(pt(2, 5), transformed(M, pt(0, 0)));
    expectPoint(pt(2, 6), transformed(M, pt(1, 0)));
    expectPoint(pt(0, 0), transformed(Minv, pt(2, 5)));

    ASSERT_EQ(1, geoxGetCoordParallelShift(M, Minv, &p0));
    expectPoint(pt(3, 3), transformed(M, pt(1, 0)));
    const VEC4 origin = pt(0, 0);
    ASSERT_EQ(1, geoxGetCoordParallelShift(M, Minv, &origin));
    // A shift by nothing must give the exact identity; indices 0, 5, 10 and 15 are the diagonal.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(i % 5 == 0 ? 1.0 : 0.0, M[i]) << i;

    // The foot of (5, 1) on the line through (0, 0) and (10, 0) is (5, 0).
    const VEC4 a0 = pt(0, 0), a1 = pt(10, 0), q = pt(5, 1), onLine = pt(7, 0);
    ASSERT_EQ(1, geoxGetMatrixPerpendicular(M, Minv, &a0, &a1, &q));
    expectPoint(pt(5, 0), transformed(M, pt(0, 0)));
    // A point already on the line leaves no direction for the perpendicular, so it is refused.
    EXPECT_EQ(0, geoxGetMatrixPerpendicular(M, Minv, &a0, &a1, &onLine));
    EXPECT_EQ(0, geoxGetMatrixParallelLine(M, Minv, &a0, &a0, &q));
    // The origin is q and the x axis points from the first point to the second. Passing a1 before
    // a0 makes it run towards negative x, so (1, 0) lands on (4, 1).
    ASSERT_EQ(1, geoxGetMatrixParallelLine(M, Minv, &a1, &a0, &q));
    expectPoint(pt(4, 1), transformed(M, pt(1, 0)));

    const VEC4 lineA[] = {pt(0, 0), pt(0, 4)}, lineB[] = {pt(-1, 2), pt(1, 2)}, lineC[] = {pt(3, 0), pt(3, 9)},
               point[] = {pt(1, 1), pt(1, 1)};
    // The lines cross at (0, 2) and the x axis follows the first line, upwards, hence (0, 3).
    // Parallel lines are refused, and so is a line of length zero in either position.
    ASSERT_EQ(1, geoxGetMatrixIntersect(M, Minv, lineA, lineB));
    expectPoint(pt(0, 3), transformed(M, pt(1, 0)));
    EXPECT_EQ(0, geoxGetMatrixIntersect(M, Minv, lineA, lineC));
    EXPECT_EQ(0, geoxGetMatrixIntersect(M, Minv, point, lineB));
    EXPECT_EQ(0, geoxGetMatrixIntersect(M, Minv, lineB, point));

    // The vector is also written to: success sets its w to 1, a refusal leaves the 5. The length
    // of (0, -2) does not scale the matrix, and the y axis landing on (1, 0) shows a rotation, not
    // a mirror image.
    VEC4 zero{0, 0, 0, 5}, v{0, -2, 0, 5};
    EXPECT_EQ(0, geoxGetMatrixFromRotate(M, Minv, &zero));
    EXPECT_EQ(5, zero.w);
    ASSERT_EQ(1, geoxGetMatrixFromRotate(M, Minv, &v));
    EXPECT_EQ(1.0, v.w);
    expectPoint(pt(0, -1), transformed(M, pt(1, 0)));
    expectPoint(pt(1, 0), transformed(M, pt(0, 1)));
    const VEC4 same = pt(1, 1, 1);
    EXPECT_EQ(0, geoxGetMatrixFromSegment(M, Minv, &same, &same, 0));
}

// ---- Random cases against the reference script -------------------------

struct ReferenceCase {
    // Selects the check function in the map of the random test.
    std::string kind;
    // Inputs first, then the expected results, in exactly the order in which the check for this
    // kind reads them.
    std::vector<double> numbers;
};

std::vector<ReferenceCase> referenceCases(int seed, int count) {
    const orvtest::ToolResult run =
        orvtest::runTool(orvtest::kPython, {(orvtest::sourceDir() / "pixutil/tests/geometry_reference.py").string(),
                                            std::to_string(seed), std::to_string(count)});
    // Not fatal: whatever was printed is still parsed, and the minimum count per kind in the test
    // catches missing cases.
    EXPECT_EQ(0, run.exitCode) << run.err;
    std::vector<ReferenceCase> cases;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        ReferenceCase c;
        fields >> c.kind;
        // Stops at the end of the line or at the first field that is not a number; a case cut
        // short this way makes Reader::next() throw.
        for (double v = 0; fields >> v;) c.numbers.push_back(v);
        cases.push_back(std::move(c));
    }
    return cases;
}

// Reads the numbers of a case one after the other.
class Reader {
public:
    explicit Reader(const std::vector<double>& numbers) : m_numbers(numbers) {}
    // at() throws when a check asks for more numbers than the line holds, instead of reading past
    // the end.
    double next() { return m_numbers.at(m_at++); }
    VEC4 point2() {
        // x is read in a statement of its own because the evaluation order of function arguments
        // is unspecified; two next() calls inside pt() could swap x and y.
        const double x = next();
        return pt(x, next());
    }
    // `count` points of x and y into `points`.
    void points2(VEC4* points, size_t count) {
        for (size_t i = 0; i < count; ++i) points[i] = point2();
    }
    VEC4 point3() {
        const double x = next(), y = next();
        return pt(x, y, next());
    }
    bool atEnd() const { return m_at == m_numbers.size(); }

private:
    // Only a reference is kept, so the case must outlive its Reader.
    const std::vector<double>& m_numbers;
    size_t m_at = 0;
};

// |expected - actual| within `relative` of the scale of the case.
void near(double expected, double actual, double scale, double relative) {
    // The tolerance is relative for scales above 1 and absolute below: a relative 1e-9 allows 1e-7
    // at scale 100 and 1e-9 at scale 0.01.
    EXPECT_NEAR(expected, actual, relative * std::max(1.0, scale));
}

// The angular distance in degrees, across 0/360.
double angleGap(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    // For 359.5 and 0.5 the difference is 359, and the shorter way round is 1.
    return std::min(d, 360.0 - d);
}

// The crossing of two lines and its angle, by geoxCalcIntersectionOfLines or
// geoxCalcAngle (which share their arguments).
void checkCrossing(Reader& r, decltype(&geoxCalcAngle) crossing) {
    VEC4 lines[4];
    r.points2(lines, 4);
    VEC4 point{};
    double t[2] = {}, angle = 0;
    // A failed ASSERT leaves only this function. The numbers not yet read then make the caller's
    // atEnd() check fail as well.
    ASSERT_EQ(1, crossing(lines, lines + 2, &point, t, &angle));
    const VEC4 expected = r.point2();
    const double scale = std::hypot(expected.x, expected.y);
    near(expected.x, point.x, scale, 1e-8);
    near(expected.y, point.y, scale, 1e-8);
    near(r.next(), t[0], std::fabs(t[0]), 1e-8);
    near(r.next(), t[1], std::fabs(t[1]), 1e-8);
    EXPECT_LT(angleGap(r.next(), angle), 1e-6);
}

// Fixes the function under test so that the check fits the signature the map stores.
void checkIntersect(Reader& r) { checkCrossing(r, geoxCalcIntersectionOfLines); }

void checkAngle(Reader& r) { checkCrossing(r, geoxCalcAngle); }

// The two conventions of the angle between rays that the geometry uses.
void checkTurn(Reader& r) {
    const VEC4 vertex = r.point2(), p1 = r.point2(), p2 = r.point2();
    // Compared directly, not through angleGap, so a result that is a whole turn away fails: the
    // range of each convention is tested too.
    EXPECT_NEAR(r.next(), matCalcNormalizedAngle2D(&vertex, &p1, &p2, 1, 1), 1e-9);
    EXPECT_NEAR(r.next(), matCalcNormalizedAngle2D(&vertex, &p1, &p2, 0, 1), 1e-9);
}

void checkCircle(Reader& r) {
    VEC4 points[3];
    r.points2(points, 3);
    VEC4 centre{};
    double radius = 0;
    ASSERT_EQ(1, geoxCalcCenterOfCircle(&centre, &radius, points));
    const VEC4 expected = r.point2();
    // Read before the comparisons because it is their scale: three points close to one line give a
    // huge circle, whose centre can only be as exact as its size allows.
    const double expectedRadius = r.next();
    near(expected.x, centre.x, expectedRadius, 1e-7);
    near(expected.y, centre.y, expectedRadius, 1e-7);
    near(expectedRadius, radius, expectedRadius, 1e-7);
}

void checkRect(Reader& r) {
    VEC4 points[5];
    r.points2(points, 5);
    VEC4 corners[4], centre{};
    double values[5] = {};
    ASSERT_EQ(1, geoxCalcFivePointRect(points, 5, corners, &centre, &values[0], &values[1], &values[2], &values[3],
                                       &values[4]));
    for (const VEC4& corner : corners) {
        const VEC4 expected = r.point2();
        near(expected.x, corner.x, 100, 1e-9);
        near(expected.y, corner.y, 100, 1e-9);
    }
    const VEC4 expectedCentre = r.point2();
    near(expectedCentre.x, centre.x, 100, 1e-9);
    near(expectedCentre.y, centre.y, 100, 1e-9);
    for (int i = 0; i < 4; ++i) near(r.next(), values[i], values[i], 1e-9);
    const double orientation = r.next();
    EXPECT_LT(angleGap(orientation, values[4]), 1e-7);
    // angleGap accepts 405 for 45, so the range, above -90 up to and including 90, needs checks of
    // its own.
    EXPECT_GT(values[4], -90.0);
    EXPECT_LE(values[4], 90.0);
}

void checkPolar(Reader& r) {
    const VEC4 origin = r.point2(), p = r.point2();
    VEC4 reference{};
    double radius = 0, dx = 0, dy = 0, angle = 0;
    ASSERT_EQ(1, geoxCalcPolarCoordinates(&origin, &p, &reference, &radius, &dx, &dy, &angle));
    expectPoint(r.point2(), reference, 1e-9);
    EXPECT_NEAR(r.next(), radius, 1e-9);
    EXPECT_NEAR(r.next(), dx, 1e-9);
    EXPECT_NEAR(r.next(), dy, 1e-9);
    EXPECT_LT(angleGap(r.next(), angle), 1e-9);
}

void checkPolygon(Reader& r) {
    // The line begins with the number of points, which must size the vector before they are read.
    std::vector<VEC4> points(size_t(r.next()));
    r.points2(points.data(), points.size());
    double length = 0, area = 0;
    ASSERT_EQ(1, geoxCalcPolygon(points.data(), uint32_t(points.size()), &length, &area));
    near(r.next(), length, length, 1e-12);
    near(r.next(), area, area, 1e-10);
}

void checkEllipse(Reader& r) {
    const double sx = r.next(), sy = r.next();
    VEC4 points[6];
    r.points2(points, 6);
    VEC4 centre{};
    double a = 0, b = 0, angle = 0;
    ASSERT_EQ(1, geoxCalcSixPointEllipse(points, &centre, &a, &b, &angle, sx, sy));
    const VEC4 expected = r.point2();
    const double expectedA = r.next(), expectedB = r.next(), expectedAngle = r.next();
    near(expected.x, centre.x, expectedA, 1e-5);
    near(expected.y, centre.y, expectedA, 1e-5);
    near(expectedA, a, expectedA, 1e-5);
    near(expectedB, b, expectedA, 1e-5);
    // An ellipse turned by half a turn is the same ellipse, so the angles, in radians, are
    // compared modulo pi: 0 and 3.1 are only about 0.04 apart.
    const double turn = std::fmod(std::fabs(expectedAngle - angle), M_PI);
    EXPECT_LT(std::min(turn, M_PI - turn), 1e-4);
}

void checkMatrix(Reader& r) {
    // The kind decides both the function and how many points to read: two and a flag, one, three,
    // or four for the intersection, which also takes any other kind. A new kind needs its branch
    // before the last one.
    const int kind = int(r.next());
    double M[16] = {}, Minv[16] = {};
    int result = 0;
    if (kind == 1 || kind == 2) {
        const VEC4 p0 = r.point3(), p1 = r.point3();
        result = geoxGetMatrixFromSegment(M, Minv, &p0, &p1, int32_t(r.next()));
    } else if (kind == 3 || kind == 7) {
        // Not const, because geoxGetMatrixFromRotate writes to its vector.
        VEC4 p = r.point3();
        result = kind == 3 ? geoxGetCoordParallelShift(M, Minv, &p) : geoxGetMatrixFromRotate(M, Minv, &p);
    } else if (kind == 4 || kind == 5) {
        const VEC4 p0 = r.point3(), p1 = r.point3(), q = r.point3();
        result = kind == 4 ? geoxGetMatrixPerpendicular(M, Minv, &p0, &p1, &q)
                           : geoxGetMatrixParallelLine(M, Minv, &p0, &p1, &q);
    } else {
        VEC4 lines[4];
        for (VEC4& p : lines) p = r.point3();
        result = geoxGetMatrixIntersect(M, Minv, lines, lines + 2);
    }
    SCOPED_TRACE(kind);
    ASSERT_EQ(1, result);
    // The 16 entries of M come first, then those of its inverse, each in storage order.
    for (double value : M) near(r.next(), value, 100, 1e-9);
    for (double value : Minv) near(r.next(), value, 100, 1e-9);
}

TEST(GeoxReference, RandomCasesAgreeWithNumPyAndScikitImage) {
    const std::map<std::string, void (*)(Reader&)> checks = {
        {"intersect", checkIntersect}, {"turn", checkTurn},       {"angle", checkAngle},
        {"circle", checkCircle},       {"rect", checkRect},       {"polar", checkPolar},
        {"polygon", checkPolygon},     {"ellipse", checkEllipse}, {"matrix", checkMatrix},
    };
    const std::vector<ReferenceCase> cases = referenceCases(41, 40);
    std::map<std::string, int> counts;
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "case " << i << ": " << cases[i].kind);
        const auto check = checks.find(cases[i].kind);
        // An unknown kind ends the whole test, as there is no function to call for it.
        ASSERT_NE(check, checks.end());
        Reader reader(cases[i].numbers);
        check->second(reader);
        // Numbers left over mean that the script and the check disagree on the layout, even if the
        // comparisons passed.
        EXPECT_TRUE(reader.atEnd());
        ++counts[cases[i].kind];
    }
    // Without this, a script that printed nothing would pass, since the loop would have no cases.
    // A kind that did not occur is inserted here with 0 and fails.
    for (const auto& [kind, check] : checks) EXPECT_GE(counts[kind], 30) << kind;
}

}  // namespace geoxtest
