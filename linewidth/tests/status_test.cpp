// The failures of the status table and the hook.

#include "profiles.h"

#include <zylmath/zylmath.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace pfwtest;

// Compares bytes, not numbers, so even a negative zero in a coordinate would count as non-zero.
bool isZero(const PFW_POINTS& points)
{
    PFW_POINTS zero{};
    return std::memcmp(&points, &zero, sizeof zero) == 0;
}

TEST(PfwStatus, CountZeroIsBadInputBeforeAnyPointerIsRead)
{
    PFW_MEASUREPARAM p{};
    PFW_POINTS first{};
    // The 5.0 is a marker. Other failures clear the records, but a count of zero returns before
    // the outputs are written.
    first.edge.x = 5.0;  // left as it is: nothing is touched
    EXPECT_EQ(PFW_STATUS_BAD_INPUT, pfwLineWidth(&p, nullptr, nullptr, 0, &first, nullptr, nullptr, nullptr));
    EXPECT_EQ(5.0, +first.edge.x);
    EXPECT_EQ(PFW_STATUS_BAD_INPUT, pfwLineWidthVaro(&p, nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(PFW_STATUS_BAD_INPUT, pfwProcessCurve(&p, nullptr, 0));
    // Here the samples are valid and the null parameter record alone causes the refusal.
    double x[2] = {0, 1}, y[2] = {0, 1};
    EXPECT_EQ(PFW_STATUS_BAD_INPUT, pfwLineWidth(nullptr, x, y, 2, nullptr, nullptr, nullptr, nullptr));
}

TEST(PfwStatus, ConstantProfileIsZeroLineWithZeroRecords)
{
    Grating g;
    // Without height and slope every sample equals the base, 20, so there is no line to find.
    g.height = 0.0;
    g.slope = 0.0;
    Profile profile = makeProfile(g);
    PFW_MEASUREPARAM p = gratingParams(g);
    PFW_POINTS first{}, second{};
    // The outputs start with leftover values so that the checks below prove the call cleared them.
    // The peak pointer is deliberately not a heap block: the call has to overwrite it without
    // reading or freeing it.
    first.edge.x = second.top.y = 7.0;
    PFW_PEAK* peaks = reinterpret_cast<PFW_PEAK*>(&first);
    uint32_t count = 3;
    std::vector<double> values = profile.y;
    EXPECT_EQ(PFW_STATUS_ZERO_LINE, pfwLineWidth(&p, profile.x.data(), values.data(), profile.n(),
                                                 &first, &second, &peaks, &count));
    EXPECT_TRUE(isZero(first));
    EXPECT_TRUE(isZero(second));
    EXPECT_EQ(nullptr, peaks);
    EXPECT_EQ(0u, count);
    EXPECT_EQ(PFW_STATUS_ZERO_LINE, measure(profile, p, true).status);
    // pfwProcessCurve works in place, so it gets its own copy.
    std::vector<double> y = profile.y;
    EXPECT_EQ(PFW_STATUS_ZERO_LINE, pfwProcessCurve(&p, y.data(), profile.n()));
}

// One row of the table: change spoils a valid grating or its parameters in a single respect. It is
// a plain function pointer, so the lambdas must not capture anything.
struct FailureCase {
    const char* name;
    void (*change)(Grating&, PFW_MEASUREPARAM&);
    uint16_t status;
};

TEST(PfwStatus, FailuresOfTheStatusTable)
{
    const FailureCase cases[] = {
        {"window of one sample", [](Grating&, PFW_MEASUREPARAM& p) { p.startX = 300.0; p.endX = 300.1; }, 3},
        {"window ending before its start", [](Grating&, PFW_MEASUREPARAM& p) { std::swap(p.startX, p.endX); }, 3},
        {"a rising edge without its falling flank",
         [](Grating& g, PFW_MEASUREPARAM&) { g.count = 1; g.first = 400.0; g.plateau = 1000.0; }, 3},
        {"fewer periods than required", [](Grating&, PFW_MEASUREPARAM& p) { p.periods = 9; }, 3},
        {"open period count with ranking",
         [](Grating&, PFW_MEASUREPARAM& p) { p.levelMode = 0; p.periods = -1; }, 3},
        {"unknown level mode", [](Grating&, PFW_MEASUREPARAM& p) { p.levelMode = 3; }, 3},
        {"width mode outside 1..5", [](Grating&, PFW_MEASUREPARAM& p) { p.widthMode = 6; }, 3},
        {"line past the model", [](Grating&, PFW_MEASUREPARAM& p) { p.lineNumber = 9; }, 3},
        {"line before the model", [](Grating&, PFW_MEASUREPARAM& p) { p.lineNumber = 0; }, 3},
        {"no peaks in a period", [](Grating&, PFW_MEASUREPARAM& p) { p.peaksPerPeriod = 0; }, 3},
        {"smoothing the math library refuses", [](Grating&, PFW_MEASUREPARAM& p) { p.smoothing = 3; }, 1},
        {"negative envelope", [](Grating&, PFW_MEASUREPARAM& p) { p.envelope = -2; }, 1},
    };
    for (const FailureCase& c : cases) {
        Grating g;
        PFW_MEASUREPARAM p = gratingParams(g);
        // The change comes after gratingParams and before makeProfile: an edited grating shapes
        // the profile, while the parameters still describe the default one. Fresh objects in each
        // round keep one case from affecting the next.
        c.change(g, p);
        Measured m = measure(makeProfile(g), p);
        EXPECT_EQ(c.status, m.status) << c.name;
        EXPECT_TRUE(isZero(m.first)) << c.name;
        EXPECT_TRUE(m.peaks.empty()) << c.name;
    }
}

TEST(PfwStatus, SecondMethodRefusesUnknownMethodsAndMissingPeriods)
{
    Grating g;
    Profile profile = makeProfile(g);
    PFW_MEASUREPARAM p = gratingParams(g);
    // The period count is valid here, so the unknown method is the only reason for the refusal.
    p.periods = g.count;
    p.method = 5;
    EXPECT_EQ(PFW_STATUS_NO_FLANK, measure(profile, p, true).status);
    p.method = 1;
    p.periods = g.count + 1;  // one period more than the profile holds
    EXPECT_EQ(PFW_STATUS_NO_FLANK, measure(profile, p, true).status);
    // The second method needs a definite period count, whereas pfwLineWidth accepts the -1 that
    // gratingParams sets.
    p.periods = -1;
    EXPECT_EQ(PFW_STATUS_NO_FLANK, measure(profile, p, true).status);
}

TEST(PfwStatus, NullOutputsStillMeasure)
{
    Grating g;
    Profile profile = makeProfile(g);
    PFW_MEASUREPARAM p = gratingParams(g);
    std::vector<double> y = profile.y;
    EXPECT_EQ(PFW_STATUS_OK, pfwLineWidth(&p, profile.x.data(), y.data(), profile.n(), nullptr,
                                          nullptr, nullptr, nullptr));
    p.lineNumber = 99;
    // The first call was free to change the values, so the failing call starts from the original
    // profile again.
    y = profile.y;
    EXPECT_EQ(PFW_STATUS_NO_FLANK, pfwLineWidth(&p, profile.x.data(), y.data(), profile.n(),
                                                nullptr, nullptr, nullptr, nullptr));
}

TEST(PfwStatus, FindFlankPastTheModel)
{
    Grating g;
    Profile profile = makeProfile(g);
    PFW_MEASUREPARAM p = gratingParams(g);
    std::vector<double> y = profile.y;
    PFW_POINTS points{};
    PFW_PEAK* peaks = nullptr;
    uint32_t count = 0;
    // Beyond the last peak: an empty record, the model still given out.
    EXPECT_EQ(PFW_STATUS_OK, pfwFindFlank(&p, 9, 1, profile.x.data(), y.data(), profile.n(),
                                          &points, &peaks, &count, 0));
    EXPECT_TRUE(isZero(points));
    EXPECT_EQ(8u, count);
    EXPECT_NE(nullptr, peaks);
    // The next call overwrites the pointer, so the block has to be released first or it would
    // leak. The variable keeps the old address, which makes the null check below show that the
    // failing call cleared it.
    release(peaks);
    // The index just past the last peak is out of range.
    y = profile.y;
    EXPECT_EQ(PFW_STATUS_NO_FLANK, pfwFindFlank(&p, 8, 1, profile.x.data(), y.data(),
                                                profile.n(), &points, &peaks, &count, 0));
    EXPECT_EQ(nullptr, peaks);
    EXPECT_EQ(0u, count);
}

// The hook replaces the built-in search.
int32_t hookCalls = 0;

// Returns 0, which ends the measurement with an OK status and empty results instead of falling
// back to the built-in search.
int32_t refusingHook(const double*, const double*, const uint8_t*, uint32_t, PFW_HOOKDATA*)
{
    ++hookCalls;
    return 0;
}

// Returns 1 after filling six points, 10 apart from the start of the window, with y equal to the
// point's number. The test can therefore tell which point ended up in which field.
int32_t measuringHook(const double* x, const double*, const uint8_t* map, uint32_t m,
                      PFW_HOOKDATA* data)
{
    ++hookCalls;
    EXPECT_EQ(2, data->lineNumber);
    EXPECT_EQ(0.0, +data->points[0].x);  // handed in zero-filled
    EXPECT_NE(nullptr, map);
    for (int i = 0; i < 6; ++i)
        data->points[i] = PFW_HOOKPOINT{x[0] + 10.0 * i + 0.2, double(i)};
    // The window from 150 to 599.5 covers 900 samples, well above this bound.
    EXPECT_GT(m, 100u);
    return 1;
}

TEST(PfwHook, ReplacesTheSearch)
{
    Grating g;
    Profile profile = makeProfile(g);
    PFW_MEASUREPARAM p = gratingParams(g);
    p.startX = 150.0;  // sample 100

    // pfwSetCallBack returns the hook it replaces, so null here means that no earlier test left
    // one installed.
    EXPECT_EQ(nullptr, pfwSetCallBack(refusingHook));
    hookCalls = 0;
    Measured m = measure(profile, p);
    EXPECT_EQ(1, hookCalls);
    EXPECT_EQ(PFW_STATUS_OK, m.status);
    EXPECT_TRUE(isZero(m.first));
    EXPECT_TRUE(isZero(m.second));
    EXPECT_TRUE(m.peaks.empty());

    EXPECT_EQ(&refusingHook, pfwSetCallBack(measuringHook));
    for (bool varo : {false, true}) {
        Measured h = measure(profile, p, varo);
        EXPECT_EQ(PFW_STATUS_OK, h.status);
        EXPECT_EQ(150.2, +h.first.top.x);
        // Indices count from the start of the whole profile, not of the window: 150.2 lies nearest
        // to sample 100, at 150.0. Likewise 180.2, the hook's point 3, gives sample 160.
        EXPECT_EQ(100, +h.first.top.index);
        EXPECT_EQ(180.2, +h.second.top.x);
        EXPECT_EQ(160, +h.second.top.index);
        EXPECT_EQ(5.0, +h.second.foot.y);
        // The hook delivers no base point of its own; the base repeats the foot, which is point 5
        // with y = 5.
        EXPECT_EQ(+h.second.foot.index, +h.second.base.index);
        EXPECT_EQ(5.0, +h.second.base.y);
    }
    // The hook is global to the library, so it has to be removed here or later tests would measure
    // through it.
    EXPECT_EQ(&measuringHook, pfwSetCallBack(nullptr));
    EXPECT_EQ(PFW_STATUS_OK, measure(profile, p).status);
}

}  // namespace

namespace {

using namespace pfwtest;

// Conditioning alone: the mean envelope, then the smoothing, replace y.
TEST(PfwProcessCurve, EnvelopeThenSmoothing)
{
    Grating g;
    g.noise = 2.0;
    Profile profile = makeProfile(g);
    PFW_MEASUREPARAM p = gratingParams(g);
    p.envelope = 4;
    p.smoothing = 0;
    std::vector<double> expected(profile.y.size()), work(profile.y.size());
    // The expected values come from the same two math library calls in the same order, with the
    // smoothing reading the envelope's output. That is why an exact comparison works below.
    ASSERT_EQ(0, matMeanEnvelope(profile.y.data(), profile.n(), work.data(), 3, 4, nullptr, nullptr, nullptr));
    ASSERT_EQ(0, matSavitzkyGolay(work.data(), profile.n(), expected.data(), 3, 0, 0, nullptr, nullptr, nullptr));
    std::vector<double> y = profile.y;
    EXPECT_EQ(PFW_STATUS_OK, pfwProcessCurve(&p, y.data(), profile.n()));
    EXPECT_EQ(expected, y);
    // Neither asked for: y stays.
    p.envelope = 0;
    // Smoothing is switched off by -1, not by 0, which is a working setting above; the envelope is
    // switched off by 0.
    p.smoothing = -1;
    y = profile.y;
    EXPECT_EQ(PFW_STATUS_OK, pfwProcessCurve(&p, y.data(), profile.n()));
    EXPECT_EQ(profile.y, y);
}

TEST(PfwMeasureStructure, FailuresLeaveTheRecordsZero)
{
    Grating g;
    Profile profile = makeProfile(g);
    PFW_MEASUREPARAM p = gratingParams(g);
    // This measurement supplies the peak model for the calls below. The vector keeps owning it, so
    // pfwMeasureStructure must not free the array.
    Measured model = measure(profile, p);
    ASSERT_EQ(PFW_STATUS_OK, model.status);
    PFW_POINTS first{}, second{};
    p.lineNumber = 20;  // past the caller's peaks
    EXPECT_EQ(PFW_STATUS_NO_FLANK,
              pfwMeasureStructure(&p, profile.x.data(), profile.y.data(), profile.n(), &first,
                                  &second, model.peaks.data(), uint32_t(model.peaks.size())));
    EXPECT_TRUE(isZero(first));
    p.lineNumber = 2;
    EXPECT_EQ(PFW_STATUS_BAD_INPUT,
              pfwMeasureStructure(&p, profile.x.data(), profile.y.data(), profile.n(), &first,
                                  &second, nullptr, 0));
    // The same peaks still measure after both failures, so neither one spoiled the model.
    EXPECT_EQ(PFW_STATUS_OK,
              pfwMeasureStructure(&p, profile.x.data(), profile.y.data(), profile.n(), &first,
                                  &second, model.peaks.data(), uint32_t(model.peaks.size())));
}

}  // namespace
