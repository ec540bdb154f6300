// The slot table: active and result slots, operand checks, ranges and
// ticks, graph coordinates, emptying and the exported data functions.
#include "spectra_fixture.h"

#include <cmath>
#include <cstring>

#include "commands.h"
#include "helpers.h"
#include "module.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylutil/profile.h"

namespace {

class Slots : public SpectraFixture {};

}  // namespace

TEST_F(Slots, ActiveSlotWithAndWithoutTheImageManager) {
    start(20, false, false);
    EXPECT_EQ(vurActiveIndex(), 0) << "no manager: slot 1";
    EXPECT_EQ(vurIsProtected(3), 0u) << "no manager: nothing protected";
    // The search starts after the given slot and wraps round: from 20, the last one, it comes back
    // to 1.
    EXPECT_EQ(vurNextWritableSlot(20), 1);
}

TEST_F(Slots, SlotCountFromTheProfileIsClamped) {
    const struct {
        int profile;
        WORD expected;
    } cases[] = {{5, 5}, {0, 1}, {-3, 1}, {254, 254}, {300, 254}};
    for (const auto& c : cases) {
        appWriteProfileInt("Spectra", "Count", c.profile, 0);
        // The count passed here only sizes the test page, which is not made without a manager, so
        // the slot count comes from the profile value written before the start.
        start(1, false, false);
        EXPECT_EQ(vurGetCount(), c.expected) << c.profile;
        // One slot more than the count, for the preview slot: a count of 5 gives a table of 6, and
        // 300, cut to 254, gives 255.
        EXPECT_EQ(spectra::module().table->size(), c.expected + 1u);
        vurModuleExit();
        // Cleared by hand because the module has already been left; otherwise TearDown would leave
        // it a second time after the last case.
        started = false;
    }
}

TEST_F(Slots, NextWritableSlotSkipsProtectedOnes) {
    start(20);
    for (WORD n = 3; n <= 20; ++n) page->item(n).protection = 1;
    EXPECT_EQ(vurNextWritableSlot(20), 1);
    EXPECT_EQ(vurNextWritableSlot(1), 2);
    page->item(1).protection = page->item(2).protection = 1;
    // With all 20 slots protected the search gives 0xFFFF, which callers must test for before they
    // use the result as a slot number.
    EXPECT_EQ(vurNextWritableSlot(2), 0xFFFF);
    page->item(21 - 1).protection = 1;
    EXPECT_EQ(vurIsProtected(21), 0u) << "the preview slot is never protected";
}

TEST_F(Slots, RangesAndTicks) {
    start();
    struct Case {
        std::vector<double> values;
        double dataMax, dataFloor, yFloor, yMin, yMax, yBase, fullRange;
        LONG yPage;
    };
    // The data maximum stays the true maximum; only the display range gets
    // a height of its own when the values give it none.
    const Case cases[] = {
        {{-3, 1, 4}, 4, 0.5, 0.5, -3, 4, -3, 7, 1000},
        {{5, 5, 5}, 5, 5, 1, 5, 6, 0, 6, 166},
        {{-3, 0, 4}, 4, 4, 1, -3, 4, -3, 7, 1000},
        {{0.25, 2}, 2, 0.25, 0.25, 0.25, 2, 0, 2, 875},
    };
    for (const Case& c : cases) {
        fill(1, c.values);
        tagSPCSLOT& s = slot(1);
        // Filling alone leaves a range widened to whole ticks, as the checks after the loop show.
        // This call with 1 brings back the plain limits, so -3, 1, 4 shows -3 to 4 and not -4 to
        // 6.
        ASSERT_TRUE(vurUpdateRanges(s, 1));
        const std::string what = std::to_string(c.values[0]) + "," + std::to_string(c.values[1]);
        EXPECT_EQ(s.header.dataMaximum, c.dataMax) << what;
        EXPECT_EQ(s.dataFloor, c.dataFloor) << what;
        EXPECT_EQ(s.yFloor, c.yFloor) << what;
        EXPECT_EQ(s.yMinimum, c.yMin) << what;
        EXPECT_EQ(s.yMaximum, c.yMax) << what;
        EXPECT_EQ(s.yBase, c.yBase) << what;
        EXPECT_EQ(s.yFullRange, c.fullRange) << what;
        // The shown span in thousandths of the full range, cut to a whole number: 5 to 6 over a
        // full range of 6 gives 166, and 0.25 to 2 over 2 gives 875.
        EXPECT_EQ(s.yPage, c.yPage) << what;
    }
    // Values -3, 1, 4: the y span 7 gives the tick 2, and mode 3 widens the
    // display to whole ticks.
    fill(1, {-3, 1, 4});
    tagSPCSLOT& s = slot(1);
    EXPECT_EQ(s.yTick, 2);
    EXPECT_EQ(s.yMaximum, 6);
    EXPECT_EQ(s.yMinimum, -4);
    EXPECT_EQ(s.yBase, -4);
    EXPECT_EQ(s.yScroll, 0);
    // The page can pass 1000: the widened span of 10 over the unwidened 7 is 1.428.
    EXPECT_EQ(s.yPage, 1428);
    // Mode 11 keeps the stored range.
    s.yMinimum = -1;
    s.yMaximum = 2;
    vurCalcTicks(s, 11);
    EXPECT_EQ(s.yMinimum, -1);
    EXPECT_EQ(s.yMaximum, 2);
    // A displayed x span of 0 gives the x step as tick distance.
    s.first = s.last = 1;
    vurCalcTicks(s, 1);
    EXPECT_EQ(s.xTick, s.header.xStep);
}

TEST_F(Slots, TickDistances) {
    // The nonzero cases fit a fifth of the span raised to the next 1 or 2 times a power of ten: 7
    // / 5 = 1.4 gives 2, and 30 / 5 = 6 gives 10. Span 0 gives a tiny positive distance, so
    // dividing by it stays defined.
    const struct {
        double span, tick;
    } cases[] = {{7, 2}, {10, 2}, {4, 1}, {100, 20}, {1000, 200}, {0.3, 0.1}, {30, 10}, {0, 1e-38}};
    for (const auto& c : cases) EXPECT_NEAR(vurTickDistance(c.span), c.tick, c.tick * 1e-9) << c.span;
}

TEST_F(Slots, GraphCoordinates) {
    start();
    std::vector<double> v(101);
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<double>(i);
    fill(1, v, 10, 0.5);
    tagSPCSLOT& s = slot(1);
    s.first = 10;
    s.last = 60;
    const double u = vurXUnitsPerChannel(s);
    // The graph is 10000 units wide, so the 50 steps from channel 10 to 60 get 200 each; channel
    // 35 then lies at 25 * 200 = 5000.
    EXPECT_EQ(u, 200);
    EXPECT_EQ(vurChannelToLogX(s, 9, u), -1) << "one left of the displayed range";
    EXPECT_EQ(vurChannelToLogX(s, 35, u), 5000);
    EXPECT_EQ(vurLogXToChannel(s, 5000, u), 35);
    EXPECT_EQ(vurXToChannel(s.header, 12.25), 5) << "2.25 / 0.5 = 4.5 rounds away from zero";
    EXPECT_EQ(vurChannelToX(s.header, 4), 12);
    s.yMinimum = 0;
    s.yMaximum = 100;
    s.yDrawBase = 0;
    EXPECT_EQ(vurValueToLogY(50, s, vurYUnitsPerValue(s)), 5000);
    EXPECT_EQ(vurValueToLogY(150, s, vurYUnitsPerValue(s)), -1);
    EXPECT_DOUBLE_EQ(vurLogYToValue(2500, s, vurYUnitsPerValue(s)), 25);
}

TEST_F(Slots, SetSpectrumCalibrationAndRefusals) {
    start();
    std::vector<double> v(100, 1.0);
    // A step of 0 asks for one worked out from start and end, which needs a range that is not
    // empty and at least two values, as the divisor is the count less 1.
    EXPECT_FALSE(vurSetSpectrum(1, 0, 0, 0, 100, "t", "", "", "", "", v.data())) << "step 0 without a range";
    EXPECT_FALSE(vurSetSpectrum(1, 0, 5, 0, 1, "t", "", "", "", "", v.data())) << "one value, no step";
    EXPECT_FALSE(vurSetSpectrum(22, 0, 99, 1, 100, "t", "", "", "", "", v.data())) << "above N + 1";
    ASSERT_TRUE(vurSetSpectrum(1, 0, 99, 0.5, 100, "t", "", "", "", "", v.data()));
    double end = 0;
    ASSERT_TRUE(vurGetProp(1, SPCPROP_XEND, &end));
    EXPECT_EQ(end, 49.5) << "a given step overrides the given end";
    ASSERT_TRUE(vurSetSpectrum(2, 10, 20, 0, 11, std::string(60, 'T').c_str(), "eV", "", "", "", v.data()));
    // (20 - 10) / (11 - 1) = 1: eleven values span ten steps.
    EXPECT_EQ(slot(2).header.xStep, 1);
    EXPECT_EQ(std::strlen(slot(2).header.title), 39u);
    EXPECT_EQ(page->item(2).sizeText, "11 channels");
    EXPECT_EQ(page->item(2).flag, 1) << "modified";
    page->item(3).protection = 1;
    // The refusal opens a message box, so its answer has to be queued before the call.
    answers = {IDOK};
    EXPECT_FALSE(vurSetSpectrum(3, 0, 0, 1, 10, "t", "", "", "", "", v.data()));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Operation not possible. The graph buffer 3 is write protected.");
}

TEST_F(Slots, PropertiesOfFilledAndEmptySlots) {
    start();
    DWORD value = 7;
    EXPECT_TRUE(vurGetProp(4, SPCPROP_INUSE, &value));
    EXPECT_EQ(value, 0u);
    char title[40];
    EXPECT_FALSE(vurGetProp(4, SPCPROP_TITLE, title));
    EXPECT_TRUE(vurGetProp(21, SPCPROP_INUSE, &value)) << "the preview slot is served";
    fill(4, {1, 2, 3});
    const DWORD zero = 0;
    EXPECT_TRUE(vurSetProp(4, SPCPROP_LOCKED, &zero));
    EXPECT_TRUE(vurGetProp(4, SPCPROP_LOCKED, &value));
    EXPECT_EQ(value, 1u) << "any value locks";
    const double x = 5;
    // The lock set above is not the cause of these refusals: the title below is still accepted.
    for (WORD id : {SPCPROP_XDOMAIN, SPCPROP_XSTART, SPCPROP_USEDISPLAYED, SPCPROP_INUSE})
        EXPECT_FALSE(vurSetProp(4, id, &x)) << id;
    EXPECT_FALSE(vurGetProp(4, 34, &value));
    EXPECT_TRUE(vurSetProp(4, SPCPROP_TITLE, "New title"));
    EXPECT_EQ(page->item(4).title, "New title");
    const DWORD one = 1;
    EXPECT_TRUE(vurSetProp(9, SPCPROP_PROTECTION, &one)) << "also for an empty slot";
    EXPECT_EQ(page->item(9).protection, 1);
    EXPECT_TRUE(vurSetProp(9, SPCPROP_ONLINEKEEPSY, &one));
    // Set through slot 9 but kept in the module's state and not in the slot, which is why an empty
    // slot will do.
    EXPECT_EQ(spectra::module().onlineKeepsY, 1u);
}

TEST_F(Slots, GetSpectrumCopiesAtMostWhatIsAsked) {
    start();
    std::vector<double> v(1024);
    for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<double>(i);
    fill(2, v);
    std::vector<double> out(10);
    DWORD count = 0;
    char title[40];
    // Outputs passed as null are left out, and count returns the number copied, 10, not the 1024
    // channels of the slot. The limit keeps the copy within a buffer shorter than the spectrum.
    ASSERT_TRUE(vurGetSpectrum(2, nullptr, nullptr, nullptr, &count, title, nullptr, nullptr, nullptr, nullptr,
                               out.data(), 10));
    EXPECT_EQ(count, 10u);
    EXPECT_EQ(out[9], 9);
    EXPECT_STREQ(title, "Test");
    EXPECT_FALSE(vurGetSpectrum(21, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr, nullptr,
                                out.data(), 10))
        << "the preview slot is refused";
}

TEST_F(Slots, OnlineValues) {
    start();
    std::vector<double> v(1000, 1.0);
    std::vector<double> more(1200, 2.0);
    EXPECT_FALSE(vurSetSpectrumOnline(5, 1000, v.data(), TRUE)) << "an empty slot is refused";
    EXPECT_EQ(slot(5).inUse, 0u);
    fill(5, v);
    tagSPCSLOT& s = slot(5);
    s.first = 100;
    s.last = 199;
    s.count = 100;
    ASSERT_TRUE(vurSetSpectrumOnline(5, 1200, more.data(), TRUE));
    EXPECT_EQ(s.first, 100);
    // The end of the display moves by the 200 channels added, 199 + 200 = 399, while its start
    // stays.
    EXPECT_EQ(s.last, 399);
    EXPECT_EQ(s.header.channels, 1200u);
    EXPECT_EQ(s.header.xEnd, 1199);
    page->item(5).protection = 1;
    EXPECT_FALSE(vurSetSpectrumOnline(5, 1200, more.data(), FALSE)) << "a protected slot is refused";
}

TEST_F(Slots, OverlaysAndDeleting) {
    start();
    fill(1, {1, 2, 3});
    fill(2, {4, 5, 6});
    // Slots count from 1 in the call but from 0 in the list, where -1 marks a free entry. The
    // result is 0 whether the overlay is accepted or refused, so only the list tells which.
    EXPECT_EQ(vurSetOverlay(1, 2, 0, 3), 0u);
    EXPECT_EQ(slot(1).overlays[0].slotIndex, 1);
    EXPECT_EQ(vurSetOverlay(1, 2, 7, 3), 0u) << "an entry past the list is refused";
    EXPECT_EQ(vurSetOverlay(1, 30, 1, 3), 0u) << "a slot past the table is refused";
    EXPECT_EQ(slot(1).overlays[1].slotIndex, -1);
    vurDelete(2);
    EXPECT_EQ(slot(2).inUse, 0u);
    EXPECT_EQ(slot(1).overlays[0].slotIndex, -1) << "the overlay went with the slot";
    EXPECT_EQ(page->item(2).title, "Empty");
    fill(3, {1, 2});
    page->item(3).protection = 1;
    answers = {IDOK};
    vurDelete(3);
    EXPECT_EQ(slot(3).inUse, 1u) << "protected spectra are not deleted";
}

TEST_F(Slots, DateTimeTextParts) {
    start();
    fill(1, {1, 2});
    std::strcpy(slot(1).header.date, "03.12.1998");
    std::strcpy(slot(1).header.time, "10:11:12");
    char out[40];
    vurGetDateTimeText(1, out, sizeof out, 1);
    EXPECT_STREQ(out, "03.12.1998");
    vurGetDateTimeText(1, out, sizeof out, 2);
    EXPECT_STREQ(out, "10:11:12");
    vurGetDateTimeText(1, out, sizeof out, 4);
    EXPECT_STREQ(out, "03.12.1998, 10:11:12");
    slot(1).header.time[0] = 0;
    std::memset(slot(1).stamp, 0, sizeof slot(1).stamp);
    // The date is still filled, so the empty result shows that part 2 does not fall back on it.
    vurGetDateTimeText(1, out, sizeof out, 2);
    EXPECT_STREQ(out, "") << "part 2 of a text without a comma";
}
