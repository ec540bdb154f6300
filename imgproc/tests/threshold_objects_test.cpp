// Threshold objects: creation, phases, colours, counts and duplication.
#include "imgproc_fixture.h"
#include "threshold_internal.h"

#include <kpx/overlays.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

using imgproctest::ScopedThreshold;

// Gathers what the two phase getters report, so a test can compare any part of a phase after a
// setter call. The bound arrays have room for three channels, so phase() must not be asked for
// more.
struct PhaseView {
    double low[3] = {};
    double high[3] = {};
    COLORREF colour = 0;
    UINT type = 0;
    char name[64] = {};
};

// Reads a phase back through both getters. The checks are EXPECT, not ASSERT, because ASSERT
// returns without a value and cannot be used in a function that returns one. Since bound arrays
// are passed, channels has to match the object: the default suits grey objects, the colour tests
// pass 3.
PhaseView phase(HTHRESHOLD h, UINT p, UINT channels = 1)
{
    PhaseView v;
    EXPECT_TRUE(cthrGetPhase(h, p, v.low, v.high, channels, &v.colour, v.name, sizeof v.name));
    EXPECT_TRUE(cthrGetPhaseType(h, p, &v.type));
    return v;
}

TEST(ThresholdObjects, CreateGivesDefaultPhasesAndColours)
{
    ScopedThreshold none(cthrCreate(0, 0));
    // locked starts at 9 so that the expected 0 can only come from the call.
    UINT phases = 0, attribute = 0, channels = 0, locked = 9;
    ASSERT_TRUE(cthrGetInfo(none, &phases, &attribute, nullptr, 0, &channels, &locked));
    // Zero phases and zero channels are both raised to one.
    EXPECT_EQ(phases, 1u);
    EXPECT_EQ(channels, 1u);
    EXPECT_EQ(attribute, 1u);
    EXPECT_EQ(locked, 0u);
    PhaseView p0 = phase(none, 0);
    EXPECT_EQ(p0.colour, ovlGetColorRef(9));
    EXPECT_EQ(p0.high[0], 127.0);
    EXPECT_EQ(p0.type, 1u);

    ScopedThreshold three(cthrCreate(3, 1));
    for (UINT p = 0; p < 3; ++p) {
        // Creation with an explicit count hands out palette entries from 10, so phases 0, 1 and 2
        // get 10, 11 and 12. The object created with count 0 got entry 9 instead.
        EXPECT_EQ(phase(three, p).colour, ovlGetColorRef(int(p) + 10));
        EXPECT_EQ(phase(three, p).low[0], 0.0);
        EXPECT_EQ(phase(three, p).high[0], 127.0);
    }
    ASSERT_TRUE(cthrSetCount(three, 5));
    // Phases added by a larger count take entry p + 9, not p + 10 as at creation. Phase 3
    // therefore gets 12, the entry phase 2 already has, and phase 4 gets 13.
    EXPECT_EQ(phase(three, 3).colour, ovlGetColorRef(12));
    EXPECT_EQ(phase(three, 4).colour, ovlGetColorRef(13));
    EXPECT_EQ(phase(three, 4).high[0], 127.0);
    EXPECT_EQ(phase(three, 4).low[0], 0.0);
}

TEST(ThresholdObjects, SetPhaseTypeWordAndBounds)
{
    ScopedThreshold h(cthrCreate(2, 3));
    const double low[3] = {1, 2, 3}, high[3] = {10, 20, 30};
    ASSERT_TRUE(cthrSetPhaseType(h, 0, 7));
    // With only one bound array given, the type word set just before survives as 7. Giving both
    // arrays, as the next call does, resets it to 1.
    ASSERT_TRUE(cthrSetPhase(h, 0, low, nullptr, 3, -1, nullptr));
    EXPECT_EQ(phase(h, 0, 3).type, 7u);
    ASSERT_TRUE(cthrSetPhase(h, 0, low, high, 3, 0x123456, "grain"));
    PhaseView v = phase(h, 0, 3);
    EXPECT_EQ(v.type, 1u);
    EXPECT_EQ(v.colour, 0x123456u);
    EXPECT_STREQ(v.name, "grain");
    EXPECT_EQ(v.high[2], 30.0);
    // An empty string clears the name, while a null pointer elsewhere means no name is given. The
    // channel count 0 is accepted because no bounds come with it.
    ASSERT_TRUE(cthrSetPhase(h, 0, nullptr, nullptr, 0, -1, ""));
    EXPECT_STREQ(phase(h, 0, 3).name, "");
    EXPECT_FALSE(cthrSetPhase(h, 0, low, high, 1, -1, nullptr)) << "count differs from the channels";
    EXPECT_FALSE(cthrSetPhase(h, 2, nullptr, nullptr, 3, 5, nullptr)) << "index beyond the records";

    COLORREF colour = 0;
    char name[8];
    EXPECT_TRUE(cthrGetPhase(h, 1, nullptr, nullptr, 7, &colour, name, sizeof name))
        << "a count that differs does not matter without bound arrays";
    // Phase 1 was never set, so it still has its creation colour, entry 10 + 1.
    EXPECT_EQ(colour, ovlGetColorRef(11));
}

TEST(ThresholdObjects, GreyFaceLeavesUngivenBoundsAlone)
{
    ScopedThreshold h(thrCreate(10.0, 100.0));
    double low = 0, high = 0;
    COLORREF colour = 0;
    ASSERT_TRUE(thrGetPhase(h, 0, &low, &high, &colour, nullptr, 0));
    // 255 is pure red, as a COLORREF keeps red in its lowest byte.
    EXPECT_EQ(colour, 255u);
    // -HUGE_VAL marks the low bound as not given, so only the high bound moves, from 100 to 200.
    // NAN does the same for both bounds in the next call, which leaves 10..200.
    ASSERT_TRUE(thrSetPhase(h, 0, -HUGE_VAL, 200.0, -1, nullptr));
    ASSERT_TRUE(thrSetPhase(h, 0, NAN, NAN, -1, nullptr));
    ASSERT_TRUE(thrGetPhase(h, 0, &low, &high, nullptr, nullptr, 0));
    EXPECT_EQ(low, 10.0);
    EXPECT_EQ(high, 200.0);

    ScopedThreshold colourObject(cthrCreate(1, 3));
    UINT n = 0;
    // The grey call reports failure for a three-channel object but still delivers its phase count,
    // so n alone does not tell whether the call succeeded.
    EXPECT_FALSE(thrGetCount(colourObject, &n));
    EXPECT_EQ(n, 1u);
    EXPECT_TRUE(thrGetCount(h, &n));
}

TEST(ThresholdObjects, LockedCountRefusesChanges)
{
    ScopedThreshold h(cthrCreate(2, 1));
    // The return value is the previous lock state: 0 here, and 1 when the lock is released below.
    EXPECT_EQ(cthrLockPhaseCount(h, 1), 0u);
    EXPECT_FALSE(cthrSetCount(h, 4));
    UINT n = 0;
    thrGetCount(h, &n);
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(cthrLockPhaseCount(h, 0), 1u);
    // The same kind of call that was refused under the lock works again once it is released, here
    // shrinking from two phases to one.
    EXPECT_TRUE(cthrSetCount(h, 1));
    thrGetCount(h, &n);
    EXPECT_EQ(n, 1u);
}

TEST(ThresholdObjects, DuplicateCopiesPhasesOrOne)
{
    ScopedThreshold h(cthrCreate(3, 3));
    const double low[3] = {5, 6, 7}, high[3] = {50, 60, 70};
    cthrSetPhase(h, 1, low, high, 3, 0xABCDEF, "middle");
    cthrSetAttrib(h, 5, "object");
    cthrLockPhaseCount(h, 1);

    // Index -1 copies every phase and channel count 0 keeps that of the source. The attribute, the
    // name and the lock come along too.
    ScopedThreshold all(cthrDuplicate(h, -1, 0));
    UINT phases = 0, attribute = 0, channels = 0, locked = 0;
    char name[32];
    ASSERT_TRUE(cthrGetInfo(all, &phases, &attribute, name, sizeof name, &channels, &locked));
    EXPECT_EQ(phases, 3u);
    EXPECT_EQ(attribute, 5u);
    EXPECT_EQ(channels, 3u);
    EXPECT_EQ(locked, 1u);
    EXPECT_STREQ(name, "object");
    EXPECT_EQ(phase(all, 1, 3).high[2], 70.0);
    EXPECT_STREQ(phase(all, 1, 3).name, "middle");

    // A phase index copies that phase alone, and it becomes phase 0 of the new object. The colour
    // survives the change from three channels to one, but the bounds do not: high is 127, not the
    // 50 set above.
    ScopedThreshold one(cthrDuplicate(h, 1, 1));
    ASSERT_TRUE(cthrGetInfo(one, &phases, nullptr, nullptr, 0, &channels, nullptr));
    EXPECT_EQ(phases, 1u);
    EXPECT_EQ(channels, 1u);
    PhaseView v = phase(one, 0);
    EXPECT_EQ(v.colour, 0xABCDEFu);
    EXPECT_EQ(v.high[0], 127.0) << "a new channel count keeps the default bounds";
    // The source has phases 0 to 2, so index 3 is the first one refused.
    EXPECT_EQ(cthrDuplicate(h, 3, 0), nullptr);
}

TEST(ThresholdObjects, NullAndBadArgumentsFail)
{
    EXPECT_FALSE(cthrGetInfo(nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr));
    EXPECT_FALSE(cthrSetCount(nullptr, 1));
    EXPECT_FALSE(cthrSetPhase(nullptr, 0, nullptr, nullptr, 0, 1, nullptr));
    EXPECT_EQ(cthrDuplicate(nullptr, -1, 0), nullptr);
    EXPECT_EQ(cthrCreate(1, 5000), nullptr);
    HTHRESHOLD none = nullptr;
    // Destroying accepts a null handle as well as a null pointer to one; there is no result to
    // check, the calls just have to return.
    cthrDestroy(&none);
    cthrDestroy(nullptr);
    // Starts non-empty so that clearing shows even though the call fails.
    char name[4] = "xyz";
    EXPECT_FALSE(cthrGetInfo(nullptr, nullptr, nullptr, name, sizeof name, nullptr, nullptr));
    EXPECT_EQ(name[0], 0) << "outputs are cleared first";
}

TEST(ThresholdObjects, RemoveInactiveKeepsOrderAndSelection)
{
    ScopedThreshold h(cthrCreate(5, 1));
    for (UINT p = 0; p < 5; ++p)
        thrSetPhase(h, p, p * 10.0, p * 10.0 + 5, -1, nullptr);
    // Type 0 marks a phase as inactive, which is what the removal looks for.
    cthrSetPhaseType(h, 1, 0);
    cthrSetPhaseType(h, 3, 0);
    UINT selected = 4;
    ASSERT_TRUE(imgproc::cthrRemoveInactive(h, &selected));
    UINT n = 0;
    thrGetCount(h, &n);
    ASSERT_EQ(n, 3u);
    // The selection follows its phase: two of the phases before old phase 4 are gone, so 4 becomes
    // 2. The bounds below show old phases 0, 2 and 4 in their former order.
    EXPECT_EQ(selected, 2u);
    EXPECT_EQ(phase(h, 0).low[0], 0.0);
    EXPECT_EQ(phase(h, 1).low[0], 20.0);
    EXPECT_EQ(phase(h, 2).low[0], 40.0);

    // Phase 1 is now the former phase 2, and this time the selected phase itself is removed.
    // Callers must compare the selection with the new count before using it as an index.
    cthrSetPhaseType(h, 1, 0);
    selected = 1;
    imgproc::cthrRemoveInactive(h, &selected);
    thrGetCount(h, &n);
    EXPECT_GE(selected, n) << "the removed selection ends beyond the count";
}

TEST(ThresholdObjects, DefaultNameAndRounding)
{
    char name[32];
    ASSERT_TRUE(thrGetDefaultName(name, sizeof name, 2));
    // Default names count from one, so index 2 yields a name with a 3.
    EXPECT_NE(std::string(name).find('3'), std::string::npos);
    // Not plain rounding to nearest, which would give -1 here. Halves go up, NAN becomes 0 and
    // values too large for an int stop at its maximum.
    EXPECT_EQ(imgproc::roundValue(-0.7), 0);
    EXPECT_EQ(imgproc::roundValue(2.5), 3);
    EXPECT_EQ(imgproc::roundValue(NAN), 0);
    EXPECT_EQ(imgproc::roundValue(1e300), 2147483647);
    EXPECT_EQ(RequiredResourceDllVersion(), 0x10001u);
}

// Range fitting of the manual page: the range moves off its neighbours.
TEST(ThresholdObjects, FitPhaseRangeAvoidsOtherPhases)
{
    // Phases 0 and 2 are the obstacles at 10..20 and 50..60. Phase 1 is the one being fitted: its
    // own 0..0 does not block, as the cases that end at 0..9 show. Bounds stay one grey value
    // clear of a neighbour, giving 21, 49 and 9.
    ScopedThreshold h(cthrCreate(3, 1));
    thrSetPhase(h, 0, 10, 20, -1, nullptr);
    thrSetPhase(h, 1, 0, 0, -1, nullptr);
    thrSetPhase(h, 2, 50, 60, -1, nullptr);
    struct Case {
        double low, high;
        int mode;
        double wantLow, wantHigh;
        int result;
        DWORD ok;
    } cases[] = {
        {15, 30, 1, 21, 30, 0, 1},     // starts inside phase 0: moved past it
        {30, 55, 1, 30, 49, 0, 1},     // runs into phase 2: cut before it
        {-5, 300, 1, 0, 9, 0, 1},      // clamped to 0..255, then cut before phase 0
        {30, 40, 1, 30, 40, 1, 1},     // free
        {15, 30, 4, 15, 30, 0, 0},     // mode 4 only reports
        {-10, 5, 3, 0, 9, 0, 1},       // mode 3 keeps the width: 0..15, then cut before phase 0
        {40, 30, 2, 30, 30, 1, 1},     // mode 2: low follows high
    };
    for (const Case& c : cases) {
        // The call changes the range in place, so each case needs a fresh one.
        THR_RANGE r{1, 0, c.low, c.high};
        EXPECT_EQ(imgproc::thrFitPhaseRange(h, &r, 1, 0, 255, c.mode), c.result) << c.low << ".." << c.high;
        EXPECT_EQ(r.low, c.wantLow) << c.low << ".." << c.high;
        EXPECT_EQ(r.high, c.wantHigh) << c.low << ".." << c.high;
        EXPECT_EQ(r.ok, c.ok) << c.low << ".." << c.high;
    }
}

}  // namespace
