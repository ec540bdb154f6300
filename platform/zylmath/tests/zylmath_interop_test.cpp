// zylmath's filters against independent reference computations in Python:
// SciPy's Savitzky-Golay filter (quadratic, "interp" ends) and a NumPy mean
// envelope written straight from its definition.

#include "zylmath/zylmath.h"

#include "python_reference.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace zylmathtest;

TEST(MatSavitzkyGolayInterop, AgreesWithScipyEverywhere)
{
    auto input = noisyProfile(500);
    // Both lists grow together, so entry k of one describes the same run as entry k of the other;
    // the results are matched by that index alone.
    std::vector<std::pair<int, int>> parameters;
    std::vector<std::string> texts;
    for (int half : {1, 3, 5, 12})
        for (int derivative : {0, 1, 2}) {
            parameters.emplace_back(half, derivative);
            // Half width 12 with derivative 2 becomes the text 12:2; the loops give 4 x 3 = 12
            // runs.
            texts.push_back(std::to_string(half) + ":" + std::to_string(derivative));
        }
    auto expected = reference(input, "savgol", texts);
    // Fatal on a mismatch, because the loop below indexes expected by the number of parameters.
    ASSERT_EQ(parameters.size(), expected.size());
    for (size_t k = 0; k < parameters.size(); ++k) {
        auto [half, derivative] = parameters[k];
        SCOPED_TRACE("half width " + std::to_string(half) + ", derivative " +
                     std::to_string(derivative));
        // A fresh buffer for each run keeps values of an earlier parameter set from passing as
        // output.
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
    std::vector<std::pair<int, int>> parameters{{1, 2}, {3, 3}, {3, 8}, {2, 25}};
    // The texts repeat the pairs above as passes:width in the same order, so a pair added to one
    // list needs its text at the same place in the other.
    auto expected = reference(input, "envelope", {"1:2", "3:3", "3:8", "2:25"});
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
