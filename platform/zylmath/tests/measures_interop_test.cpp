// The regression line, correlation, nearness maps and point lookups against
// NumPy and SciPy (tests/reference_measures.py).
#include "zylmath/distance_filter.h"
#include "zylmath/matrix4.h"
#include "zylmath/pair_statistics.h"
#include "zylmath/transform_point.h"

#include "matrices.h"
#include "python_reference.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace measures_interop_test {

using namespace zylmathtest;

// Feeds the regression, correlation, distance map and point lookup classes sample by sample and
// compares their results with those of a Python script given the same data. The first two tests
// are independent batches of lines and image windows. The third is a chain: an outline fills the
// map, the map is checked, and the same map then serves as the image for lookups through a matrix.
// Several inputs travel in one flat series, so the order of packing is a contract with the script.
const std::string kScript = "reference_measures.py";

// Noisy lines, steep and flat, near zero and far from it.
TEST(CMatRegressionLineInterop, AgreesWithPolyfitAndLinregress)
{
    struct Line {
        double slope, intercept, noise, x0, step;
        int count;
    };
    // Includes a line with offsets of a million and one of just two points, which the fit passes
    // through exactly.
    const Line lines[] = {
        {0.3, 12.0, 2.0, 0, 1, 32},   {-4.5, 100.0, 0.5, -10, 0.25, 50}, {1e-3, -3.0, 1e-4, 0, 1, 8},
        {250.0, 0.0, 30.0, 5, 2, 200}, {0.5, 1e6, 0.1, 1e6, 1, 40},      {0.0, 7.0, 1.0, 0, 1, 2},
    };
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<Job> jobs;
    for (const Line& l : lines) {
        Series xy;
        for (int i = 0; i < l.count; ++i) {
            // y is computed from the jittered x, so the jitter only spaces the points unevenly and
            // adds no error to the line.
            const double x = l.x0 + l.step * i + 0.1 * noise(random);
            xy.push_back(x);
            xy.push_back(l.intercept + l.slope * x + l.noise * noise(random));
        }
        jobs.push_back({"regression", xy, {"0"}});
    }
    const auto expected = references(jobs, kScript);
    for (size_t k = 0; k < jobs.size(); ++k) {
        SCOPED_TRACE(k);
        const Series& xy = jobs[k].input;
        CMatRegressionLine line(std::numeric_limits<double>::max());
        for (size_t i = 0; i < xy.size(); i += 2)
            line.AddValue(xy[i], xy[i + 1]);
        double slope = 0, intercept = 0;
        ASSERT_EQ(1, line.CalcRegressionLine(&slope, &intercept));
        ASSERT_EQ(2u, expected[k].size());
        // The script gives two answers for each line, each as slope and intercept, and ours has to
        // match both.
        for (const Series& e : expected[k]) {
            // The tolerance is relative above 1 and absolute below: an intercept near 1e6 may
            // differ by about 1e-3, a slope of 1e-3 by 1e-9.
            EXPECT_NEAR(e[0], slope, 1e-9 * std::fmax(1.0, std::fabs(e[0])));
            EXPECT_NEAR(e[1], intercept, 1e-9 * std::fmax(1.0, std::fabs(e[1])));
        }
    }
}

// Two 8-bit images, the second a noisy, brightened and partly inverted
// copy of the first: windows of several sizes, as the alignment compares.
TEST(CMatCorrelationEvaluatorLongInterop, AgreesWithCorrcoefOfTheWindows)
{
    const int width = 48, height = 36;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> pixel(0, 255);
    std::normal_distribution<double> noise(0.0, 20.0);
    // Both images share one vector, the second starting at 48 * 36 = 1728.
    Series images(size_t(2 * width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Stays between 28 and 253.5, so the first image needs no clamping; the noise of the
            // second can leave 0 to 255 and is cut off.
            const double first = 128 + 100 * std::sin(x / 5.0) * std::cos(y / 7.0) + 0.1 * pixel(random);
            const double second = (x < 30 ? 0.8 * first + 30 : 255 - first) + noise(random);
            images[size_t(y * width + x)] = std::floor(first);
            images[size_t(width * height + y * width + x)] = std::fmin(255.0, std::fmax(0.0, std::floor(second)));
        }
    // The inversion starts at x = 30: the window at 2 lies in the brightened part, the one at 30
    // in the inverted part, and the one at 25 spans both. The last two try four pixels and a
    // single row.
    const std::vector<std::array<int, 4>> windows{
        {0, 0, 48, 36}, {2, 3, 10, 8}, {30, 0, 18, 36}, {25, 10, 10, 10}, {40, 30, 2, 2}, {0, 17, 48, 1},
    };
    std::vector<std::string> items;
    for (const auto& [x, y, w, h] : windows)
        items.push_back(joined({double(width), double(height), double(x), double(y), double(w), double(h)}));
    const auto expected = reference(images, "correlation", items, kScript);
    ASSERT_EQ(windows.size(), expected.size());
    for (size_t k = 0; k < windows.size(); ++k) {
        SCOPED_TRACE(items[k]);
        const auto& [left, top, w, h] = windows[k];
        // A new evaluator for each window keeps pairs of the previous one out of the result.
        CMatCorrelationEvaluatorLong evaluator;
        // Pixels were stored as whole numbers, so the casts to int32_t lose nothing.
        for (int y = top; y < top + h; ++y)
            for (int x = left; x < left + w; ++x)
                evaluator.AddValuePair(int32_t(images[size_t(y * width + x)]),
                                       int32_t(images[size_t(width * height + y * width + x)]));
        EXPECT_NEAR(expected[k][0], evaluator.ComputeCorrelation(), 1e-12);
    }
}

// The nearness map of an outline (a ring and a stray point off the map)
// against a plain loop, then looked up bilinearly through a matrix, as the
// comparison of outlines does, against SciPy's map_coordinates.
TEST(CMatDistanceFilterFineInterop, MapAndLookupsAgreeWithNumpyAndScipy)
{
    const int width = 40, height = 30;
    const double limit = 12.0;
    Series outline;
    for (int i = 0; i < 40; ++i) {
        outline.push_back(std::round(18 + 9 * std::cos(i * 0.157)));
        outline.push_back(std::round(14 + 6 * std::sin(i * 0.157)));
    }
    // The first point is off the map but only about 4.1 from its corner pixel (39, 0), well within
    // the limit of 12; the second lies inside at a fractional x.
    outline.insert(outline.end(), {41.5, -3.25, 2.75, 27.0});
    const auto expected = reference(outline, "nearness", {joined({double(width), double(height), limit})}, kScript);
    ASSERT_EQ(1u, expected.size());

    CMatDistanceFilterFine filter;
    ASSERT_EQ(1, filter.InitFilter(width, height, limit));
    for (size_t i = 0; i < outline.size(); i += 2)
        ASSERT_EQ(1, filter.ApplyFilter(outline[i], outline[i + 1]));
    // Copies the floats into doubles, so the script later looks up in our map and not in its own.
    const Series map(filter.GetMap(), filter.GetMap() + width * height);
    expectClose(expected[0], map, 1e-6);  // floats

    // Points turned by 7 degrees about (20, 15) and moved a little.
    Matrix m = identityMatrix();
    // Moves the centre to the origin, turns, and moves back with an extra shift of (0.7, -0.4).
    matTranslateMatrix4(m.data(), -20.0, -15.0, 0.0);
    matRotateMatrix4(m.data(), 7.0, 1, 2);
    matTranslateMatrix4(m.data(), 20.7, 14.6, 0.0);
    // Takes the x and y rows without the z column: x' = m[0] * x + m[1] * y + m[3]. The series
    // holds these 6 numbers, then 600 coordinates, then 1200 map values.
    Series input{m[0], m[1], m[3], m[4], m[5], m[7]};
    std::mt19937 random(8);
    // Reaches beyond the 40 by 30 map, so both found and refused points occur.
    std::uniform_real_distribution<double> coordinate(-3.0, 43.0);
    const int count = 300;
    Series points;
    for (int i = 0; i < 2 * count; ++i)
        points.push_back(coordinate(random));
    input.insert(input.end(), points.begin(), points.end());
    input.insert(input.end(), map.begin(), map.end());
    const auto looked = reference(input, "lookup", {joined({double(width), double(height), double(count)})}, kScript);
    ASSERT_EQ(2u, looked.size());
    const Series& inside = looked[0];
    const Series& values = looked[1];

    CMatAffineTransformPoint lookup;
    ASSERT_EQ(1, lookup.InitTransformation(filter.GetRows(), width, height, CMatAffineTransformPoint::kFloatKind,
                                           m.data(), 2));
    Series ours;
    for (int i = 0; i < count; ++i) {
        double value = 0;
        const int result = lookup.Transform(points[size_t(2 * i)], points[size_t(2 * i + 1)], &value, nullptr);
        // inside has one entry per point, but values only those of the points found. A differing
        // result would shift ours against values, so the test stops at once.
        ASSERT_EQ(int(inside[size_t(i)]), result) << i;
        if (result == 1)
            ours.push_back(value);
    }
    // Guards against a comparison of few or no values: more than 150 of the 300 points must be
    // found.
    EXPECT_GT(ours.size(), size_t(count / 2));
    expectClose(values, ours, 1e-9);
}

}  // namespace measures_interop_test
