// The least-squares line through points and the correlation of two series.
#include "zylmath/pair_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace pair_statistics_test {

using Points = std::vector<std::pair<double, double>>;

const double kNoGap = std::numeric_limits<double>::max();

TEST(CMatRegressionLine, LeastSquaresLineOfYOnX)
{
    struct Case {
        const char* name;
        double gap;
        Points points;
        double slope, intercept;
    };
    const Case cases[] = {
        {"exact line", kNoGap, {{0, 1}, {1, 3}, {2, 5}, {3, 7}}, 2.0, 1.0},
        {"two points", kNoGap, {{-1, 4}, {3, -4}}, -2.0, 2.0},
        {"horizontal", kNoGap, {{5, 2}, {6, 2}, {9, 2}}, 0.0, 2.0},
        // (0, 0), (1, 1), (2, 1), (3, 2): means (1.5, 1), Sxy = 3, Sxx = 5.
        {"scattered", kNoGap, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}, 0.6, 0.1},
        {"gaps left out", 0.0, {{0, 0}, {1, 3}, {7, 0}, {2, 5}, {0, 9}, {3, 7}}, 2.0, 1.0},
        // Large offsets cost no precision.
        {"far from zero", kNoGap, {{1e9, 1e9 + 0.5}, {1e9 + 1, 1e9 + 3.5}, {1e9 + 2, 1e9 + 6.5}}, 3.0, 0.5 - 2e9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMatRegressionLine line(c.gap);
        for (const auto& [x, y] : c.points)
            line.AddValue(x, y);
        double slope = 99, intercept = 99;
        ASSERT_EQ(1, line.CalcRegressionLine(&slope, &intercept));
        EXPECT_NEAR(c.slope, slope, 1e-12);
        EXPECT_NEAR(c.intercept, intercept, 1e-12 * std::fmax(1.0, std::fabs(c.intercept)));
        EXPECT_EQ(1, line.CalcRegressionLine(nullptr, nullptr));
    }
}

TEST(CMatRegressionLine, NoLineWithoutTwoDistinctX)
{
    const Points cases[] = {{}, {{1, 2}}, {{4, 1}, {4, 7}, {4, 3}}, {{0, 5}, {0, 5}}};
    for (const Points& points : cases) {
        SCOPED_TRACE(points.size());
        CMatRegressionLine line(kNoGap);
        for (const auto& [x, y] : points)
            line.AddValue(x, y);
        double slope = 99, intercept = 99;
        EXPECT_EQ(0, line.CalcRegressionLine(&slope, &intercept));
        EXPECT_EQ(99.0, slope);
        EXPECT_EQ(99.0, intercept);
    }
    // Gaps do not count as points.
    CMatRegressionLine line(-1.0);
    line.AddValue(0, 1);
    line.AddValue(-1.0, 3);
    line.AddValue(2, -1.0);
    EXPECT_EQ(0, line.CalcRegressionLine(nullptr, nullptr));
}

double correlation(const std::vector<std::pair<int32_t, int32_t>>& pairs)
{
    CMatCorrelationEvaluatorLong evaluator;
    for (const auto& [first, second] : pairs)
        evaluator.AddValuePair(first, second);
    return evaluator.ComputeCorrelation();
}

TEST(CMatCorrelationEvaluatorLong, PearsonCoefficient)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> pairs;
        double expected;
    };
    const int32_t big = std::numeric_limits<int32_t>::max();
    const int32_t least = std::numeric_limits<int32_t>::min();
    const Case cases[] = {
        {"same", {{1, 1}, {2, 2}, {3, 3}, {10, 10}}, 1.0},
        {"scaled and moved", {{1, 7}, {2, 10}, {3, 13}, {10, 34}}, 1.0},
        {"opposite", {{0, 255}, {100, 155}, {255, 0}}, -1.0},
        // x 1, 2, 3, 4 and y 2, 1, 4, 3: covariance 3, variances 5 (sums of squares about the means).
        {"partial", {{1, 2}, {2, 1}, {3, 4}, {4, 3}}, 0.6},
        {"unrelated", {{0, 0}, {1, 1}, {0, 1}, {1, 0}}, 0.0},
        // The extremes of 32 bits: sums far beyond what doubles hold exactly.
        {"extremes", {{least, least}, {big, big}, {least + 1, least + 1}, {big - 1, big - 1}}, 1.0},
        {"one pair", {{3, 4}}, 0.0},
        {"constant first series", {{5, 1}, {5, 2}, {5, 3}}, 0.0},
        {"constant second series", {{1, 9}, {2, 9}, {3, 9}}, 0.0},
        {"nothing", {}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.expected, correlation(c.pairs), 1e-12);
    }
}

// A small difference on top of huge equal values is still seen: the sums
// stay exact where a double sum of squares would lose it.
TEST(CMatCorrelationEvaluatorLong, ExactSumsOfLargeValues)
{
    const int32_t base = 2000000000;
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (int i = 0; i < 999; ++i)
        pairs.push_back({base + i % 3, base + (i % 3 == 0 ? 0 : 1)});
    // x takes 0, 1, 2 and y 0, 1, 1 above the base, equally often.
    // covariance 1/3, variances 2/3 and 2/9: r = sqrt(3) / 2.
    EXPECT_NEAR(std::sqrt(3.0) / 2.0, correlation(pairs), 1e-12);
}

}  // namespace pair_statistics_test
