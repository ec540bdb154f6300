// Matrices, intersections and fits against NumPy, SciPy and scikit-image
// (tests/reference_geometry.py).
#include "zylmath/fitting.h"
#include "zylmath/geometry2d.h"
#include "zylmath/matrix4.h"

#include "python_reference.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace geometry_interop_test {

using namespace zylmathtest;

// Checks matrix steps, line intersections, arrow corners and curve fits against a Python script
// that works on the same numbers. The tests build their input from fixed lists or seeded
// generators and send it as flat series of doubles with a command word and parameter strings.
// reference takes one input series and references a list of jobs; results come back in the order
// of the codes or jobs, so the indices have to stay in step on both sides.
const std::string kScript = "reference_geometry.py";

// Each row one step of a matrix as the script codes it, and our call for it.
struct Step {
    // The first field picks the operation: 1 translate, 2 rotate, 3 size, 4 shear, 5 decompress.
    // The rest are the arguments in call order, so "2:33:1:2" stands for matRotateMatrix4(m, 33,
    // 1, 2); change string and call together.
    std::string code;
    uint16_t (*apply)(double*);
};

TEST(MatMatrix4Interop, StepsAgreeWithScipyRotationsAndNumpy)
{
    // Order matters, as each step acts on the result of those before it. The flag after an angle
    // is 1 for degrees and 0 for radians, so -0.4 is a turn in radians about axis 0.
    const std::vector<Step> steps{
        {"1:-50:-40:3", [](double* m) { return matTranslateMatrix4(m, -50, -40, 3); }},
        {"4:12:-7:1", [](double* m) { return matShearMatrix4(m, 12, -7, 1); }},
        {"2:33:1:2", [](double* m) { return matRotateMatrix4(m, 33, 1, 2); }},
        {"5:30:1:1.7", [](double* m) { return matDecompressMatrix4(m, 30, 1, 1.7); }},
        {"3:1.5:0.5:2", [](double* m) { return matSizeMatrix4(m, 1.5, 0.5, 2); }},
        {"2:-0.4:0:0", [](double* m) { return matRotateMatrix4(m, -0.4, 0, 0); }},
        {"2:250:1:1", [](double* m) { return matRotateMatrix4(m, 250, 1, 1); }},
        {"4:0.2:0.1:0", [](double* m) { return matShearMatrix4(m, 0.2, 0.1, 0); }},
        {"5:2.5:0:0.3", [](double* m) { return matDecompressMatrix4(m, 2.5, 0, 0.3); }},
        {"1:7:8:9", [](double* m) { return matTranslateMatrix4(m, 7, 8, 9); }},
    };
    Series start(16, 0.0);
    matLoadIdentityMatrix4(start.data());
    std::vector<std::string> codes;
    for (const Step& s : steps)
        codes.push_back(s.code);
    // One matrix comes back per code, holding the steps up to and including that one, not the step
    // alone.
    auto expected = reference(start, "matrix", codes, kScript);
    ASSERT_EQ(steps.size(), expected.size());
    Series ours = start;
    for (size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE(steps[k].code);
        // ours is not reset between steps, so a failed step would spoil the later comparisons;
        // ASSERT stops here and the trace names the step.
        ASSERT_EQ(MAT_OK, steps[k].apply(ours.data()));
        expectClose(expected[k], ours, 1e-12);
    }

    // Sends our own product, so rounding differences from the ten steps stay out of this
    // comparison.
    auto inverse = reference(ours, "invert", {"0"}, kScript);
    Series ourInverse(16);
    ASSERT_EQ(MAT_OK, matInvertMatrix4(ourInverse.data(), ours.data()));
    expectClose(inverse[0], ourInverse, 1e-11);
}

TEST(MatIntersectLines2DInterop, AgreesWithNumpySolve)
{
    // The distribution may draw other values with another standard library; that does no harm,
    // since the script receives the values actually drawn.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(-100.0, 100.0);
    std::vector<Job> jobs;
    for (int k = 0; k < 20; ++k) {
        // Holds x and y of a0, a1, b0 and b1 in turn, and is unpacked in that order below.
        Series ends;
        for (int i = 0; i < 8; ++i)
            ends.push_back(coordinate(random));
        jobs.push_back({"intersect", ends, {"0"}});
    }
    auto expected = references(jobs, kScript);
    for (size_t k = 0; k < jobs.size(); ++k) {
        const Series& e = jobs[k].input;
        const VEC4 a0{e[0], e[1], 0, 1}, a1{e[2], e[3], 0, 1}, b0{e[4], e[5], 0, 1}, b1{e[6], e[7], 0, 1};
        VEC4 s{};
        double ta = 0, tb = 0;
        // Randomly drawn segments often miss each other, so requiring 1 for each pair takes them
        // as unbounded lines; s may lie beyond the given ends.
        ASSERT_EQ(1, matIntersectLines2D(&a0, &a1, &b0, &b1, &s, &ta, &tb, nullptr));
        expectClose(expected[k][0], {s.x, s.y}, 1e-9);
        expectClose(expected[k][1], {ta, tb}, 1e-9);
    }
}

// Arrow heads of every direction, the report's lengths and half-angles (26
// degrees, a bar at 90, one in radians), against the corners that math's
// atan2, cos and sin give.
TEST(MatComputeArrowInterop, CornersAgreeWithPythonTrigonometry)
{
    struct Head {
        double halfAngle;
        int degrees;
        double length;
    };
    // 0.45 radians is about 25.8 degrees, so a mixed-up unit flag gives clearly different corners.
    const Head heads[] = {{26, 1, 15}, {26, 1, 40}, {90, 1, 8}, {90, 1, 7.5}, {0.45, 0, 12}};
    std::vector<std::string> codes;
    for (const Head& h : heads)
        codes.push_back(joined({h.halfAngle, double(h.degrees), h.length}));
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coordinate(-500.0, 500.0);
    std::vector<Job> jobs;
    for (int k = 0; k < 16; ++k) {
        Series ends;
        for (int i = 0; i < 4; ++i)
            ends.push_back(coordinate(random));
        jobs.push_back({"arrow", ends, codes});
    }
    // Shafts along the axes, where the corners lie at whole and half units.
    jobs.push_back({"arrow", {0, 0, 100, 0}, codes});
    jobs.push_back({"arrow", {40, 300, 40, 20}, codes});
    auto expected = references(jobs, kScript);
    for (size_t k = 0; k < jobs.size(); ++k) {
        const Series& e = jobs[k].input;
        const VEC4 from{e[0], e[1], 0, 1}, tip{e[2], e[3], 0, 1};
        for (size_t h = 0; h < codes.size(); ++h) {
            SCOPED_TRACE(codes[h]);
            VEC4 corner1{}, corner2{};
            ASSERT_EQ(1, matComputeArrow(&from, &tip, heads[h].halfAngle, heads[h].degrees, heads[h].length, &corner1,
                                         &corner2));
            // Each head yields two series, so head 3 has its corners at 6 and 7. Swapped corners
            // fail, although the drawn head would look the same.
            expectClose(expected[k][2 * h], {corner1.x, corner1.y}, 1e-12);
            expectClose(expected[k][2 * h + 1], {corner2.x, corner2.y}, 1e-12);
        }
    }
}

// Noisy points of circles and ellipses, also short arcs and scaled pixels.
TEST(MatFitsInterop, AgreeWithScikitImageModels)
{
    struct Shape {
        double x, y, a, b, angle, sweep, noise, sx, sy;
        int count;
    };
    // A sweep of 6.28 is nearly a full turn; 2.0 and 3.0 are the arcs. Only the fifth shape has
    // unequal scales, and the last is a circle, with a equal to b.
    const Shape shapes[] = {
        {10, 5, 8, 3, 0.3, 6.28, 0.1, 1, 1, 6},     {-20, 40, 50, 20, 2.0, 6.28, 1.0, 1, 1, 50},
        {0, 0, 5, 4.9, 1.0, 6.28, 0.05, 1, 1, 12},  {100, 200, 30, 10, 0.7, 2.0, 0.2, 1, 1, 20},
        {3, 3, 6, 2, -0.4, 6.28, 0.05, 0.5, 2.0, 8}, {0, 0, 10, 10, 0.0, 3.0, 0.3, 1, 1, 7},
    };
    std::mt19937 random(17);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<Job> jobs;
    for (const Shape& s : shapes) {
        Series xy;
        for (int i = 0; i < s.count; ++i) {
            // The product is formed first and in double, so nothing truncates. The end of the
            // sweep is left out: with 6 points the last t is 0.1 + 6.28 * 5 / 6, about 5.33.
            const double t = 0.1 + s.sweep * i / s.count;
            const double u = s.a * std::cos(t), v = s.b * std::sin(t);
            xy.push_back(s.x + u * std::cos(s.angle) - v * std::sin(s.angle) + s.noise * noise(random));
            xy.push_back(s.y + u * std::sin(s.angle) + v * std::cos(s.angle) + s.noise * noise(random));
        }
        // std::to_string keeps six decimals, which is exact for 0.5 and 2; a finer scale would
        // reach the script rounded but the library in full.
        jobs.push_back({"ellipse", xy, {std::to_string(s.sx) + ":" + std::to_string(s.sy)}});
        jobs.push_back({"circle", xy, {"0"}});
    }
    auto expected = references(jobs, kScript);
    // Jobs come in pairs over the same points, ellipse at k and circle at k + 1, so shape 2 owns
    // jobs 4 and 5.
    for (size_t k = 0; k < jobs.size(); k += 2) {
        const Shape& s = shapes[k / 2];
        SCOPED_TRACE(k / 2);
        const Series& xy = jobs[k].input;
        VEC4 centre{};
        double a = 0, b = 0, angle = 0;
        ASSERT_EQ(1, matFitArbitraryEllipse(xy.data(), uint32_t(s.count), &centre, &a, &b, &angle, 1, 0, s.sx, s.sy,
                                            0));
        const Series& e = expected[k][0];
        ASSERT_EQ(5u, e.size());
        expectClose({e[0], e[1], e[2], e[3]}, {centre.x, centre.y, a, b}, 1e-7);
        // An ellipse maps onto itself after a half turn, so 0.3 and 0.3 - pi count as equal;
        // remainder takes off the nearest multiple of pi.
        EXPECT_NEAR(0.0, std::remainder(angle - e[4], std::numbers::pi), 1e-6);

        double radius = 0;
        // Overwrites centre, so the ellipse checks have to come first. What counts is agreement on
        // the best circle, not how well a circle suits the points.
        ASSERT_EQ(1, matLeastSquareCircle(xy.data(), uint32_t(s.count), &centre, &radius));
        expectClose(expected[k + 1][0], {centre.x, centre.y, radius}, 1e-9);
    }
}

}  // namespace geometry_interop_test
