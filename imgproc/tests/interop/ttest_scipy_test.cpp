// The two-phase t-test against scipy.stats.ttest_ind and numpy.
#include "imgproc/auto_thresholds.h"

#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads a histogram and a threshold t; prints, for t - 1, t and t + 1, the
// squared t statistic of the classes <= t and > t, then the two classes'
// means and standard deviations (ddof 1) at t.
const char* kTTestReference = R"(
import sys, numpy as np
from scipy import stats
data = sys.stdin.read().split()
t = int(data[0]); h = np.array([int(v) for v in data[1:]])
samples = np.repeat(np.arange(len(h)), h)
for u in (t - 1, t, t + 1):
    r = stats.ttest_ind(samples[samples <= u], samples[samples > u], equal_var=True)
    print(repr(float(r.statistic) ** 2))
a, b = samples[samples <= t], samples[samples > t]
print(repr(float(a.mean())), repr(float(a.std(ddof=1))), repr(float(b.mean())), repr(float(b.std(ddof=1))))
)";

// Sums two Gaussian bumps over 256 bins, each given as centre, width and height. Rounding down
// keeps the counts whole, so the int conversion that feeds Python loses nothing and both sides see
// the same samples. With the first histogram's arguments, bin 80 holds 900 plus about 1.5 from the
// far peak, which gives 901.
std::vector<double> twoPeaks(double c1, double w1, double n1, double c2, double w2, double n2)
{
    std::vector<double> h(256, 0.0);
    for (int i = 0; i < 256; ++i)
        h[size_t(i)] = std::floor(n1 * std::exp(-0.5 * std::pow((i - c1) / w1, 2)) +
                                  n2 * std::exp(-0.5 * std::pow((i - c2) / w2, 2)));
    return h;
}

TEST(TTestScipy, TwoPhaseThresholdMaximisesTheSquaredStatistic)
{
    // In the third histogram bins 40 to 183 are empty, so every threshold from 39 to 183 splits
    // the samples alike.
    const std::vector<double> histograms[] = {
        twoPeaks(80, 15, 900, 150, 20, 700),
        twoPeaks(100, 30, 500, 140, 10, 1500),  // overlapping, unequal
        twoPeaks(30, 3, 200, 230, 12, 2000),
    };
    for (const auto& h : histograms) {
        unsigned t = 0;
        double means[2], deviations[2];
        // Two phases need one threshold, hence the single t beside two means and two deviations.
        ASSERT_EQ(nmeMultiPhaseTTest(h.data(), 0, 255, &t, means, deviations, 2), 1);
        std::ostringstream input;
        // The script takes the first number as the threshold and the rest as bin counts, so t must
        // come first.
        input << t;
        for (double v : h)
            input << ' ' << int(v);
        orvtest::ToolResult r = orvtest::runTool(orvtest::kPython, {"-c", kTTestReference}, input.str());
        ASSERT_EQ(r.exitCode, 0) << r.err;
        std::istringstream out(r.out);
        double below = 0, at = 0, above = 0, m0 = 0, s0 = 0, m1 = 0, s1 = 0;
        out >> below >> at >> above >> m0 >> s0 >> m1 >> s1;
        // Only the direct neighbours are compared, which proves a local maximum. Equality has to
        // pass because neighbours inside an empty gap give the same statistic.
        EXPECT_GE(at, below) << "threshold " << t;
        EXPECT_GE(at, above) << "threshold " << t;
        EXPECT_NEAR(means[0], m0, 1e-9 * std::fabs(m0));
        EXPECT_NEAR(means[1], m1, 1e-9 * std::fabs(m1));
        EXPECT_NEAR(deviations[0], s0, 1e-9 * s0);
        EXPECT_NEAR(deviations[1], s1, 1e-9 * s1);
    }
}

}  // namespace
