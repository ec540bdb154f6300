// The second line-width method where it differs from the first.

#include "profiles.h"

#include <gtest/gtest.h>

namespace {

using namespace pfwtest;

// With a negative left threshold the first flank moves to the right flank
// of the first peak and keeps the threshold of its place (the left one).
TEST(PfwLineWidthVaro, NegativeThresholdKeepsTheThresholdOfItsPlace)
{
    Grating g;
    g.shape = Flanks::Linear;
    g.slope = 0.0;
    Profile profile = makeProfile(g);
    PFW_MEASUREPARAM p = gratingParams(g);
    p.periods = g.count;
    p.lineNumber = 1;
    p.leftThreshold = -30;
    p.rightThreshold = 50;
    Measured varo = measure(profile, p, true);
    ASSERT_EQ(PFW_STATUS_OK, varo.status);
    double rightCorner = g.first + g.plateau;
    EXPECT_NEAR(rightCorner + 0.3 * g.flank, +varo.first.edge.x, 0.01);
    EXPECT_NEAR(rightCorner + 0.5 * g.flank, +varo.second.edge.x, 0.01);
    // The first method gives the flank the threshold of its side.
    p.periods = -1;
    Measured first = measure(profile, p);
    ASSERT_EQ(PFW_STATUS_OK, first.status);
    EXPECT_NEAR(rightCorner + 0.5 * g.flank, +first.first.edge.x, 0.01);
}

// The peaks keep indices relative to the window; the records do not.
TEST(PfwLineWidthVaro, PeakIndicesStartAtTheWindow)
{
    Grating g;
    Profile profile = makeProfile(g);
    PFW_MEASUREPARAM p = gratingParams(g);
    p.periods = 7;
    p.lineNumber = 1;
    p.startX = 170.0;  // sample 140: the window holds lines 1 to 7
    Measured varo = measure(profile, p, true);
    ASSERT_EQ(PFW_STATUS_OK, varo.status);
    ASSERT_EQ(7u, varo.peaks.size());
    double top = profile.x[size_t(varo.peaks[0].leftTop + 140)];
    EXPECT_GE(top, 180.25);
    EXPECT_LE(top, 192.25);
    EXPECT_NEAR(180.25 - g.flank / 2, +varo.first.edge.x, 0.3);
    EXPECT_NEAR(profile.x[size_t(+varo.first.edge.index)], +varo.first.edge.x, g.dx / 2);
    // Level mode 1: crossings set, steepest points unset for method 1.
    EXPECT_GE(varo.peaks[0].leftCross, 0);
    EXPECT_EQ(-1, varo.peaks[0].leftSteep);
}

// Every peak must be found: one period more than the profile holds fails.
TEST(PfwLineWidthVaro, NoPartialModel)
{
    Grating g;
    g.noise = 0.3;
    Profile profile = makeProfile(g);
    PFW_MEASUREPARAM p = gratingParams(g);
    p.periods = g.count;
    EXPECT_EQ(PFW_STATUS_OK, measure(profile, p, true).status);
    p.periods = g.count + 1;
    Measured m = measure(profile, p, true);
    EXPECT_EQ(PFW_STATUS_NO_FLANK, m.status);
    EXPECT_TRUE(m.peaks.empty());
}

// Two peaks a period: pairs of lines 30 apart, 80 from pair to pair.
TEST(PfwLineWidthVaro, DoubleLines)
{
    Grating a;
    a.count = 6;
    a.pitch = 80.0;
    a.noise = 0.3;
    Grating b = a;
    b.first = a.first + 30.0;
    b.noise = 0.0;
    Profile profile = makeProfile(a);
    Profile second = makeProfile(b);
    for (size_t i = 0; i < profile.y.size(); ++i)
        profile.y[i] += second.y[i] - b.base - b.slope * (profile.x[i] - b.x0);
    PFW_MEASUREPARAM p = gratingParams(a);
    p.peaksPerPeriod = 2;
    p.edgePattern = 0b11;
    p.periods = 6;
    p.smoothing = 0;
    p.lineNumber = 2;
    double line = lineWidth(a, 50.0);
    struct Case {
        uint32_t widthMode;
        double width;
    };
    for (bool varo : {false, true}) {
        for (Case c : {Case{PFW_WIDTH_PERIOD, 30.0 + line}, Case{PFW_WIDTH_PITCH_FIRST, 80.0},
                       Case{PFW_WIDTH_GAP, 50.0 - line}, Case{PFW_WIDTH_TWO_PERIODS, 110.0 + line}}) {
            p.widthMode = c.widthMode;
            Measured m = measure(profile, p, varo);
            ASSERT_EQ(PFW_STATUS_OK, m.status) << varo << " mode " << c.widthMode;
            EXPECT_EQ(12u, m.peaks.size());
            EXPECT_NEAR(c.width, m.width(), 0.5) << varo << " mode " << c.widthMode;
        }
    }
}

}  // namespace
