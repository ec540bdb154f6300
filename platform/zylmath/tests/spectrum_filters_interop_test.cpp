// The spectrum filters and transforms against NumPy and SciPy, on random and
// structured series of several lengths: powers of two and others, and series
// shorter than the filters' windows.

#include "zylmath/zylmath.h"

#include "python_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace zylmathtest;

// The caller gives the seed, so a series that fails a comparison can be drawn again by running the
// test once more. The range crosses zero, which puts both signs into the filters.
Series randomSeries(size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(-50.0, 150.0);
    Series v(n);
    for (double& x : v)
        x = value(random);
    return v;
}

// Random values, then the profile of lines, slope and steps.
std::vector<Series> inputsOfLength(size_t n)
{
    // The random series takes its seed from the length: length 100 draws with seed 107. Different
    // lengths therefore get different values, while the same length gets the same values whenever
    // it is asked for.
    return {randomSeries(n, unsigned(n) + 7), noisyProfile(n, unsigned(n))};
}

// The inputs of every length, each with its job for the reference script.
struct Batch {
    // inputs, traces and jobs run in parallel: entry b of each belongs to the same series. They
    // are filled together in the constructor and must stay the same length, since compare and the
    // transform test index them with one counter.
    std::vector<Series> inputs;
    std::vector<std::string> traces;
    std::vector<Job> jobs;
    // One list shared by all jobs. The position c in it is what compare hands to a check, and the
    // tests use that position to find the typed arguments in their own tables.
    std::vector<std::string> parameters;

    // Each length contributes the two series of inputsOfLength, so twelve lengths make 24 jobs.
    // Nothing is sent to the script here; the jobs are only collected.
    Batch(std::initializer_list<size_t> lengths, const std::string& mode,
          const std::vector<std::string>& parameterLists)
        : parameters(parameterLists)
    {
        for (size_t n : lengths) {
            auto series = inputsOfLength(n);
            for (size_t which = 0; which < series.size(); ++which) {
                inputs.push_back(series[which]);
                traces.push_back("length " + std::to_string(n) + ", input " + std::to_string(which));
                jobs.push_back({mode, series[which], parameters});
            }
        }
    }

    // Runs the script once for all inputs, then check(input, c, expected)
    // for each input and parameter list c with the script's result for them.
    template <typename Check>
    void compare(Check check) const
    {
        // The result is indexed by job, then by parameter list, and holds one series for each
        // pair. Gathering the jobs first lets a single call serve the whole batch.
        auto expected = references(jobs);
        for (size_t b = 0; b < inputs.size(); ++b) {
            SCOPED_TRACE(traces[b]);
            // An ASSERT returns from the function it stands in. Here it ends compare before
            // expected[b] is read out of range; inside a check it ends only that check, and the
            // loop goes on with the next parameter list.
            ASSERT_EQ(parameters.size(), expected[b].size());
            for (size_t c = 0; c < parameters.size(); ++c) {
                SCOPED_TRACE("parameters " + parameters[c]);
                check(inputs[b], c, expected[b][c]);
            }
        }
    }
};

// Phases are equal when they differ by a whole turn.
void expectSamePhases(const Series& expected, const Series& actual, const Series& amplitude)
{
    // The amplitude must not be empty, because the iterator is dereferenced at once. The limit is
    // relative to the largest line: where a line is almost zero, rounding alone decides its angle.
    // With an amplitude that is zero throughout, no sample passes the strict comparison.
    double largest = *std::max_element(amplitude.begin(), amplitude.end());
    for (size_t j = 0; j < expected.size(); ++j) {
        // Phases are compared where the amplitude makes them definite.
        if (amplitude[j] > 1e-9 * largest) {
            // The remainder is taken to the nearest multiple of 2 pi, so a phase of pi against one
            // of -pi, a difference of 2 pi, counts as 0. A plain difference would fail at this
            // branch cut.
            ASSERT_NEAR(0.0, std::remainder(expected[j] - actual[j], 2 * std::numbers::pi), 1e-9)
                << "sample " << j;
        }
    }
}

TEST(MatFFTInterop, TransformAndEveryMappingAgreeWithNumpy)
{
    // The mode takes one dummy parameter list but returns seven series for it, not one per list.
    // That is why this test calls references itself: compare would stop at its size check.
    Batch batch({1, 2, 3, 5, 8, 17, 100, 1000, 1024, 1025, 4096, 4099}, "fft", {"0"});
    auto expected = references(batch.jobs);
    for (size_t c = 0; c < batch.inputs.size(); ++c) {
        SCOPED_TRACE(batch.traces[c]);
        const Series& input = batch.inputs[c];
        const size_t n = input.size();
        // Results 0 and 1 are the real and imaginary parts, and 2 to 6 belong to mappings 1 to 5.
        ASSERT_EQ(7u, expected[c].size());
        Series re(n), im(n);
        ASSERT_EQ(MAT_OK, matFFT(input.data(), uint32_t(n), re.data(), im.data()));
        expectClose(expected[c][0], re, 1e-12);
        expectClose(expected[c][1], im, 1e-12);
        for (uint16_t mapping = 1; mapping <= 5; ++mapping) {
            SCOPED_TRACE("mapping " + std::to_string(mapping));
            Series out(n);
            // The mapping works on the parts that matFFT just produced, not on the reference's
            // parts, so this checks the two calls as they are used together.
            ASSERT_EQ(MAT_OK, matMapFFTData(re.data(), im.data(), out.data(), uint32_t(n), mapping,
                                            nullptr, nullptr, nullptr));
            // Mapping m is found at index 1 + m: mapping 1 at 2 and mapping 4 at 5. Mapping 5, at
            // 6, holds phases, which need a comparison modulo a turn, weighted by the amplitudes
            // of mapping 1 at index 2.
            if (mapping == 5)
                expectSamePhases(expected[c][6], out, expected[c][2]);
            else
                expectClose(expected[c][1 + mapping], out, 1e-12);
        }
    }
}

TEST(MatSavitzkyGolayInterop, ValuesAndDerivativesOfQuadraticAndQuarticFits)
{
    struct Case {
        uint16_t half, derivative;
        uint32_t quartic;
    };
    // cases holds the typed arguments and parameters the text of the same numbers for the script.
    // Both are appended in the same loop step, so index c selects a matching pair; five halves,
    // three derivatives and two fits give 30 of them.
    std::vector<Case> cases;
    std::vector<std::string> parameters;
    for (uint16_t half : {1, 2, 3, 5, 12})
        for (uint16_t derivative : {0, 1, 2})
            for (uint32_t quartic : {0u, 1u}) {
                cases.push_back({half, derivative, quartic});
                parameters.push_back(joined({double(half), double(derivative), double(quartic)}));
            }
    // The temporary Batch lives until the end of the whole statement, and compare calls the check
    // before it returns, so capturing cases by reference holds.
    Batch({3, 4, 5, 6, 9, 11, 12, 64, 257}, "savgol", parameters)
        .compare([&](const Series& input, size_t c, const Series& expected) {
            Series out(input.size());
            ASSERT_EQ(MAT_OK, matSavitzkyGolay(input.data(), uint32_t(input.size()), out.data(),
                                               cases[c].half, cases[c].derivative, cases[c].quartic));
            expectClose(expected, out, 1e-8);
        });
}

TEST(MatBSplineInterop, LeastSquaresSplineAgreesWithScipy)
{
    // Each pair is k first, then the number of output values, the order the script gets them in.
    // matBSpline takes them the other way round, and both are integers, so a swap would still
    // compile.
    std::vector<std::pair<uint16_t, uint32_t>> cases;
    std::vector<std::string> parameters;
    // The counts include a single output value and 100 values, which is more than most of the
    // input lengths hold.
    for (uint16_t k : {2, 3, 4, 6})
        for (uint32_t count : {2u, 7u, 1u, 100u}) {
            cases.emplace_back(k, count);
            parameters.push_back(joined({double(k), double(count)}));
        }
    Batch({2, 3, 4, 5, 7, 10, 31, 256, 1000}, "bspline", parameters)
        .compare([&](const Series& input, size_t c, const Series& expected) {
            // The output length is set by the case and not by the input: 1000 samples may give 7
            // values, and 2 samples may give 100.
            Series out(cases[c].second);
            ASSERT_EQ(MAT_OK, matBSpline(input.data(), uint32_t(input.size()), out.data(),
                                         cases[c].second, cases[c].first));
            expectClose(expected, out, 1e-8);
        });
}

TEST(MatMeanValueInterop, WindowsCutAtTheEnds)
{
    // An even width has no middle sample, so agreement at 2 and 4 also fixes which side takes the
    // extra one. Width 99 is wider than most of the series.
    const std::vector<uint16_t> widths{1, 2, 3, 4, 15, 99};
    std::vector<std::string> parameters;
    for (uint16_t w : widths)
        parameters.push_back(joined({double(w)}));
    Batch({1, 2, 5, 10, 100, 1024, 1001}, "mean", parameters)
        .compare([&](const Series& input, size_t c, const Series& expected) {
            Series out(input.size());
            ASSERT_EQ(MAT_OK, matMeanValue(input.data(), uint32_t(input.size()), out.data(), widths[c]));
            expectClose(expected, out, 1e-12);
        });
}

TEST(MatRankInterop, EndValuesRepeatedAsScipyNearest)
{
    std::vector<std::pair<uint16_t, uint16_t>> cases;
    std::vector<std::string> parameters;
    // The ranks are smallest, middle and largest. Integer division picks the lower middle of an
    // even width: width 4 gives ranks 1, 2 and 4. For width 1 all three are 1.
    for (uint16_t width : {1, 2, 3, 4, 9, 21})
        for (uint16_t rank : {uint16_t(1), uint16_t((width + 1) / 2), width}) {
            cases.emplace_back(width, rank);
            parameters.push_back(joined({double(width), double(rank)}));
        }
    Batch({1, 2, 5, 10, 100, 1024, 1001}, "rank", parameters)
        .compare([&](const Series& input, size_t c, const Series& expected) {
            Series out(input.size());
            ASSERT_EQ(MAT_OK, matRank(input.data(), uint32_t(input.size()), out.data(),
                                      uint32_t(input.size()), 0, cases[c].first, cases[c].second));
            // A rank filter selects one of the input values and does no arithmetic on it, so exact
            // equality is asked for instead of a tolerance.
            EXPECT_EQ(expected, out);
        });
}

TEST(MatFFTSmoothInterop, EveryKindAgreesWithTheFilterComputedByNumpy)
{
    Batch({1, 2, 3, 100, 1000, 1024, 1025}, "fftsmooth", {"1", "2", "3", "4"})
        .compare([&](const Series& input, size_t c, const Series& expected) {
            Series out(input.size());
            // The kinds are numbered from 1 and the parameter lists from 0, so index 0 stands for
            // kind "1".
            ASSERT_EQ(MAT_OK, matFFTSmooth(input.data(), uint32_t(input.size()), out.data(),
                                           uint16_t(c + 1)));
            expectClose(expected, out, 1e-12);
        });
}

TEST(MatIntegrationAndLinearCorrectionInterop, AgreeWithNumpy)
{
    struct Span {
        int32_t from, to;
        double step;
    };
    std::vector<Job> jobs;
    std::vector<std::vector<Span>> spans;
    for (size_t n : {1, 2, 7, 1000}) {
        const int32_t last = int32_t(n) - 1;
        // The spans are the whole series, the same backwards, an inner piece and a single sample.
        // For 7 samples they are 0 to 6, 6 to 0, 2 to 3 and 6 to 6; for one sample all four shrink
        // to 0 to 0.
        spans.push_back({{0, last, 0.5}, {last, 0, 2.0}, {last / 3, last / 2, 0.1}, {last, last, 1.0}});
        std::vector<std::string> parameters;
        for (const Span& span : spans.back())
            parameters.push_back(joined({double(span.from), double(span.to), span.step}));
        // Jobs go in as pairs, the integral first and the correction second. The loop below
        // depends on that order when it steps by two and finds the spans at j / 2.
        jobs.push_back({"trapz", noisyProfile(n), parameters});
        // Both calls of noisyProfile must give the same series, because matLinearCorrection runs
        // on the integral job's input and is compared with this job's result. The factors in the
        // text must equal those in that call.
        jobs.push_back({"linear", noisyProfile(n), {"2.5:-7"}});
    }
    auto expected = references(jobs);
    for (size_t j = 0; j < jobs.size(); j += 2) {
        const Series& input = jobs[j].input;
        const uint32_t n = uint32_t(input.size());
        const auto& integrals = expected[j];
        ASSERT_EQ(4u, integrals.size());
        for (size_t s = 0; s < 4; ++s) {
            const Span& span = spans[j / 2][s];
            SCOPED_TRACE("length " + std::to_string(n) + ", from " + std::to_string(span.from) +
                         " to " + std::to_string(span.to));
            double result = -1.0;
            ASSERT_EQ(MAT_OK, matIntegration(input.data(), n, span.from, span.to, span.step, &result, 0));
            // The tolerance is relative for integrals above 1 and absolute below. The span of one
            // sample integrates to 0, where a purely relative tolerance would allow no deviation.
            EXPECT_NEAR(integrals[s][0], result, 1e-9 * std::max(1.0, std::fabs(integrals[s][0])));
        }
        Series out(n);
        ASSERT_EQ(MAT_OK, matLinearCorrection(input.data(), out.data(), n, 2.5, -7.0));
        expectClose(expected[j + 1][0], out, 1e-15);
    }
}

// A background falling as a power law or an exponential with an edge above
// it: the fit over the window below the edge finds numpy.polyfit's line in
// the model's coordinates, and the stripped series is flat there.
TEST(MatEdgeStrippingInterop, BackgroundsWithAnEdgeAgreeWithPolyfit)
{
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0.0, 0.002);
    const size_t n = 400;
    const double x0 = 100.0, step = 0.5;  // x from 100 to 299.5
    const size_t edge = 300;               // x = 250
    // The lambdas capture nothing, which is what lets them convert to plain function pointers.
    const struct {
        uint32_t mode;
        const char* name;
        double (*background)(double);
    } models[] = {
        {2, "power law", [](double x) { return 3e7 * std::pow(x, -2.8); }},
        {1, "exponential", [](double x) { return 5e4 * std::exp(-0.012 * x); }},
        {3, "linear", [](double x) { return 900.0 - 2.0 * x; }},
    };
    // The window covers x from 160 to 240 and ends 20 samples before the edge, so the jump takes
    // no part in the fit.
    const int32_t lower = 120, upper = 280;
    std::vector<Job> jobs;
    for (const auto& model : models) {
        Series values(n);
        for (size_t i = 0; i < n; ++i) {
            double x = x0 + step * double(i);
            // The jump is 40 at x = 250 and decays from there. The noise multiplies the background
            // instead of being added to it, so the values stay positive, which the two logarithmic
            // models need.
            double jump = i >= edge ? 40.0 * std::exp(-(x - 250.0) / 30.0) : 0.0;
            values[i] = model.background(x) * (1.0 + noise(random)) + jump;
        }
        jobs.push_back({"edge", values, {joined({double(lower), double(upper), x0, step, double(model.mode)})}});
    }
    auto results = references(jobs);
    for (size_t m = 0; m < jobs.size(); ++m) {
        const auto& model = models[m];
        SCOPED_TRACE(model.name);
        const Series& values = jobs[m].input;
        const auto& expected = results[m];
        // The first result holds the two coefficients a and b, the second the stripped series.
        ASSERT_EQ(2u, expected.size());
        Series out(n);
        double a = 0.0, b = 0.0;
        ASSERT_EQ(MAT_OK, matEdgeStripping(values.data(), out.data(), nullptr, uint32_t(n), lower,
                                           upper, x0, step, &a, &b, model.mode));
        EXPECT_NEAR(expected[0][0], a, 1e-8 * std::fabs(expected[0][0]));
        EXPECT_NEAR(expected[0][1], b, 1e-8 * std::fabs(expected[0][1]));
        expectClose(expected[1], out, 1e-8);
        // Under the edge only noise is left; above it, the edge.
        for (int32_t i = lower; i <= upper; ++i)
            ASSERT_LT(std::fabs(out[size_t(i)]), 0.01 * values[size_t(i)]) << i;
        // Two samples past the edge x is 251 and the jump is 40 * exp(-1/30), about 38.7. The
        // limit of 30 leaves room for noise and for the error of extending the fit beyond its
        // window.
        EXPECT_GT(out[edge + 2], 30.0);
    }
}

// A low-loss spectrum made by the Poisson model from a Gaussian zero-loss
// peak and a known single scattering distribution S gives S back,
// reconvolved with the Gaussian of the chosen width, within 1 % of its peak.
TEST(MatDeconvolutionInterop, FourierLogGivesTheSingleScatteringBack)
{
    const struct {
        size_t n;
        int32_t peak;
        double fwhm, thickness, width;
    } cases[] = {{1024, 40, 4.0, 0.4, 1.0}, {1000, 60, 6.0, 0.9, 1.5}, {2048, 100, 3.0, 1.2, 2.0}};
    std::vector<Job> jobs;
    for (const auto& c : cases) {
        // A plasmon-like loss 25 channels above the peak with a tail.
        Series single(c.n, 0.0);
        // Index i is the loss itself, counted from 0, so the maximum lies at index 25 whatever
        // c.peak is. The tail's last factor is 0 at loss 20, so it sets in without a step. Keeping
        // only the lower half means that two losses of at most 511 add up to 1022, still inside
        // 1024 channels.
        for (size_t i = 0; i < c.n; ++i) {
            double loss = double(i);
            double plasmon = std::exp(-0.5 * std::pow((loss - 25.0) / 5.0, 2));
            double tail = loss > 20.0 ? 0.3 * std::exp(-(loss - 20.0) / 80.0) * (1 - std::exp(-(loss - 20.0) / 5.0)) : 0.0;
            single[i] = i < c.n / 2 ? plasmon + tail : 0.0;
        }
        jobs.push_back({"lowloss", single, {joined({double(c.peak), c.fwhm, c.thickness, c.width})}});
    }
    auto results = references(jobs);
    for (size_t k = 0; k < jobs.size(); ++k) {
        const auto& c = cases[k];
        SCOPED_TRACE("length " + std::to_string(c.n) + ", thickness " + std::to_string(c.thickness));
        const auto& generated = results[k];
        // The results are the generated spectrum, a series whose first value is the channel of the
        // minimum, and the distribution expected back.
        ASSERT_EQ(3u, generated.size());
        const Series& spectrum = generated[0];
        const int32_t minimum = int32_t(generated[1][0]);
        // The minimum separates the zero-loss peak from the losses and has to lie clearly behind
        // the peak; otherwise the spectrum does not suit the call below.
        ASSERT_GT(minimum, c.peak + 5);
        Series out(c.n - size_t(c.peak));
        ASSERT_EQ(MAT_OK, matDeconvolution(spectrum.data(), uint32_t(c.n), out.data(), c.peak,
                                           minimum, c.width, 10, 1));
        // The output starts at the peak channel, which is loss 0, so it has 1024 - 40 = 984 values
        // in the first case. The reference is cut to that length and must hold at least as many
        // values.
        Series expected(generated[2].begin(), generated[2].begin() + long(out.size()));
        expectClose(expected, out, 0.01);
    }
}

}  // namespace
