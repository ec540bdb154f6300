// Line widths on gratings of known geometry: every method, level mode and
// width mode gives the width the geometry has.

#include "profiles.h"

#include <zylutil/profile.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace pfwtest;

// Expected width of each width mode for line 2 of a grating of single lines.
double expectedWidth(const Grating& g, uint32_t widthMode)
{
    double line = lineWidth(g, 50.0);
    switch (widthMode) {
    case PFW_WIDTH_PERIOD: return line;
    case PFW_WIDTH_PITCH_FIRST:
    case PFW_WIDTH_PITCH_LAST: return g.pitch;
    case PFW_WIDTH_GAP: return g.pitch - line;
    default: return g.pitch + line;
    }
}

struct Setup {
    const char* name;
    Grating grating;
    int levelMode;
    int periods;
    int smoothing;
};

std::vector<Setup> setups()
{
    Grating noisy;
    noisy.noise = 0.3;
    Grating clean;  // ranking needs one extremum a line: at the plateau's middle
    clean.slope = 0.0;
    Grating dark = noisy;
    dark.height = -80.0;
    Grating linear = noisy;
    linear.shape = Flanks::Linear;
    return {
        {"bright lines, absolute levels", noisy, 1, -1, 0},
        {"bright lines, relative heights", noisy, 2, -1, 0},
        {"dark lines, absolute levels", dark, 1, -1, 0},
        {"dark lines, relative heights", dark, 2, -1, 0},
        {"linear flanks, absolute levels", linear, 1, -1, 0},
        {"clean lines, ranking", clean, 0, 8, -1},
    };
}

void checkAllModes(bool varo)
{
    for (const Setup& s : setups()) {
        Profile profile = makeProfile(s.grating);
        for (uint32_t method = 1; method <= 4; ++method) {
            if (method == PFW_METHOD_LEVEL_FOOT && s.levelMode == 0)
                continue;  // ranking gives no level windows (status 3, tested apart)
            if (method == PFW_METHOD_DERIVATIVE_FOOT && s.grating.shape == Flanks::Linear)
                continue;  // a straight flank has no single steepest point
            for (uint32_t mode = 1; mode <= 5; ++mode) {
                PFW_MEASUREPARAM p = gratingParams(s.grating);
                p.method = method;
                p.widthMode = mode;
                p.levelMode = s.levelMode;
                p.periods = varo ? s.grating.count : s.periods;
                p.smoothing = s.smoothing;
                Measured m = measure(profile, p, varo);
                SCOPED_TRACE(std::string(s.name) + ", method " + std::to_string(method) +
                             ", width mode " + std::to_string(mode));
                ASSERT_EQ(PFW_STATUS_OK, m.status);
                EXPECT_NEAR(expectedWidth(s.grating, mode), m.width(), 0.5);
                EXPECT_EQ(size_t(s.grating.count), m.peaks.size());
            }
        }
    }
}

TEST(PfwLineWidth, EveryMethodLevelAndWidthModeGivesTheGeometricWidth)
{
    checkAllModes(false);
}

TEST(PfwLineWidthVaro, EveryMethodLevelAndWidthModeGivesTheGeometricWidth)
{
    checkAllModes(true);
}

// Edges along the profile at other thresholds follow the flank's shape.
TEST(PfwLineWidth, ThresholdsPlaceTheEdgeAlongTheFlank)
{
    Grating g;
    g.noise = 0.2;
    Profile profile = makeProfile(g);
    for (int threshold : {20, 35, 50, 65, 80}) {
        PFW_MEASUREPARAM p = gratingParams(g);
        p.leftThreshold = p.rightThreshold = threshold;
        p.smoothing = 0;
        Measured m = measure(profile, p);
        ASSERT_EQ(PFW_STATUS_OK, m.status) << threshold;
        EXPECT_NEAR(lineWidth(g, threshold), m.width(), 0.5) << threshold;
    }
}

// Thresholds 0 and 100 give the flank's top and foot unchanged.
TEST(PfwLineWidth, ThresholdsZeroAndHundredAreTopAndFoot)
{
    Grating g;
    g.slope = 0.0;  // method 4 would climb from line to line on a clean rising background
    Profile profile = makeProfile(g);
    for (uint32_t method : {1u, 2u, 4u}) {
        PFW_MEASUREPARAM p = gratingParams(g);
        p.method = method;
        p.leftThreshold = 0;
        p.rightThreshold = 100;
        Measured m = measure(profile, p);
        ASSERT_EQ(PFW_STATUS_OK, m.status) << method;
        EXPECT_EQ(+m.first.top.index, +m.first.edge.index);
        EXPECT_EQ(+m.first.top.x, +m.first.edge.x);
        EXPECT_EQ(+m.second.foot.index, +m.second.edge.index);
        EXPECT_EQ(+m.second.foot.y, +m.second.edge.y);
        EXPECT_EQ(0, +m.first.base.index);
        EXPECT_EQ(0.0, +m.first.base.y);
    }
}

// Indices of the records and peaks are indices into the whole profile,
// also when the window starts inside it.
TEST(PfwLineWidth, IndicesReferToTheWholeProfile)
{
    Grating g;
    Profile profile = makeProfile(g);
    PFW_MEASUREPARAM p = gratingParams(g);
    p.startX = 170.0;  // sample 140, inside the gap before line 1
    p.lineNumber = 1;
    Measured m = measure(profile, p);
    ASSERT_EQ(PFW_STATUS_OK, m.status);
    for (const PFW_POINTS* r : {&m.first, &m.second})
        for (const PFW_POINT* point : {&r->top, &r->edge, &r->foot})
            EXPECT_NEAR(profile.x[size_t(+point->index)], +point->x, g.dx / 2);
    ASSERT_FALSE(m.peaks.empty());
    EXPECT_GE(profile.x[size_t(m.peaks[0].leftTop)], 180.25);
    EXPECT_LE(profile.x[size_t(m.peaks[0].leftTop)], 192.25);
    EXPECT_NEAR(lineWidth(g, 50.0), m.width(), 0.5);
}

// A negative left threshold measures the first peak's right flank, with the
// right threshold.
TEST(PfwLineWidth, NegativeThresholdMeasuresTheOtherFlank)
{
    Grating g;
    Profile profile = makeProfile(g);
    PFW_MEASUREPARAM p = gratingParams(g);
    p.lineNumber = 1;
    p.leftThreshold = -30;
    p.rightThreshold = 50;
    Measured m = measure(profile, p);
    ASSERT_EQ(PFW_STATUS_OK, m.status);
    // Both edges at 50 % on the right flank of line 0: width zero.
    EXPECT_NEAR(0.0, m.width(), 1e-9);
    EXPECT_NEAR(g.first + g.plateau + g.flank / 2, +m.first.edge.x, 0.3);
}

// Method 3 with the profile switch "SimpleRegression" takes the edge line
// through the top sample and the foot sample only.
void measureWithSimpleRegression()
{
    ASSERT_TRUE(appWriteProfileInt("pfw", "SimpleRegression", 1, 0));
    Grating g;
    g.shape = Flanks::Linear;
    g.slope = 0.0;
    Profile profile = makeProfile(g);
    PFW_MEASUREPARAM p = gratingParams(g);
    p.method = PFW_METHOD_EDGE_LINE;
    p.lineNumber = 1;
    Measured m = measure(profile, p);
    ASSERT_EQ(PFW_STATUS_OK, m.status);
    // The top is the top sample itself; the foot lies on the line through
    // the top sample and the foot sample, at the base level.
    ASSERT_FALSE(m.peaks.empty());
    size_t top = size_t(m.peaks[0].leftTop);
    size_t foot = size_t(m.peaks[0].leftFoot);
    EXPECT_EQ(int32_t(top), +m.first.top.index);
    EXPECT_EQ(profile.x[top], +m.first.top.x);
    EXPECT_EQ(profile.y[top], +m.first.top.y);
    EXPECT_NEAR(g.base, +m.first.base.y, 1e-9);
    EXPECT_NEAR(g.base, +m.first.foot.y, 1e-9);
    double x0 = profile.x[top], y0 = profile.y[top];
    double expectedFoot = x0 + (profile.x[foot] - x0) * (g.base - y0) / (profile.y[foot] - y0);
    EXPECT_NEAR(expectedFoot, +m.first.foot.x, 1e-9);
    EXPECT_NEAR(+m.first.top.x + 0.5 * (+m.first.foot.x - +m.first.top.x), +m.first.edge.x, 1e-9);
}

// The switch is read once per process, so the measurement runs in a fresh
// one (the "threadsafe" style starts the test program anew).
TEST(PfwLineWidth, SimpleRegressionInterpolatesBetweenTwoSamples)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            measureWithSimpleRegression();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(PfwFindFlank, OneFlankOfOnePeak)
{
    Grating g;
    g.noise = 0.3;
    Profile profile = makeProfile(g);
    PFW_MEASUREPARAM p = gratingParams(g);
    std::vector<double> y = profile.y;
    PFW_POINTS points{};
    PFW_PEAK* peaks = nullptr;
    uint32_t count = 0;
    ASSERT_EQ(PFW_STATUS_OK, pfwFindFlank(&p, 3, 0, profile.x.data(), y.data(), profile.n(),
                                          &points, &peaks, &count, 0));
    EXPECT_EQ(uint32_t(g.count), count);
    ASSERT_NE(nullptr, peaks);
    release(peaks);
    double rightCorner = g.first + 3 * g.pitch + g.plateau;
    EXPECT_NEAR(rightCorner + g.flank / 2, +points.edge.x, 0.3);
}

TEST(PfwFindFlank, FlagsLeaveOutTheOuterFlanks)
{
    Grating g;
    g.count = 2;
    g.first = 330.25;  // lines at 330 and 380, the window cuts both outer flanks
    g.slope = 0.0;     // the tops at the plateaus' middles, inside the window
    Profile profile = makeProfile(g);
    PFW_MEASUREPARAM p = gratingParams(g);
    p.startX = 333.0;
    p.endX = 390.0;
    std::vector<double> y = profile.y;
    PFW_POINTS points{};
    uint32_t count = 0;
    PFW_PEAK* peaks = nullptr;
    uint32_t flags = PFW_FLAG_NO_FIRST_LEFT | PFW_FLAG_NO_LAST_RIGHT | PFW_FLAG_WHOLE_RANGE;
    p.periods = 2;
    ASSERT_EQ(PFW_STATUS_OK, pfwFindFlank(&p, 1, 1, profile.x.data(), y.data(), profile.n(),
                                          &points, &peaks, &count, flags));
    ASSERT_EQ(2u, count);
    EXPECT_EQ(-1, peaks[0].leftTop);
    EXPECT_EQ(-1, peaks[1].rightTop);
    release(peaks);
    EXPECT_NEAR(380.25 - g.flank / 2, +points.edge.x, 0.3);
    // Without the flags the outer flanks are missing: no model.
    y = profile.y;
    EXPECT_EQ(PFW_STATUS_NO_FLANK, pfwFindFlank(&p, 1, 1, profile.x.data(), y.data(),
                                                profile.n(), &points, nullptr, nullptr, 0));
}

TEST(PfwMeasureStructure, FlanksOnTheCallersModel)
{
    Grating g;
    Profile profile = makeProfile(g);
    PFW_MEASUREPARAM p = gratingParams(g);
    Measured model = measure(profile, p);
    ASSERT_EQ(PFW_STATUS_OK, model.status);
    // The caller's model holds whole-profile indices; a window that starts
    // later shifts nothing the caller sees.
    std::vector<PFW_PEAK> peaks = model.peaks;
    p.startX = 110.0;
    PFW_POINTS first{}, second{};
    ASSERT_EQ(PFW_STATUS_OK,
              pfwMeasureStructure(&p, profile.x.data(), profile.y.data(), profile.n(), &first,
                                  &second, peaks.data(), uint32_t(peaks.size())));
    EXPECT_NEAR(model.width(), measuredWidth(first, second), 1e-9);
    EXPECT_EQ(+model.first.edge.index, +first.edge.index);
    EXPECT_EQ(0, std::memcmp(peaks.data(), model.peaks.data(), peaks.size() * sizeof(PFW_PEAK)));
}

}  // namespace

namespace {

using namespace pfwtest;

// Narrow lines between wide ones: with a least peak width between the two
// their flanks are passed over and the search goes on to the next crossing.
TEST(PfwLineWidth, PeaksNarrowerThanTheLeastWidthAreSkipped)
{
    Grating wide;
    wide.pitch = 100.0;
    wide.count = 4;
    wide.noise = 0.3;
    Grating narrow = wide;
    narrow.first = wide.first + 50.0;
    narrow.plateau = 2.0;
    narrow.flank = 2.0;
    narrow.noise = 0.0;
    Profile profile = makeProfile(wide);
    Profile lines = makeProfile(narrow);
    for (size_t i = 0; i < profile.y.size(); ++i)
        profile.y[i] += lines.y[i] - narrow.base - narrow.slope * (profile.x[i] - narrow.x0);
    PFW_MEASUREPARAM p = gratingParams(wide);
    p.widthMode = PFW_WIDTH_PITCH_FIRST;
    p.smoothing = 0;
    for (int levelMode : {1, 2}) {
        p.levelMode = levelMode;
        p.minPeakWidth = 0.0;
        Measured all = measure(profile, p);
        ASSERT_EQ(PFW_STATUS_OK, all.status);
        EXPECT_EQ(8u, all.peaks.size());
        // From the narrow line's left edge to the next wide line's.
        EXPECT_NEAR(50.0 - (wide.flank - narrow.flank) / 2, all.width(), 0.5);
        p.minPeakWidth = 10.0;
        Measured wideOnly = measure(profile, p);
        ASSERT_EQ(PFW_STATUS_OK, wideOnly.status);
        EXPECT_EQ(4u, wideOnly.peaks.size());
        EXPECT_NEAR(100.0, wideOnly.width(), 0.5);
    }
}

}  // namespace
