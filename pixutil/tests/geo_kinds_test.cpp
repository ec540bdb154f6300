// The row values of every kind of the geometric measurement, from random
// points, against NumPy (geo_kinds_reference.py), and the degenerate
// inputs that give no row.
#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "meas_controller.h"

// A namespace of its own: the tests are compiled together in one unit.
namespace geo_kinds_test {

// One input for both sides of the comparison, GeoMeasCompute and the NumPy script. The generator
// varies closed only for kind 512 and counterClockwise only for kind 128.
struct Case {
    uint32_t kind;
    bool closed;
    bool counterClockwise;
    std::vector<VEC4> points;
};

VEC4 pt(double x, double y) { return {x, y, 0.0, 1.0}; }

// The fixed seed repeats the same points on every run of a build. All values come from one
// generator, so an added or moved call changes each case after it.
class Cases {
public:
    VEC4 random() { return pt(coordinate(rng), coordinate(rng)); }
    double angle() { return turn(rng); }
    double size() { return length(rng); }

private:
    std::mt19937 rng{4117};
    std::uniform_real_distribution<double> coordinate{-500.0, 500.0};
    std::uniform_real_distribution<double> turn{0.0, 6.283185307179586};
    std::uniform_real_distribution<double> length{5.0, 200.0};
};

VEC4 along(VEC4 origin, double angle, double distance) {
    return pt(origin.x + std::cos(angle) * distance, origin.y + std::sin(angle) * distance);
}

// Two arms from a vertex in the three ways a segment can lie on its arm:
// starting at the vertex, beyond it forwards and beyond it backwards.
std::vector<VEC4> arms(Cases& c, int layout) {
    const VEC4 v = c.random();
    // The angles are drawn independently, so the arms may enclose any angle. Only layout 0
    // contains the vertex among its points; in the others it has to be found as the crossing of
    // the two lines.
    const double a = c.angle(), b = c.angle();
    switch (layout) {
    case 0: return {v, along(v, a, 40), v, along(v, b, 70)};
    case 1: return {along(v, a, 20), along(v, a, 90), along(v, b, 10), along(v, b, 60)};
    default: return {along(v, a, 90), along(v, a, 20), along(v, b, 60), along(v, b, 10)};
    }
}

// A rotated rectangle marked by two points on its first side and one on
// each other side.
std::vector<VEC4> rectanglePoints(Cases& c) {
    const VEC4 o = c.random();
    // The width lies between 3.5 and 101 and the length between 5 and 200, so either of them can
    // be the longer side.
    const double theta = c.angle(), length = c.size(), width = c.size() * 0.5 + 1.0;
    // Converts a position in the rectangle's own axes, u along the first side and n across it,
    // into plane coordinates. Unrotated, with length 100 and width 50, the marks are (20,0),
    // (70,0), (100,20), (50,50) and (0,15) from the corner.
    auto at = [&](double u, double n) {
        return pt(o.x + std::cos(theta) * u - std::sin(theta) * n, o.y + std::sin(theta) * u + std::cos(theta) * n);
    };
    return {at(0.2 * length, 0), at(0.7 * length, 0), at(length, 0.4 * width), at(0.5 * length, width),
            at(0, 0.3 * width)};
}

std::vector<Case> randomCases() {
    Cases c;
    std::vector<Case> cases;
    // Six rounds combine i % 3 and i % 2 completely: each of the three arm layouts is tested once
    // in either turning direction.
    for (int i = 0; i < 6; ++i) {
        cases.push_back({1, true, false, {c.random()}});
        cases.push_back({2, true, false, {c.random(), c.random()}});
        cases.push_back({256, true, false, {c.random(), c.random()}});
        cases.push_back({4, true, false, {c.random(), c.random(), c.random()}});
        cases.push_back({16, true, false, {c.random(), c.random(), c.random(), c.random()}});
        cases.push_back({128, true, i % 2 == 1, arms(c, i % 3)});
        cases.push_back({64, true, false, {c.random(), c.random()}});
        cases.push_back({32, true, false, rectanglePoints(c)});
        std::vector<VEC4> outline;
        // Outlines grow from 3 to 8 random points. A closed one gets its first point again at the
        // end, so round 0 passes four points, while round 5 passes eight and stays open.
        for (int k = 0; k < 3 + i; ++k) outline.push_back(c.random());
        const bool closed = i % 2 == 0;
        if (closed) outline.push_back(outline.front());
        cases.push_back({512, closed, false, outline});
    }
    return cases;
}

std::vector<std::vector<double>> numpyValues(const std::vector<Case>& cases) {
    std::ostringstream input;
    // 17 significant digits bring a double through text unchanged, so both sides compute from
    // identical points.
    input.precision(17);
    for (const Case& c : cases) {
        // One line for each case: kind, the two flags as 0 or 1, then the coordinates in pairs.
        // All cases go through a single run of the script, which answers with one line of values
        // for each.
        input << c.kind << ' ' << c.closed << ' ' << c.counterClockwise;
        for (const VEC4& p : c.points) input << ' ' << p.x << ' ' << p.y;
        input << '\n';
    }
    const auto run = orvtest::runTool(
        orvtest::kPython, {(orvtest::sourceDir() / "pixutil/tests/geo_kinds_reference.py").string()}, input.str());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::vector<double>> rows;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream items(line);
        std::vector<double> row;
        for (double v = 0; items >> v;) row.push_back(v);
        rows.push_back(row);
    }
    return rows;
}

TEST(GeoKinds, RowValuesAgreeWithNumpy) {
    const std::vector<Case> cases = randomCases();
    const auto expected = numpyValues(cases);
    // The lines are matched to the cases by position alone, so the counts have to agree before the
    // loop indexes both.
    ASSERT_EQ(expected.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        GeoMeasResult result;
        ASSERT_EQ(GeoMeasCompute(c.kind, c.points.data(), uint32_t(c.points.size()), c.closed, c.counterClockwise,
                                 &result),
                  1)
            << "kind " << c.kind << " case " << i;
        ASSERT_EQ(size_t(result.valueCount), expected[i].size()) << "kind " << c.kind;
        for (size_t k = 0; k < expected[i].size(); ++k) {
            double difference = result.values[k] - expected[i][k];
            // An orientation is the direction of a line: equal modulo 180.
            if (c.kind == 32 && k == 6) difference = std::remainder(difference, 180.0);
            // The tolerance is absolute near zero and grows with the value: an area of 100000 may
            // differ by about 0.01, a value of 0 by 1e-7.
            EXPECT_NEAR(difference, 0.0, 1e-7 * (1.0 + std::fabs(expected[i][k])))
                << "kind " << c.kind << " case " << i << " value " << k;
        }
    }
}

TEST(GeoKinds, LabelsStandWhereEachKindPutsThem) {
    const VEC4 a = pt(10, 20), b = pt(30, 20), c = pt(20, 30);
    const VEC4 two[] = {a, b};
    const VEC4 three[] = {a, b, c};
    // Kind 2 has its label midway between the points and kind 4 at the centre: (10,20), (30,20)
    // and (20,30) all lie 10 from (20,20). Kinds 1, 256 and 512 use the first point, kind 64 the
    // second.
    struct Row {
        uint32_t kind;
        const VEC4* points;
        uint32_t count;
        VEC4 label;
    } rows[] = {
        {1, two, 1, a},           {2, two, 2, pt(20, 20)}, {256, two, 2, a}, {4, three, 3, pt(20, 20)},
        {64, two, 2, b},          {512, three, 3, a},
    };
    for (const Row& row : rows) {
        GeoMeasResult result;
        ASSERT_EQ(GeoMeasCompute(row.kind, row.points, row.count, true, false, &result), 1) << row.kind;
        EXPECT_NEAR(result.label.x, row.label.x, 1e-9) << row.kind;
        EXPECT_NEAR(result.label.y, row.label.y, 1e-9) << row.kind;
    }
}

TEST(GeoKinds, DegenerateGeometryGivesNoRow) {
    const VEC4 collinear[] = {pt(0, 0), pt(1, 1), pt(2, 2)};
    const VEC4 parallel[] = {pt(0, 0), pt(10, 0), pt(0, 5), pt(10, 5)};
    const VEC4 crossing[] = {pt(0, 0), pt(10, 10), pt(0, 10), pt(10, 0)};
    const VEC4 onFirstSide[] = {pt(0, 0), pt(10, 0), pt(20, 0), pt(5, 8), pt(0, 4)};
    // Kind 128 fails in two ways: parallel lines have no vertex, and the crossing segments meet at
    // (5,5) inside both, so neither is an arm starting there. For kind 32 the third point lies on
    // the line of the first side. The last rows are an outline without points and the numbers 8
    // and 0, which are not kinds.
    struct Row {
        uint32_t kind;
        const VEC4* points;
        uint32_t count;
    } rows[] = {{4, collinear, 3}, {16, parallel, 4}, {128, parallel, 4}, {128, crossing, 4},
                {32, onFirstSide, 5}, {512, collinear, 0}, {8, collinear, 3}, {0, collinear, 1}};
    for (const Row& row : rows) {
        GeoMeasResult result;
        EXPECT_EQ(GeoMeasCompute(row.kind, row.points, row.count, true, false, &result), 0) << row.kind;
    }
}

TEST(GeoKinds, PointCountsOfKindsAndCoordinateSystems) {
    // -1 stands for the polygon, which takes any number of points, and 0 for a number that is not
    // a kind.
    const std::pair<uint32_t, int32_t> kinds[] = {{1, 1},  {2, 2},  {256, 2},  {4, 3}, {16, 4},
                                                  {32, 5}, {64, 2}, {128, 4}, {512, -1}, {8, 0}};
    for (auto [kind, points] : kinds) EXPECT_EQ(MeasKindPoints(kind), points) << kind;
    // Here the meanings differ from the table above: 0 belongs to systems that need no clicks, and
    // -1 marks an unknown kind.
    const std::pair<uint32_t, int32_t> systems[] = {{1, 1},  {2, 2},   {4, 2},   {8, 3},   {16, 3},  {32, 4},
                                                    {64, 1}, {128, 0}, {256, 0}, {512, 0}, {1024, -1}};
    for (auto [kind, points] : systems) EXPECT_EQ(CoordSysKindPoints(kind), points) << kind;
}

}  // namespace geo_kinds_test
