// The spectrum filters and transforms on their own: refused arguments,
// series shorter than a window, results written over their input, plans
// shared by threads, and what the smoothing and the deconvolutions do.

#include "zylmath/zylmath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace {

using Series = std::vector<double>;

// The cycles are counted over the whole series, so a whole number of them closes on itself and
// falls on one pair of transform lines without leaking into others. A phase of pi / 2 makes it a
// cosine.
Series wave(size_t n, double cycles, double phase = 0.0)
{
    Series v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = std::sin(2.0 * std::numbers::pi * cycles * double(i) / double(n) + phase);
    return v;
}

TEST(SpectrumFilters, RefuseArgumentsOutsideTheirRanges)
{
    // The values are all positive, so the logarithmic models have no reason to refuse them, and
    // each case fails for the argument its label names.
    Series v{1, 2, 3, 4, 5, 6, 7, 8}, out(8), im(8);
    double a = 0, b = 0, result = 0;
    // Windows outside the series are cut first, so 7 to 40 leaves one sample and reports too few
    // points. A step of 0 puts all samples at the same x, where no line is determined. The power
    // law is refused at x 0 although its window 2 to 6 has positive x, because the first sample of
    // the series lies at 0.
    const struct {
        const char* call;
        uint16_t expected;
        // The lambdas hold references to the locals above and run only in the loop below, so those
        // locals must outlive the table.
        std::function<uint16_t()> run;
    } cases[] = {
        {"fft of 0 values", MAT_BAD_ARGUMENT, [&] { return matFFT(v.data(), 0, out.data(), im.data()); }},
        {"fft without target", MAT_BAD_ARGUMENT, [&] { return matFFT(v.data(), 8, nullptr, im.data()); }},
        {"mapping 0", MAT_BAD_ARGUMENT, [&] { return matMapFFTData(v.data(), im.data(), out.data(), 8, 0); }},
        {"mapping 6", MAT_BAD_ARGUMENT, [&] { return matMapFFTData(v.data(), im.data(), out.data(), 8, 6); }},
        {"smoothing kind 0", MAT_BAD_ARGUMENT, [&] { return matFFTSmooth(v.data(), 8, out.data(), 0); }},
        {"smoothing kind 5", MAT_BAD_ARGUMENT, [&] { return matFFTSmooth(v.data(), 8, out.data(), 5); }},
        {"b-spline k 0", MAT_BAD_ARGUMENT, [&] { return matBSpline(v.data(), 8, out.data(), 8, 0); }},
        {"b-spline k 1", MAT_BAD_ARGUMENT, [&] { return matBSpline(v.data(), 8, out.data(), 8, 1); }},
        {"b-spline no output", MAT_BAD_ARGUMENT, [&] { return matBSpline(v.data(), 8, out.data(), 0, 3); }},
        {"mean width 0", MAT_BAD_ARGUMENT, [&] { return matMeanValue(v.data(), 8, out.data(), 0); }},
        {"rank width 0", MAT_BAD_ARGUMENT, [&] { return matRank(v.data(), 8, out.data(), 8, 0, 0, 1); }},
        {"rank 0", MAT_BAD_ARGUMENT, [&] { return matRank(v.data(), 8, out.data(), 8, 0, 5, 0); }},
        {"rank above width", MAT_BAD_ARGUMENT, [&] { return matRank(v.data(), 8, out.data(), 8, 0, 5, 6); }},
        {"rank target too small", MAT_BAD_ARGUMENT, [&] { return matRank(v.data(), 8, out.data(), 7, 0, 5, 3); }},
        {"correction of 0 values", MAT_BAD_ARGUMENT, [&] { return matLinearCorrection(v.data(), out.data(), 0, 1, 0); }},
        {"integral beyond the end", MAT_BAD_ARGUMENT, [&] { return matIntegration(v.data(), 8, 0, 8, 1.0, &result); }},
        {"integral before the start", MAT_BAD_ARGUMENT, [&] { return matIntegration(v.data(), 8, -1, 3, 1.0, &result); }},
        {"integral without result", MAT_BAD_ARGUMENT, [&] { return matIntegration(v.data(), 8, 0, 3, 1.0, nullptr); }},
        {"edge mode 0", MAT_BAD_ARGUMENT, [&] { return matEdgeStripping(v.data(), out.data(), nullptr, 8, 0, 7, 1, 1, &a, &b, 0); }},
        {"edge mode 4", MAT_BAD_ARGUMENT, [&] { return matEdgeStripping(v.data(), out.data(), nullptr, 8, 0, 7, 1, 1, &a, &b, 4); }},
        {"edge window of one", MAT_TOO_FEW_POINTS, [&] { return matEdgeStripping(v.data(), out.data(), nullptr, 8, 3, 3, 1, 1, &a, &b, 3); }},
        {"edge window reversed", MAT_TOO_FEW_POINTS, [&] { return matEdgeStripping(v.data(), out.data(), nullptr, 8, 5, 2, 1, 1, &a, &b, 3); }},
        {"edge window beyond the end", MAT_TOO_FEW_POINTS, [&] { return matEdgeStripping(v.data(), out.data(), nullptr, 8, 7, 40, 1, 1, &a, &b, 3); }},
        {"edge power law from x 0", MAT_NOT_POSITIVE, [&] { return matEdgeStripping(v.data(), out.data(), nullptr, 8, 2, 6, 0, 1, &a, &b, 2); }},
        {"edge all x equal", MAT_SINGULAR, [&] { return matEdgeStripping(v.data(), out.data(), nullptr, 8, 2, 6, 1, 0, &a, &b, 3); }},
        {"deconvolution mode 3", MAT_BAD_ARGUMENT, [&] { return matDeconvolution(v.data(), 8, out.data(), 1, 3, 1.0, 10, 3); }},
        {"deconvolution minimum before peak", MAT_BAD_ARGUMENT, [&] { return matDeconvolution(v.data(), 8, out.data(), 4, 3, 1.0, 10, 1); }},
        {"deconvolution minimum beyond the end", MAT_BAD_ARGUMENT, [&] { return matDeconvolution(v.data(), 8, out.data(), 4, 8, 1.0, 10, 1); }},
        {"deconvolution peak below 0", MAT_BAD_ARGUMENT, [&] { return matDeconvolution(v.data(), 8, out.data(), -1, 3, 1.0, 10, 2); }},
        {"deconvolution width 0", MAT_BAD_ARGUMENT, [&] { return matDeconvolution(v.data(), 8, out.data(), 1, 3, 0.0, 10, 1); }},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports each case that fails, with
    // its label.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.run()) << c.call;
}

TEST(SpectrumFilters, LogarithmicModelsNeedPositiveValuesInTheWindowOnly)
{
    // Only samples 2 to 5 are positive. The window 1 to 4 takes in the 0 and the window 2 to 6
    // takes in the -3, so both are refused; 2 to 5 is accepted although the series is negative
    // outside it.
    Series v{-5, 0, 4, 2, 1, 0.5, -3, -9};
    Series out(8);
    double a = 0, b = 0;
    EXPECT_EQ(MAT_NOT_POSITIVE, matEdgeStripping(v.data(), out.data(), nullptr, 8, 1, 4, 1, 1, &a, &b, 1));
    EXPECT_EQ(MAT_NOT_POSITIVE, matEdgeStripping(v.data(), out.data(), nullptr, 8, 2, 6, 1, 1, &a, &b, 2));
    ASSERT_EQ(MAT_OK, matEdgeStripping(v.data(), out.data(), nullptr, 8, 2, 5, 1, 1, &a, &b, 1));
    // 4, 2, 1, 0.5 halve at every step: A e^(B x) with B = -ln 2, A = 4 * 2^3.
    EXPECT_NEAR(-std::log(2.0), b, 1e-12);
    // x starts at 1, so sample 2 lies at x = 3, and 4 = A * 2^-3 gives A = 32.
    EXPECT_NEAR(32.0, a, 1e-10);
    // The background is subtracted outside the window too: at x = 1 it is 32 / 2 = 16. At sample
    // 4, x = 5, it is 32 / 32 = 1 and cancels the value 1.
    EXPECT_NEAR(-5.0 - 16.0, out[0], 1e-10);
    EXPECT_NEAR(0.0, out[4], 1e-12);
    // Coefficients are optional, and the window is cut to the series.
    ASSERT_EQ(MAT_OK, matEdgeStripping(v.data(), v.data(), nullptr, 8, -10, 1, 1, 1, nullptr, nullptr, 3));
    // The window from -10 to 1 becomes 0 to 1, and a line through two points meets both, so
    // nothing is left of either. The call writes over its source, which is why v itself is
    // examined.
    EXPECT_NEAR(0.0, v[0], 1e-12);
    EXPECT_NEAR(0.0, v[1], 1e-12);
}

// Windows wider than the series read nothing beyond it (the sanitizers watch)
// and give what the windows' rules say.
TEST(SpectrumFilters, SeriesShorterThanTheirWindows)
{
    Series three{4.0, 1.0, 7.0};
    Series out(3);
    // A width of 21 reaches ten places to each side, so from any of the three positions the window
    // sees the whole series. Rank 1 then gives its minimum and rank 21 its maximum.
    ASSERT_EQ(MAT_OK, matRank(three.data(), 3, out.data(), 3, 0, 21, 1));
    EXPECT_EQ((Series{1, 1, 1}), out);
    ASSERT_EQ(MAT_OK, matRank(three.data(), 3, out.data(), 3, 0, 21, 21));
    EXPECT_EQ((Series{7, 7, 7}), out);
    // Median of 21 values around the middle: ten 4s ... the end values repeat.
    ASSERT_EQ(MAT_OK, matRank(three.data(), 3, out.data(), 3, 0, 21, 11));
    // Around the first sample the window holds eleven 4s, one 1 and nine 7s, around the middle ten
    // 4s, one 1 and ten 7s; sorted, the 11th value is 4 in both. Around the last there are nine
    // 4s, one 1 and eleven 7s, so the 1 and the 4s fill ten places and the 11th is 7.
    EXPECT_EQ((Series{4, 4, 7}), out);
    ASSERT_EQ(MAT_OK, matMeanValue(three.data(), 3, out.data(), 99));
    // Unlike the rank filter, the mean cuts its window at the ends and repeats nothing: (4 + 1 +
    // 7) / 3 = 4 at each position. With repeated end values the three results would differ.
    EXPECT_EQ((Series{4, 4, 4}), out);

    Series one{2.5};
    Series spline(5);
    // With fewer samples than k the spline still fills its output: one sample gives a constant,
    // and two give the straight line between them, here from 1 to 3 in steps of 0.5.
    ASSERT_EQ(MAT_OK, matBSpline(one.data(), 1, spline.data(), 5, 3));
    EXPECT_EQ(Series(5, 2.5), spline);
    Series two{1.0, 3.0};
    ASSERT_EQ(MAT_OK, matBSpline(two.data(), 2, spline.data(), 5, 3));
    EXPECT_EQ((Series{1.0, 1.5, 2.0, 2.5, 3.0}), spline);

    double smooth = 0;
    ASSERT_EQ(MAT_OK, matFFTSmooth(one.data(), 1, &smooth, 4));
    EXPECT_DOUBLE_EQ(2.5, smooth);
    double re = 0, im = 0, mapped = 0;
    ASSERT_EQ(MAT_OK, matFFT(one.data(), 1, &re, &im));
    // The transform of a single value is the value itself with no imaginary part, and mapping 2
    // squares the magnitude: 2.5 * 2.5 = 6.25.
    ASSERT_EQ(MAT_OK, matMapFFTData(&re, &im, &mapped, 1, 2));
    EXPECT_DOUBLE_EQ(6.25, mapped);
}

// The sorted window stays sorted with NaN in it: NaN is the largest value.
TEST(SpectrumFilters, RankFilterOrdersNaNAboveEveryNumber)
{
    const double nan = std::nan("");
    Series v{3.0, nan, 1.0, 5.0, nan, nan, 2.0, 4.0};
    Series least(8), most(8);
    ASSERT_EQ(MAT_OK, matRank(v.data(), 8, least.data(), 8, 0, 3, 1));
    // With the end values repeated, the first window is 3, 3, NaN and gives 3. Around sample 4 it
    // is 5, NaN, NaN, so the only number, 5, is the least.
    EXPECT_EQ((Series{3, 1, 1, 1, 5, 2, 2, 2}), least);
    ASSERT_EQ(MAT_OK, matRank(v.data(), 8, most.data(), 8, 0, 3, 2));
    // This result contains NaN, which is unequal even to itself, so the series cannot be compared
    // as a whole. Rank 2 of 1, 5, NaN is 5 at sample 2, while 5, NaN, NaN at sample 4 gives NaN.
    EXPECT_EQ(3.0, most[0]);
    EXPECT_EQ(5.0, most[2]);
    EXPECT_TRUE(std::isnan(most[4]));
    EXPECT_EQ(4.0, most[7]);
}

TEST(SpectrumFilters, TargetMayBeTheSource)
{
    Series input;
    for (int i = 0; i < 50; ++i)
        input.push_back(std::sin(i * 0.7) * 10.0 + i);
    const struct {
        const char* call;
        // Each lambda brings its call to the form source, target. The order differs underneath:
        // the correction and the edge stripping take the target before the length, the others
        // after it.
        std::function<uint16_t(const double*, double*)> run;
    } cases[] = {
        {"mean", [](const double* s, double* t) { return matMeanValue(s, 50, t, 7); }},
        {"rank", [](const double* s, double* t) { return matRank(s, 50, t, 50, 0, 9, 5); }},
        {"smoothing", [](const double* s, double* t) { return matFFTSmooth(s, 50, t, 2); }},
        {"correction", [](const double* s, double* t) { return matLinearCorrection(s, t, 50, 2, 1); }},
        {"savitzky-golay", [](const double* s, double* t) { return matSavitzkyGolay(s, 50, t, 3, 1, 1); }},
        {"b-spline", [](const double* s, double* t) { return matBSpline(s, 50, t, 50, 4); }},
        {"edge", [](const double* s, double* t) { return matEdgeStripping(s, t, nullptr, 50, 3, 20, 1, 1, nullptr, nullptr, 3); }},
    };
    for (const auto& c : cases) {
        Series apart(50);
        ASSERT_EQ(MAT_OK, c.run(input.data(), apart.data())) << c.call;
        // The input stays untouched for the next case, so the call in place gets its own copy. A
        // filter that read a neighbour it had already overwritten would give a different series
        // here.
        Series inPlace = input;
        ASSERT_EQ(MAT_OK, c.run(inPlace.data(), inPlace.data())) << c.call;
        // Both runs do the same arithmetic on the same values, so they must agree to the last bit.
        EXPECT_EQ(apart, inPlace) << c.call;
    }

    Series re(50), im(50), apart(50);
    ASSERT_EQ(MAT_OK, matFFT(input.data(), 50, re.data(), im.data()));
    // The separate result has to be made first, because the next call replaces the real part it
    // reads from.
    ASSERT_EQ(MAT_OK, matMapFFTData(re.data(), im.data(), apart.data(), 50, 3));
    ASSERT_EQ(MAT_OK, matMapFFTData(re.data(), im.data(), re.data(), 50, 3));
    EXPECT_EQ(apart, re);
}

// The shifted transform of a cosine of 3 cycles has its two lines 3 places
// either side of the middle, where frequency 0 lies.
TEST(SpectrumFilters, ShiftedTransformPutsFrequencyZeroInTheMiddle)
{
    // An even and an odd length are both needed, since they split differently around the middle.
    // For 16 and 17 the middle is place 8 and the lines stand at 5 and 11.
    for (size_t n : {16, 17}) {
        // Adding 1 to the cosine gives frequency 0 a line of its own, with the sum of the samples,
        // n, as its amplitude.
        Series v = wave(n, 3.0, std::numbers::pi / 2);
        for (double& x : v)
            x += 1.0;
        Series re(n), im(n), amplitude(n);
        ASSERT_EQ(MAT_OK, matFFT(v.data(), uint32_t(n), re.data(), im.data()));
        ASSERT_EQ(MAT_OK, matMapFFTData(re.data(), im.data(), amplitude.data(), uint32_t(n), 1));
        for (size_t j = 0; j < n; ++j) {
            // Length 16 expects 16 in the middle and 8 at either line; length 17 expects 17 and
            // 8.5. The places use integer division and the amplitude n / 2.0 does not.
            double expected = j == n / 2 ? double(n) : (j == n / 2 - 3 || j == n / 2 + 3) ? n / 2.0 : 0.0;
            EXPECT_NEAR(expected, amplitude[j], 1e-9) << "length " << n << ", position " << j;
        }
    }
}

TEST(SpectrumFilters, FourierSmoothingKeepsASlowWaveAndRemovesTheFastest)
{
    for (uint16_t kind = 1; kind <= 4; ++kind) {
        Series slow = wave(1024, 5.0);
        Series input = slow;
        // A value that changes sign at each sample is the highest frequency a series can hold, 512
        // cycles in 1024 samples. To meet the tolerance of 1e-9, each kind must pass 5 cycles
        // unchanged and remove this one completely.
        for (size_t i = 0; i < input.size(); ++i)
            input[i] += (i % 2 == 0 ? 0.8 : -0.8);
        Series out(1024);
        ASSERT_EQ(MAT_OK, matFFTSmooth(input.data(), 1024, out.data(), kind));
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_NEAR(slow[i], out[i], 1e-9) << "kind " << kind << ", sample " << i;
    }
    // Padded series keep the length; away from the padded end the wave stays.
    Series slow = wave(1000, 4.0);
    Series input = slow;
    for (size_t i = 0; i < input.size(); ++i)
        input[i] += (i % 2 == 0 ? 0.5 : -0.5);
    Series out(1000);
    ASSERT_EQ(MAT_OK, matFFTSmooth(input.data(), 1000, out.data(), 3));
    // Padding puts a break behind the last sample, and the transform's periodicity carries its
    // effect to the start as well. The outer 100 samples at both ends are therefore left out, and
    // the tolerance is wider than for a power of two.
    for (size_t i = 100; i < 900; ++i)
        ASSERT_NEAR(slow[i], out[i], 0.02) << i;
}

// A spectrum of narrow lines blurred by the zero-loss shape comes closer to
// the lines with every Richardson-Lucy run, and stays at or above 0.
TEST(SpectrumFilters, RichardsonLucyBringsABlurredSpectrumCloserToItsOriginal)
{
    const size_t n = 300;
    const int32_t peak = 30;
    // The floor of 1 keeps the spectrum above 0 between the lines. The lines at 90 and 96 are 6
    // channels apart, so they overlap once blurred with a sigma of 2.5.
    Series original(n, 1.0);
    original[peak] = 500.0;
    original[90] = 80.0;
    original[96] = 60.0;
    original[200] = 40.0;
    const double sigma = 2.5;
    Series blurred(n, 0.0);
    // Each channel is spread over 12 neighbours on both sides, 4.8 sigma, with weights that add up
    // to about 1. The index is computed as a signed number because i + d below 0 would wrap around
    // as size_t; what falls outside the series is dropped.
    for (size_t i = 0; i < n; ++i)
        for (int d = -12; d <= 12; ++d)
            if (int64_t(i) + d >= 0 && int64_t(i) + d < int64_t(n))
                blurred[size_t(int64_t(i) + d)] += original[i] * std::exp(-0.5 * d * d / (sigma * sigma)) / (sigma * std::sqrt(2 * std::numbers::pi));
    // Results begin at the zero-loss channel, so value j is compared with channel peak + j of the
    // original.
    auto distance = [&](const Series& result) {
        double sum = 0;
        for (size_t j = 0; j < result.size(); ++j)
            sum += std::pow(result[j] - original[size_t(peak) + j], 2);
        return std::sqrt(sum);
    };
    // The blurred spectrum from the peak on is the distance to beat for the first run, and later
    // the expected result of a run with no iterations.
    Series start(blurred.begin() + peak, blurred.end());
    double previous = distance(start);
    // The counts must rise, since each result has to beat the one before. Each call starts again
    // from the blurred spectrum, so 20 means 20 iterations in all and not 20 more.
    for (uint16_t iterations : {2, 10, 20}) {
        Series out(n - size_t(peak));
        ASSERT_EQ(MAT_OK, matDeconvolution(blurred.data(), uint32_t(n), out.data(), peak, peak + 10, 1.0, iterations, 2));
        double now = distance(out);
        EXPECT_LT(now, previous) << iterations << " iterations";
        previous = now;
        for (double v : out)
            ASSERT_GE(v, 0.0);
    }
    Series unchanged(n - size_t(peak));
    // No iterations means no arithmetic, so the output must be the input from the peak on,
    // exactly.
    ASSERT_EQ(MAT_OK, matDeconvolution(blurred.data(), uint32_t(n), unchanged.data(), peak, peak + 10, 1.0, 0, 2));
    EXPECT_EQ(start, unchanged);
    // One negative channel, far behind the minimum at 40, is enough for a refusal. This comes last
    // because it spoils the spectrum for the checks above.
    blurred[150] = -1.0;
    EXPECT_EQ(MAT_NOT_POSITIVE, matDeconvolution(blurred.data(), uint32_t(n), unchanged.data(), peak, peak + 10, 1.0, 5, 2));
}

TEST(SpectrumFilters, FourierLogOfAZeroLossPeakAloneIsNothing)
{
    const size_t n = 256;
    Series v(n, 0.0);
    for (size_t i = 0; i < n; ++i)
        v[i] = 100.0 * std::exp(-0.5 * std::pow((double(i) - 20.0) / 2.0, 2));
    Series out(n - 20);
    // The minimum at the last channel: z is the whole spectrum.
    ASSERT_EQ(MAT_OK, matDeconvolution(v.data(), uint32_t(n), out.data(), 20, int32_t(n) - 1, 1.0, 10, 1));
    // When the zero-loss part equals the spectrum, their quotient is 1 at each frequency and its
    // logarithm 0, so the transform back leaves only rounding.
    for (double value : out)
        ASSERT_NEAR(0.0, value, 1e-9);
    Series zeros(n, 0.0);
    // A spectrum of zeros has no zero-loss intensity to divide by, so it is refused instead of
    // giving NaN.
    EXPECT_EQ(MAT_NOT_POSITIVE, matDeconvolution(zeros.data(), uint32_t(n), out.data(), 20, 40, 1.0, 10, 1));
}

// Plans are made once per length under a lock; transforms of many lengths
// from several threads at once give what one thread gives.
TEST(SpectrumFilters, TransformsFromSeveralThreadsAgree)
{
    std::vector<size_t> lengths;
    for (size_t n = 200; n < 260; ++n)
        lengths.push_back(n);
    auto transformAll = [&](std::vector<Series>& results) {
        // The threads go through the 60 lengths in the same order and start together, so they are
        // likely to ask for the same new plan at the same time.
        for (size_t n : lengths) {
            Series v = wave(n, 7.0, 0.3), re(n), im(n);
            for (size_t i = 0; i < n; ++i)
                v[i] += double(i % 5);
            // A failed transform leaves an empty series in its place, so the later entries keep
            // their positions and the comparison shows the failure.
            if (matFFT(v.data(), uint32_t(n), re.data(), im.data()) != MAT_OK)
                re.clear();
            results.push_back(re);
        }
    };
    // The four result lists exist before a thread starts, and each thread writes only to its own,
    // so they need no lock. The outer vector must not grow while the threads hold references into
    // it.
    std::vector<std::vector<Series>> perThread(4);
    std::vector<std::thread> threads;
    // std::thread copies its arguments; std::ref is what makes each thread fill the list in
    // perThread.
    for (auto& results : perThread)
        threads.emplace_back(transformAll, std::ref(results));
    // The results may be read only after the join, and destroying a thread that was not joined
    // would end the program.
    for (auto& thread : threads)
        thread.join();
    // The single-threaded run comes last on purpose: run first, it would have made the plans for
    // these lengths before the threads could compete for them.
    std::vector<Series> alone;
    transformAll(alone);
    for (const auto& results : perThread)
        EXPECT_EQ(alone, results);
}

}  // namespace
