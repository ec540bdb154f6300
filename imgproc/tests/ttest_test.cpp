// The multi-phase t-test and the automatic thresholds built on it.
#include "imgproc/auto_thresholds.h"
#include "imgproc_fixture.h"

#include <kpx/overlays.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using imgproctest::ScopedImage;
using imgproctest::ScopedThreshold;

// Gaussian peaks (centre, width, height) over `bins` bins, rounded to counts.
std::vector<double> peaks(int bins, const std::vector<std::array<double, 3>>& list)
{
    // Each peak's share is floored by itself, so the counts stay whole and the tails end in true
    // zeros. For {60, 8, 1000}, bin 31 gets floor(1.4) = 1 and bin 30 gets floor(0.88) = 0. Later
    // tests rely on these empty ends.
    std::vector<double> h(size_t(bins), 0.0);
    for (const auto& [centre, width, height] : list)
        for (int i = 0; i < bins; ++i)
            h[size_t(i)] += std::floor(height * std::exp(-0.5 * std::pow((i - centre) / width, 2)));
    return h;
}

TEST(MultiPhaseTTest, ThresholdsLieBetweenThePeaks)
{
    struct Case {
        std::vector<std::array<double, 3>> peaks;
    } cases[] = {
        {{{60, 8, 1000}, {180, 10, 800}}},
        {{{40, 5, 500}, {120, 6, 900}, {200, 5, 700}}},
        {{{20, 4, 300}, {80, 4, 300}, {140, 4, 300}, {220, 6, 600}}},
    };
    for (const Case& c : cases) {
        std::vector<double> h = peaks(256, c.peaks);
        const unsigned phases = unsigned(c.peaks.size());
        // P phases have P - 1 thresholds between them, but P means and P deviations, so the arrays
        // differ in length.
        std::vector<unsigned> t(phases - 1);
        std::vector<double> means(phases), deviations(phases);
        ASSERT_EQ(nmeMultiPhaseTTest(h.data(), 0, 255, t.data(), means.data(), deviations.data(), phases), 1);
        for (unsigned k = 0; k + 1 < phases; ++k) {
            // Each threshold must keep two widths away from both neighbouring peaks. In the first
            // case that is above 60 + 2 * 8 = 76 and below 180 - 2 * 10 = 160.
            EXPECT_GT(t[k], c.peaks[k][0] + 2 * c.peaks[k][1]) << "threshold " << k;
            EXPECT_LT(t[k], c.peaks[k + 1][0] - 2 * c.peaks[k + 1][1]) << "threshold " << k;
        }
        for (unsigned k = 0; k < phases; ++k) {
            EXPECT_NEAR(means[k], c.peaks[k][0], 0.5) << "phase " << k;
            EXPECT_NEAR(deviations[k], c.peaks[k][1], 0.5) << "phase " << k;
        }
    }
}

TEST(MultiPhaseTTest, RefusalsAndNarrowIntervals)
{
    std::vector<double> h = peaks(256, {{{60, 8, 1000}, {180, 10, 800}}});
    // Eleven entries are what twelve phases would need, so the refused call with 12 has room even
    // if it wrote its thresholds.
    unsigned t[11] = {};
    EXPECT_EQ(nmeMultiPhaseTTest(h.data(), 0, 255, t, nullptr, nullptr, 1), 0);
    EXPECT_EQ(nmeMultiPhaseTTest(h.data(), 0, 255, t, nullptr, nullptr, 12), 0);
    std::vector<double> empty(256, 0.0);
    EXPECT_EQ(nmeMultiPhaseTTest(empty.data(), 0, 255, t, nullptr, nullptr, 2), 0);

    // Occupied intervals of 2P and 2P + 1 bins inside empty ends.
    for (unsigned phases : {2u, 3u}) {
        std::vector<double> narrow(64, 0.0);
        // For two phases, bins 20 to 23 hold 5, 6, 7, 8 and the call is refused. The count put
        // into bin 24 below makes five occupied bins, and the same call succeeds. For three phases
        // the limit lies between bins 25 and 26.
        for (unsigned i = 0; i < 2 * phases; ++i)
            narrow[20 + i] = 5 + i;
        EXPECT_EQ(nmeMultiPhaseTTest(narrow.data(), 0, 63, t, nullptr, nullptr, phases), 0) << phases;
        narrow[20 + 2 * phases] = 3;
        EXPECT_EQ(nmeMultiPhaseTTest(narrow.data(), 0, 63, t, nullptr, nullptr, phases), 1) << phases;
    }
}

TEST(MultiPhaseTTest, EmptyEndsDoNotChangeTheResult)
{
    std::vector<double> h = peaks(256, {{{70, 6, 400}, {110, 7, 600}, {160, 9, 500}}});
    unsigned a[2], b[2];
    ASSERT_EQ(nmeMultiPhaseTTest(h.data(), 0, 255, a, nullptr, nullptr, 3), 1);
    // The floored peaks occupy only bins 50 to 191, so both intervals hold the same counts. Equal
    // results also show that thresholds are bin numbers of the whole histogram; counted from the
    // interval's start they would differ by 30.
    ASSERT_EQ(nmeMultiPhaseTTest(h.data(), 30, 220, b, nullptr, nullptr, 3), 1);
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(a[1], b[1]);
}

TEST(HistogramTTest, RefusesNoCountAndReversedIntervals)
{
    HHISTOGRAM h = hisAlloc(256, 0);
    std::vector<double> p = peaks(256, {{{60, 8, 1000}, {180, 10, 800}}});
    for (int i = 0; i < 256; ++i)
        hisGetPtr(h)[i] = DWORD(p[size_t(i)]);
    hisUpdate(h);
    // The sevens are markers: a refused call that wrote a threshold would change them.
    unsigned t[2] = {7, 7};
    // The third argument counts thresholds, not phases: 0 is refused, while 1 splits the histogram
    // into two classes.
    EXPECT_EQ(hisTTest(h, t, 0, 0, 255), 0);
    EXPECT_EQ(hisTTest(h, t, 1, 200, 100), 0);
    EXPECT_EQ(hisTTest(h, t, 1, 100, 100), 0);
    EXPECT_EQ(t[0], 7u) << "refused calls write nothing";
    EXPECT_EQ(hisTTest(h, t, 1, 0, 0xFFFFFFF0u), 1) << "bins beyond the histogram are empty";
    EXPECT_GT(t[0], 90u);
    EXPECT_LT(t[0], 150u);
    unsigned eleven[11];
    // Eleven thresholds mean twelve phases, a count the multi-phase test refuses. Unlike the
    // refusals above, this one leaves values behind: the first is 220 / 11 = 20.
    EXPECT_EQ(hisTTest(h, eleven, 11, 0, 220), 0);
    EXPECT_EQ(eleven[0], 20u) << "the equally spaced values stay";
    hisFree(&h);
}

// An image with three grey levels in bands, plus noise-free edges.
WORD bandImage(int bytes)
{
    // 257 stretches the 8-bit range exactly onto 16 bits, since 255 * 257 = 65535.
    const uint32_t scale = bytes == 2 ? 257 : 1;
    std::vector<uint32_t> v;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 90; ++x) {
            uint32_t base = x < 30 ? 40 : x < 60 ? 120 : 200;
            // The pattern adds 0 to 10, so the bands hold 40 to 50, 120 to 130 and 200 to 210
            // before scaling. The bounds in the tests below are the edges of these ranges.
            v.push_back((base + uint32_t((x * 7 + y * 3) % 11)) * scale);
        }
    return imgproctest::greyImage(90, 30, bytes, v);
}

TEST(AutoCreate, EachBackgroundChoice)
{
    for (int bytes : {1, 2}) {
        ScopedImage image(bandImage(bytes));
        const double top = bytes == 2 ? 65535.0 : 255.0;
        const double scale = bytes == 2 ? 257.0 : 1.0;
        struct Case {
            UINT phases, background;
            // The image has three bands in every case. With a background of 1 or 2 one band is
            // left out, so two phases remain.
            UINT wantPhases;
        } cases[] = {{3, 0, 3}, {2, 1, 2}, {2, 2, 2}};
        for (const Case& c : cases) {
            ATHR_PARAM* p = athrCreate(c.phases, c.background, 0, 0.0, top, nullptr);
            ScopedThreshold h(thrAutoCreate(image, p));
            // The parameters are released before the first assertion, because a failing ASSERT
            // leaves the test at once and would skip the release.
            athrDestroy(&p);
            ASSERT_NE(h.h, nullptr) << c.background;
            UINT n = 0;
            thrGetCount(h, &n);
            ASSERT_EQ(n, c.wantPhases);
            double lows[3], highs[3];
            for (UINT k = 0; k < n; ++k) {
                COLORREF colour = 0;
                thrGetPhase(h, k, &lows[k], &highs[k], &colour, nullptr, 0);
                // Phase colours start at overlay index 9, so k = 0, 1, 2 give 9, 10, 11; the mask
                // keeps the index within 0 to 15.
                EXPECT_EQ(colour, ovlGetColorRef(int(9 + k) & 15));
            }
            if (c.background == 0) {
                EXPECT_EQ(lows[0], 0.0);
                EXPECT_EQ(highs[2], top) << "the last phase ends at the largest value";
                EXPECT_GT(highs[0], 50 * scale);
                EXPECT_LT(highs[0], 120 * scale);
                EXPECT_GT(highs[1], 130 * scale);
                EXPECT_LT(highs[1], 200 * scale);
            } else if (c.background == 1) {
                EXPECT_GT(lows[0], 50 * scale) << "the dark class is background";
                EXPECT_EQ(highs[1], top);
            } else {
                EXPECT_EQ(lows[0], 0.0);
                EXPECT_LT(highs[1], 200 * scale) << "the bright class is background";
            }
            // Phases join without gap or overlap. The step is one grey level for 16-bit images
            // too, not one multiple of 257.
            for (UINT k = 1; k < n; ++k)
                EXPECT_EQ(lows[k], highs[k - 1] + 1.0);
        }
    }
}

TEST(AutoCreate, RefusedCountsImagesAndRegions)
{
    ScopedImage image(bandImage(1));
    // One phase without a background class leaves nothing to separate.
    ATHR_PARAM* one = athrCreate(1, 0, 1, 0, 0, nullptr);
    EXPECT_EQ(thrAutoCreate(image, one), nullptr);
    athrDestroy(&one);
    // Eleven phases and the background make twelve classes, one more than the t-test accepts.
    ATHR_PARAM* eleven = athrCreate(11, 1, 1, 0, 0, nullptr);
    EXPECT_EQ(thrAutoCreate(image, eleven), nullptr);
    athrDestroy(&eleven);
    EXPECT_EQ(thrAutoCreate(image, nullptr), nullptr);

    ScopedImage colour(imgAlloc(8, 8, 3));
    unsigned t[1];
    EXPECT_EQ(bmpTTestHist(colour, t, 1, 0, 255, 0, 0, 1), 0);

    // A region over the left two bands only finds the threshold between them.
    RECT left{0, 0, 59, 29};
    // Columns 0 to 59 leave out the bright band, so two phases must split at the gap between 50
    // and 120. With the whole image the 200 to 210 band would take part as well.
    ATHR_PARAM* p = athrCreate(2, 0, 1, 0.0, 0.0, &left);
    ScopedThreshold h(thrAutoCreate(image, p));
    athrDestroy(&p);
    ASSERT_NE(h.h, nullptr);
    double low = 0, high = 0;
    thrGetPhase(h, 0, &low, &high, nullptr, nullptr, 0);
    EXPECT_GT(high, 50.0);
    EXPECT_LT(high, 120.0);
}

}  // namespace
