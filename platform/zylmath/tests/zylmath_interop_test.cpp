// zylmath's filters against independent reference computations in Python:
// SciPy's Savitzky-Golay filter (quadratic, "interp" ends) and a NumPy mean
// envelope written straight from its definition.

#include "zylmath/zylmath.h"

#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// A noisy profile with lines, a slope and steps, as measurements give.
std::vector<double> noisyProfile(size_t n)
{
    std::mt19937 random(42);
    std::normal_distribution<double> noise(0.0, 3.0);
    std::vector<double> v;
    for (size_t i = 0; i < n; ++i) {
        double x = double(i);
        double line = (i % 60 > 20 && i % 60 < 40) ? 80.0 : 10.0;
        v.push_back(line + 0.2 * x + 15.0 * std::sin(x / 7.0) + noise(random));
    }
    return v;
}

using Parameters = std::vector<std::pair<int, int>>;

// The reference results for each parameter pair, in order.
std::vector<std::vector<double>> reference(const std::vector<double>& input,
                                           const std::string& mode, const Parameters& parameters)
{
    std::string text;
    char number[40];
    for (double v : input) {
        std::snprintf(number, sizeof number, "%.17g\n", v);
        text += number;
    }
    auto path = orvtest::tempDir() / "input.txt";
    orvtest::writeFile(path, text);
    auto script = orvtest::sourceDir() / "platform/zylmath/tests/reference_filters.py";
    std::vector<std::string> args{script.string(), mode, path.string()};
    for (auto [a, b] : parameters)
        args.push_back(std::to_string(a) + ":" + std::to_string(b));
    auto result = orvtest::runTool(orvtest::kPython, args);
    EXPECT_EQ(0, result.exitCode) << result.err;
    std::vector<std::vector<double>> out(1);
    std::istringstream lines(result.out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line == "end")
            out.emplace_back();
        else
            out.back().push_back(std::stod(line));
    }
    out.pop_back();
    return out;
}

// |a - b| within 1e-9 of the larger magnitude of the two arrays' samples.
void expectClose(const std::vector<double>& expected, const std::vector<double>& actual)
{
    ASSERT_EQ(expected.size(), actual.size());
    double scale = 0.0;
    for (double v : expected)
        scale = std::max(scale, std::fabs(v));
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_NEAR(expected[i], actual[i], 1e-9 * std::max(scale, 1e-300)) << "sample " << i;
}

TEST(MatSavitzkyGolayInterop, AgreesWithScipyEverywhere)
{
    auto input = noisyProfile(500);
    Parameters parameters;
    for (int half : {1, 3, 5, 12})
        for (int derivative : {0, 1, 2})
            parameters.emplace_back(half, derivative);
    auto expected = reference(input, "savgol", parameters);
    ASSERT_EQ(parameters.size(), expected.size());
    for (size_t k = 0; k < parameters.size(); ++k) {
        auto [half, derivative] = parameters[k];
        SCOPED_TRACE("half width " + std::to_string(half) + ", derivative " +
                     std::to_string(derivative));
        std::vector<double> ours(input.size());
        ASSERT_EQ(MAT_OK, matSavitzkyGolay(input.data(), uint32_t(input.size()), ours.data(),
                                           uint16_t(half), uint16_t(derivative), 0, nullptr,
                                           nullptr, nullptr));
        expectClose(expected[k], ours);
    }
}

TEST(MatMeanEnvelopeInterop, AgreesWithReferenceEnvelope)
{
    auto input = noisyProfile(400);
    Parameters parameters{{1, 2}, {3, 3}, {3, 8}, {2, 25}};
    auto expected = reference(input, "envelope", parameters);
    ASSERT_EQ(parameters.size(), expected.size());
    for (size_t k = 0; k < parameters.size(); ++k) {
        auto [passes, width] = parameters[k];
        SCOPED_TRACE("passes " + std::to_string(passes) + ", width " + std::to_string(width));
        std::vector<double> ours(input.size());
        ASSERT_EQ(MAT_OK, matMeanEnvelope(input.data(), uint32_t(input.size()), ours.data(),
                                          uint16_t(passes), width, nullptr, nullptr, nullptr));
        expectClose(expected[k], ours);
    }
}

}  // namespace
