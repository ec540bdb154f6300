// The graph tools of the spectrum window: read-outs and their registered
// callbacks, the scaling functions and view commands, the stored view, the
// cursor lines, the stretch drag and the cross-hair driven by mouse
// messages posted to the view, the modal picks and the rectangle editor.
#include "spectra_fixture.h"

#include <afx/view.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dialog_driver.h"
#include "graph_tools.h"
#include "module.h"
#include "mouse_driver.h"
#include "shell.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "view_state.h"

namespace {

using spectratest::postAt;
using spectratest::postAtChannel;
using spectratest::whenPicking;

// Drives the graph tools on a shown spectrum, mostly in slot 1, and then checks the slot's fields,
// the read-out text or the returned code. A test fills the slot through show(), sets by hand the
// fields it depends on, and either calls a function directly or posts mouse messages and drains
// the queue before looking. Picks and the scale dialog hold up their caller, so their input is
// prepared beforehand with whenPicking or pressWhenShown. Most spectra are straight lines made
// here, so the value at a channel is the offset plus the step times the channel.
std::vector<double> rising(size_t n, double step = 1, double offset = 0) {
    std::vector<double> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = offset + step * double(i);
    return v;
}

class GraphTools : public SpectraFixture {
protected:
    void SetUp() override {
        SpectraFixture::SetUp();
        start(20, true);
        spectra::module().frame->ShowWindow(SW_SHOWNORMAL);
    }
    // A spectrum in slot 1 made the active one and shown.
    void show(const std::vector<double>& values, double xStart = 0, double xStep = 1) {
        // The fill comes first because the later steps work on the slot's contents. The queue is
        // drained last, so messages posted while showing cannot mix with those a test posts
        // itself.
        fill(1, values, xStart, xStep);
        activate(1);
        vurShowSlot(0);
        drainQueue();
    }
    static std::string readout() {
        return std::string(static_cast<const char*>(static_cast<CVurFrm*>(spectra::module().frame)->GetReadout()));
    }
    static std::string text(void (*form)(const tagSPCSLOT&, LONG, char*, size_t), const tagSPCSLOT& s, LONG at) {
        char out[256];
        form(s, at, out, sizeof out);
        return out;
    }
};

DWORD g_callbackCalls = 0;
DWORD copperEdge(double x, double, char* text) {
    ++g_callbackCalls;
    // The length is written out because text is a bare pointer here, whose sizeof would be the
    // size of a pointer.
    std::snprintf(text, 256, "edge %.0f", x);
    return 1;
}
DWORD quiet(double, double, char*) { return 0; }

}  // namespace

TEST_F(GraphTools, ReadoutTexts) {
    show({1, 2, 1234.5, 4}, 100, 0.25);
    tagSPCSLOT& s = slot(1);
    const auto value = [&](LONG channel) {
        char out[512];
        // With nullptr the value comes from the slot itself; the last read-out of this test passes
        // its own array instead.
        vurValueReadout(s, channel, nullptr, out, sizeof out);
        return std::string(out);
    };
    // Channel 2 lies at 100 + 2 * 0.25 = 100.5.
    EXPECT_EQ(text(vurXReadout, s, 2), "X: 100.5 eV") << "trailing zeros go";
    EXPECT_EQ(text(vurXReadout, s, 0), "X: 100 eV") << "and the point with them";
    EXPECT_EQ(text(vurRangeEdgeReadout, s, 3), "X: 100.75 eV");
    EXPECT_EQ(value(2), "X: 100.5 eV, Y: 1.23e+03 counts   ") << "the value in exponent form";
    s.yMinimum = 0, s.yMaximum = 200, s.logMode = 0;
    // Logical y runs from 0 to 10000 over the displayed range, so 2500 is a quarter of 0 to 200,
    // which is 50.
    EXPECT_EQ(text(vurYReadout, s, 2500), "Y: 5.00e+01 counts");
    s.xDomain = 1;
    EXPECT_EQ(text(vurXReadout, s, 1), "X: 100.25 1/eV") << "a reciprocal axis";
    EXPECT_EQ(value(1), "X: 100.25 1/eV Y: 2.00e+00 counts   ");
    s.xDomain = 0;
    const double own[] = {7, 8, 9, 10};
    char out[512];
    vurValueReadout(s, 3, own, out, sizeof out);
    EXPECT_STREQ(out, "X: 100.75 eV, Y: 1.00e+01 counts   ") << "a caller's values";
}

TEST_F(GraphTools, ReadoutCallbacksByKey) {
    show(rising(50), 900, 1);
    const std::string longName(40, 'k');
    // A name of 40 characters is cut to 30, so its first 30 characters alone count as the same
    // name. They also remove the entry, after which the long name finds nothing.
    EXPECT_EQ(vurRegisterCursorInfo(longName.c_str(), &quiet), 1u);
    EXPECT_EQ(vurRegisterCursorInfo(longName.substr(0, 30).c_str(), &quiet), 0u) << "stored as its first 30";
    EXPECT_EQ(vurUnregisterCursorInfo(longName.substr(0, 30).c_str()), 1u);
    EXPECT_EQ(vurUnregisterCursorInfo(longName.c_str()), 0u);
    EXPECT_EQ(vurRegisterCursorInfo("Copper", &copperEdge), 1u);
    EXPECT_EQ(vurRegisterCursorInfo("Copper", &quiet), 0u) << "a name is registered once";
    // Slot number 0 means the active slot, which is slot 1 here; the read-outs below find the key
    // there.
    const WORD active = 0;
    ASSERT_TRUE(vurSetProp(active, SPCPROP_READOUTKEY, "Copper"));
    char out[512];
    g_callbackCalls = 0;
    // Channel 31 is x 900 + 31 = 931 with the value 31. The callback's text follows the three
    // spaces that end the ordinary read-out.
    vurValueReadout(slot(1), 31, nullptr, out, sizeof out);
    EXPECT_STREQ(out, "X: 931 eV, Y: 3.10e+01 counts   edge 931");
    slot(1).xDomain = 1;
    vurValueReadout(slot(1), 31, nullptr, out, sizeof out);
    // The count of 1 comes from the read-out before the axis was switched; a second call would
    // have made it 2.
    EXPECT_EQ(g_callbackCalls, 1u) << "no callback on a reciprocal axis";
    slot(1).xDomain = 0;
    // The slot keeps its key after this, but a key without a registered callback adds no text.
    EXPECT_EQ(vurUnregisterCursorInfo("Copper"), 1u);
    vurValueReadout(slot(1), 31, nullptr, out, sizeof out);
    EXPECT_STREQ(out, "X: 931 eV, Y: 3.10e+01 counts   ");
}

TEST_F(GraphTools, LogicalPositionsToChannelsAndValues) {
    show(rising(101), 1, 1);
    tagSPCSLOT& s = slot(1);
    // The 101 channels have 100 steps between them over 10000 units, so each step is 100 units and
    // 5000 falls on channel 50.
    EXPECT_EQ(vurLogXToOffset(5000, s), 50);
    EXPECT_EQ(vurLogXToOffset(0, s), 0);
    EXPECT_EQ(vurLogXToOffset(10000, s), 100);
    // Logarithmic x from channel 0 (x 1) to 100 (x 101): half-way between
    // two curve points is the left one.
    s.logMode = SPCLOG_X;
    // Taken after the log mode is set, so that it belongs to the logarithmic axis used below.
    const double u = vurXUnitsPerChannel(s);
    LONG n = 5;
    while ((vurChannelToLogX(s, n + 1, u) - vurChannelToLogX(s, n, u)) % 2) ++n;
    const LONG a = vurChannelToLogX(s, n, u), b = vurChannelToLogX(s, n + 1, u);
    EXPECT_EQ(vurLogXToOffset((a + b) / 2, s), n) << "exactly half-way: the left one";
    EXPECT_EQ(vurLogXToOffset((a + b) / 2 + 1, s), n + 1);
    EXPECT_EQ(vurLogXToOffset(-5, s), 0);
    s.logMode = 0;
    s.yMinimum = 10, s.yMaximum = 110;
    // A quarter of the way from 10 to 110 is 10 + 0.25 * 100 = 35.
    EXPECT_DOUBLE_EQ(vurLogYToDisplayValue(2500, s), 35);
    s.logMode = SPCLOG_Y;
    // On a log axis the lower end is yDrawBase and not yMinimum, which is still 10. Half-way
    // between 1 and 1000 is the square root of 1000, about 31.6; starting from 10 it would be 100.
    s.yDrawBase = 1, s.yMaximum = 1000;
    EXPECT_NEAR(vurLogYToDisplayValue(5000, s), std::sqrt(1000.0), 1e-9);
}

TEST_F(GraphTools, ScaleXAndY) {
    show(rising(100), 0, 1);
    // A range wholly outside the data, 500 to 600, shows all channels, and 40 to 40 is widened to
    // two. A start of -50 is cut to channel 0. Slot 21 does not exist and slot 2 is empty, so both
    // return 0.
    struct Case {
        WORD number;
        double from, to;
        DWORD result;
        LONG first, last;
    } cases[] = {
        {1, 10, 30, 1, 10, 30},   {0, 10, 30, 1, 10, 30},   {1, 500, 600, 1, 0, 99}, {1, 40, 40, 1, 40, 41},
        {1, -50, 20, 1, 0, 20},   {1, 98.6, 500, 1, 0, 99}, {21, 10, 30, 0, 0, 99},  {2, 10, 30, 0, 0, 99},
    };
    for (const Case& c : cases) {
        // Each case starts from the full view. The refused cases expect 0 to 99 in slot 1, which
        // shows that they changed nothing.
        vurResetView(1);
        EXPECT_EQ(vurScaleX(c.number, c.from, c.to, 0), c.result) << c.number << " " << c.from << " " << c.to;
        EXPECT_EQ(slot(1).first, c.first) << c.from;
        EXPECT_EQ(slot(1).last, c.last) << c.to;
        EXPECT_EQ(slot(1).count, DWORD(slot(1).last - slot(1).first + 1));
    }
    // The last argument 1 also fits y to the visible channels. Channels 10 to 20 hold the values
    // 10 to 20; the maximum may be rounded up, so it is only checked from below.
    EXPECT_EQ(vurScaleX(1, 10, 20, 1), 1u);
    EXPECT_DOUBLE_EQ(slot(1).yMinimum, 10) << "y fitted to the channels shown";
    EXPECT_GE(slot(1).yMaximum, 20);

    EXPECT_EQ(vurScaleY(1, 5, 5), 0u) << "an empty range";
    EXPECT_EQ(vurScaleY(1, 9, 2), 0u) << "an inverted range";
    EXPECT_EQ(vurScaleY(1, -20, 70), 1u);
    EXPECT_DOUBLE_EQ(slot(1).yMinimum, -20);
    EXPECT_DOUBLE_EQ(slot(1).yMaximum, 70);
    slot(1).logMode = SPCLOG_Y;
    // The data are 0, 1, 2 and so on, so the smallest positive value is 1: a minimum of 0.5 is
    // refused and 1 is accepted.
    EXPECT_EQ(vurScaleY(1, 0.5, 70), 0u) << "below the smallest positive value on a log axis";
    EXPECT_EQ(vurScaleY(1, 1, 70), 1u);
}

TEST_F(GraphTools, YScrollStateFollowsTheRangeFromTheOrigin) {
    // Data -50 to 50 shown from -10 to 30: origin -50, full range 100.
    std::vector<double> v = rising(101, 1, -50);
    show(v);
    ASSERT_EQ(vurScaleY(1, -10, 30), 1u);
    const tagSPCSLOT& s = slot(1);
    EXPECT_DOUBLE_EQ(s.yBase, -50);
    EXPECT_DOUBLE_EQ(s.yFullRange, 100);
    // Scroll values are in thousandths of the full range: (-10 + 50) / 100 gives position 400, and
    // the shown height 40 / 100 gives page 400.
    EXPECT_EQ(s.yScroll, 400) << "(y minimum - origin) / full range";
    EXPECT_EQ(s.yPage, 400);
    // A maximum of 200 lies above the data and stretches the full range to 200 + 50 = 250. The
    // page is 160 / 250 = 640 and the position 90 / 250 = 360, which together end at 1000.
    ASSERT_EQ(vurScaleY(1, 40, 200), 1u);
    EXPECT_DOUBLE_EQ(s.yFullRange, 250);
    EXPECT_EQ(s.yPage, 640);
    EXPECT_EQ(s.yScroll, 360) << "kept a page from the top";
}

TEST_F(GraphTools, ZoomCommandsInSteps) {
    // A step is a twentieth of the channels: 40 shrinks to 38 and 20 grows to 21, and ten channels
    // still grow by one. Zooming in stops at 20 channels. A view that touches the last channel
    // grows to the left, so 80 to 99 becomes 79 to 99.
    struct Case {
        LONG first, count;
        void (*command)();
        LONG expectedFirst, expectedCount;
    } cases[] = {
        {0, 20, &vurZoomInX, 0, 20},   {10, 40, &vurZoomInX, 10, 38},  {0, 100, &vurZoomInX, 0, 95},
        {0, 100, &vurZoomOutX, 0, 100}, {90, 10, &vurZoomOutX, 89, 11}, {80, 20, &vurZoomOutX, 79, 21},
    };
    show(rising(100));
    for (const Case& c : cases) {
        tagSPCSLOT& s = slot(1);
        // The three fields describe one range and must agree, with last equal to first + count -
        // 1, so they are set together.
        s.first = c.first, s.count = DWORD(c.count), s.last = c.first + c.count - 1;
        c.command();
        EXPECT_EQ(s.first, c.expectedFirst) << c.first << "+" << c.count;
        EXPECT_EQ(LONG(s.count), c.expectedCount) << c.first << "+" << c.count;
        EXPECT_EQ(s.last, s.first + LONG(s.count) - 1);
    }
    tagSPCSLOT& s = slot(1);
    vurScaleY(1, 0, 100);
    // Each y step is a tenth of the current maximum: 100 drops to 90, and 90 rises to 99. One step
    // in and one out therefore do not lead back to 100.
    vurZoomInY();
    EXPECT_DOUBLE_EQ(s.yMaximum, 90);
    vurZoomOutY();
    EXPECT_DOUBLE_EQ(s.yMaximum, 99);
    vurScaleY(1, 0, 1);
    s.logMode = SPCLOG_Y;
    vurZoomInY();
    EXPECT_DOUBLE_EQ(s.yMaximum, 1) << "not below the smallest positive value";
}

TEST_F(GraphTools, FullViewAutoScaleAndLogToggles) {
    show(std::vector<double>(64, 0.0), 0, 0.5);
    tagSPCSLOT& s = slot(1);
    vurAutoScaleActive();
    EXPECT_DOUBLE_EQ(s.yMinimum, 0) << "a flat spectrum of zeros";
    EXPECT_GE(s.yMaximum, 1.0);
    s.modified = 0;
    show(rising(64, 2), 0, 0.5);
    // With an x step of 0.5, x 10 is channel 20, which a logarithmic axis can show.
    vurScaleX(0, 10, 20, 0);
    vurToggleLogX();
    EXPECT_EQ(s.logMode, SPCLOG_X);
    EXPECT_EQ(s.first, 20) << "x 10 is positive";
    // The view now starts at x 0. The first toggle below switches log x off and the second
    // switches it on again, and that one has to move the start to channel 1.
    vurScaleX(0, 0, 5, 0);
    vurToggleLogX();
    vurToggleLogX();
    EXPECT_EQ(s.first, 1) << "channel 0 (x 0) cannot be shown";
    vurToggleLogY();
    EXPECT_EQ(s.logMode, SPCLOG_X | SPCLOG_Y);
    vurToggleLogX();
    EXPECT_EQ(s.logMode, SPCLOG_Y) << "log y kept";
    vurFullView();
    EXPECT_EQ(s.first, 0);
    EXPECT_EQ(s.last, 63);
    EXPECT_LE(s.yMinimum, 0);
    // The last of the 64 channels holds 63 * 2 = 126.
    EXPECT_GE(s.yMaximum, 126);
    EXPECT_EQ(s.logMode, SPCLOG_Y) << "full view keeps the log modes";
    vurToggleAutoScaleY();
    EXPECT_EQ(s.yFollowsView, 1u);
    vurToggleAutoScaleY();
    EXPECT_EQ(s.yFollowsView, 0u);
}

TEST_F(GraphTools, OverlayAdjustModeNeedsACurrentOverlay) {
    show(rising(100));
    fill(2, rising(100, 3));
    tagSPCSLOT& s = slot(1);
    // In this mode the zoom commands act on the current overlay instead of the view. With -1 there
    // is none, so neither the view nor an overlay factor may change.
    s.overlayEdit = 1;
    s.currentOverlay = -1;
    vurZoomInX();
    vurFullView();
    EXPECT_EQ(s.count, 100u) << "nothing zoomed without a current overlay";
    for (const tagSPCOVERLAY& o : s.overlays) EXPECT_EQ(o.xFactor, 1);
    vurSetOverlay(1, 2, 0, 1);
    // Slot numbers count from 1 but the overlay stores an index from 0, so slot 2 appears as 1.
    ASSERT_EQ(s.overlays[0].slotIndex, 1);
    s.currentOverlay = 0;
    s.overlayEdit = 1;
    vurZoomInX();
    vurZoomOutY();
    // Both factors grow by 0.05, although x was zoomed in and y zoomed out: the two factors work
    // in opposite directions.
    EXPECT_DOUBLE_EQ(s.overlays[0].xFactor, 1.05);
    EXPECT_DOUBLE_EQ(s.overlays[0].yFactor, 1.05);
    EXPECT_EQ(s.count, 100u) << "the view itself stays";
    vurFullView();
    EXPECT_DOUBLE_EQ(s.overlays[0].xFactor, 1);
    EXPECT_DOUBLE_EQ(s.overlays[0].yFactor, 1);
    s.overlayEdit = 0;
    vurFitOverlayY();
    // The overlay reaches 297 and the main spectrum 99, so the factor is 3. The fit works on the
    // current overlay even with the adjust mode off.
    EXPECT_DOUBLE_EQ(s.overlays[0].yFactor, 3) << "overlay maximum / main maximum";
}

TEST_F(GraphTools, StoredView) {
    show(rising(200));
    fill(2, rising(50));
    EXPECT_EQ(vurRestoreView(1), 0u) << "nothing stored yet";
    EXPECT_EQ(slot(1).count, 200u);
    vurScaleX(1, 120, 180, 0);
    vurScaleY(1, 3, 77);
    slot(1).logMode = SPCLOG_Y;
    ASSERT_EQ(vurStoreView(1), 1u);
    vurResetView(1);
    EXPECT_EQ(slot(1).first, 0);
    EXPECT_EQ(slot(1).logMode, SPCLOG_Y) << "reset keeps the log mode";
    // Cleared by hand, because the reset left it set; otherwise the check below could not tell
    // whether the restore brings the log mode back.
    slot(1).logMode = 0;
    ASSERT_EQ(vurRestoreView(1), 1u);
    EXPECT_EQ(slot(1).first, 120);
    EXPECT_EQ(slot(1).last, 180);
    EXPECT_DOUBLE_EQ(slot(1).yMinimum, 3);
    EXPECT_DOUBLE_EQ(slot(1).yMaximum, 77);
    EXPECT_EQ(slot(1).logMode, SPCLOG_Y);
    // Into a spectrum of 50 channels: inside it, at least two channels.
    ASSERT_EQ(vurRestoreView(2), 1u);
    // The stored 120 to 180 lies beyond the last channel 49. The end is cut to 49 and the start to
    // 48, so that two channels remain. The stored view is not tied to the slot it came from.
    EXPECT_EQ(slot(2).first, 48);
    EXPECT_EQ(slot(2).last, 49);
    EXPECT_EQ(slot(2).count, 2u);
    EXPECT_EQ(vurStoreView(5), 0u) << "an empty slot";
    EXPECT_EQ(vurResetView(21), 0u);
}

TEST_F(GraphTools, XCursorsKeepTwentyChannelsAndZoomEitherWay) {
    show(rising(200));
    tagSPCSLOT& s = slot(1);
    s.xCursorsOn = 1;
    // Press and release happen at the target itself. The cursor nearer to the press jumps there,
    // subject to the distance it must keep from the other one.
    const auto drag = [](LONG to) {
        postAtChannel(WM_LBUTTONDOWN, to);
        postAtChannel(WM_MOUSEMOVE, to);
        postAtChannel(WM_LBUTTONUP, to);
        drainQueue();
    };
    drag(60);
    EXPECT_EQ(s.xCursor1, 60) << "cursor 1 first";
    EXPECT_EQ(s.xCursor2, -1);
    drag(70);
    EXPECT_EQ(s.xCursor2, 80) << "cursor 2, kept 20 above cursor 1";
    drag(79);
    EXPECT_EQ(s.xCursor1, 60) << "the nearer cursor moved";
    EXPECT_EQ(s.xCursor2, 80);
    // Channel 62 is nearer to cursor 1 at 60 than to cursor 2 at 80, but cursor 1 may go no higher
    // than 80 - 20 = 60, so it stays.
    drag(62);
    drag(61);
    EXPECT_EQ(s.xCursor1, 60) << "cursor 1 moved onto the other's side stays 20 below";
    drag(5);
    EXPECT_EQ(s.xCursor1, 5);
    // The button is left down here, because the read-out is shown only during the drag and is
    // cleared on release.
    postAtChannel(WM_LBUTTONDOWN, 150);
    postAtChannel(WM_MOUSEMOVE, 150);
    drainQueue();
    EXPECT_EQ(readout(), "X: 150 eV") << "while the cursor moves";
    postAtChannel(WM_LBUTTONUP, 150);
    drainQueue();
    EXPECT_EQ(s.xCursor2, 150);
    EXPECT_EQ(readout(), "");
    // A right click between the cursors zooms the view to the range they enclose.
    postAtChannel(WM_RBUTTONUP, 100);
    drainQueue();
    EXPECT_EQ(s.first, 5);
    EXPECT_EQ(s.last, 150);
    vurResetView(1);
    s.xCursor1 = 150, s.xCursor2 = 5;
    postAtChannel(WM_RBUTTONUP, 100);
    drainQueue();
    EXPECT_EQ(s.first, 5) << "cursor 2 left of cursor 1: the same range";
    EXPECT_EQ(s.last, 150);
}

TEST_F(GraphTools, XCursorsInsideANarrowSpectrum) {
    show(rising(12));
    tagSPCSLOT& s = slot(1);
    s.xCursorsOn = 1;
    s.xCursor1 = 3;
    s.xCursor2 = 8;
    postAtChannel(WM_LBUTTONDOWN, 4);
    // Twelve channels cannot hold two cursors 20 apart, so the pair ends up on the first and last
    // channel.
    postAtChannel(WM_LBUTTONUP, 4);
    drainQueue();
    EXPECT_EQ(s.xCursor1, 0);
    EXPECT_EQ(s.xCursor2, 11) << "both kept inside the channels";
}

TEST_F(GraphTools, YCursorsKeepAHundredUnitsAndZoom) {
    show(rising(100));
    tagSPCSLOT& s = slot(1);
    vurScaleY(1, 0, 100);
    s.yCursorsOn = 1;
    const auto drag = [](LONG y) {
        postAt(WM_LBUTTONDOWN, {5000, y});
        postAt(WM_MOUSEMOVE, {5000, y});
        postAt(WM_LBUTTONUP, {5000, y}, 0);
        drainQueue();
    };
    drag(2000);
    // The mouse position passes through whole view pixels, so a logical position comes back only
    // approximately.
    EXPECT_NEAR(s.yCursor1, 2000, 30);
    drag(s.yCursor1 + 50);
    EXPECT_EQ(s.yCursor2, s.yCursor1 + 100) << "cursor 2 kept 100 above";
    // The press at 0 is nearer to cursor 2 at 10 than to cursor 1 at 50. Cursor 2 takes the bottom
    // and pushes cursor 1 up to keep the distance of 100.
    s.yCursor1 = 50, s.yCursor2 = 10;
    drag(0);
    EXPECT_EQ(s.yCursor2, 0);
    EXPECT_EQ(s.yCursor1, 100) << "at the bottom the pair is 0 and 100";
    s.yCursor1 = 9950, s.yCursor2 = 9990;
    drag(10000);
    EXPECT_EQ(s.yCursor2, 10000);
    EXPECT_EQ(s.yCursor1, 9900) << "at the top the pair is 9900 and 10000";
    s.yCursor1 = 2000, s.yCursor2 = 6000;
    postAt(WM_LBUTTONDOWN, {5000, 6000});
    postAt(WM_MOUSEMOVE, {5000, 6000});
    drainQueue();
    const std::string shown = readout();
    ASSERT_EQ(shown.rfind("Y: ", 0), 0u) << shown;
    EXPECT_NEAR(std::atof(shown.c_str() + 3), 60, 0.5) << shown;
    EXPECT_NE(shown.find("e+01 counts"), std::string::npos) << shown;
    postAt(WM_LBUTTONUP, {5000, 6000}, 0);
    drainQueue();
    // Read before the right click, because the zoom changes the y range and puts the cursors back
    // at 0 and 10000, where the same calls would give other values.
    const double low = vurLogYToDisplayValue(s.yCursor1, s), high = vurLogYToDisplayValue(s.yCursor2, s);
    postAt(WM_RBUTTONUP, {5000, 5000}, 0);
    drainQueue();
    EXPECT_DOUBLE_EQ(s.yMinimum, low);
    EXPECT_DOUBLE_EQ(s.yMaximum, high);
    EXPECT_EQ(s.yCursor1, 0);
    EXPECT_EQ(s.yCursor2, 10000);
}

TEST_F(GraphTools, DragStretchesAboutTheBottomLeftCorner) {
    show(rising(201));
    tagSPCSLOT& s = slot(1);
    vurScaleY(1, 0, 200);
    const POINT start = vurLogicalToView({5000, 5000});
    postAt(WM_LBUTTONDOWN, {5000, 5000});
    postAt(WM_MOUSEMOVE, {10000, 5000});
    postAt(WM_LBUTTONUP, {10000, 5000}, 0);
    drainQueue();
    EXPECT_EQ(s.first, 0);
    EXPECT_NEAR(s.last, 100, 1) << "dragged right to twice the start: half the channels";
    EXPECT_DOUBLE_EQ(s.yMaximum, 200) << "no vertical movement";
    const POINT down = vurLogicalToView({5000, 2500});
    postAt(WM_LBUTTONDOWN, {5000, 5000});
    postAt(WM_LBUTTONUP, {5000, 2500}, 0);
    drainQueue();
    // The expected maximum uses view coordinates, whose y grows downwards. The lower point has the
    // larger y, so the ratio is below 1 and the maximum falls.
    EXPECT_NEAR(s.yMaximum, 200.0 * start.y / down.y, 1e-9) << "dragged down zooms in y";
    EXPECT_NEAR(s.last, 100, 1);
    // Moving from 9000 to 100 asks for 90 times as many channels, so the limit at the last channel
    // takes effect.
    postAt(WM_LBUTTONDOWN, {9000, 5000});
    postAt(WM_LBUTTONUP, {100, 5000}, 0);
    drainQueue();
    EXPECT_EQ(s.last, 200) << "left zooms out, to the last channel at most";
    // A hundredfold stretch would leave about 2 of the 200 channel steps; the minimum of 20 takes
    // over.
    postAt(WM_LBUTTONDOWN, {100, 5000});
    postAt(WM_LBUTTONUP, {10000, 5000}, 0);
    drainQueue();
    EXPECT_EQ(s.last, 20) << "at least 20 channels after the first";
}

TEST_F(GraphTools, CrosshairShowsTheValueUnderTheMouse) {
    show(rising(101, 10), 500, 1);
    postAtChannel(WM_MOUSEMOVE, 40);
    drainQueue();
    EXPECT_EQ(readout(), "X: 540 eV, Y: 4.00e+02 counts   ");
    EXPECT_TRUE(vurToolRunning());
    vurEndCrosshair();
    EXPECT_FALSE(vurToolRunning());
    EXPECT_EQ(readout(), "");
    // Logical x 0 is the left edge of the plot, so -1500 lies outside it and must not start the
    // cross-hair.
    postAt(WM_MOUSEMOVE, {-1500, 5000}, 0);
    drainQueue();
    EXPECT_FALSE(vurToolRunning()) << "outside the plot";
}

// ---- modal picks

TEST_F(GraphTools, PositionPickLimitedAndAborted) {
    show(rising(101));
    double x = -1;
    vurXToLogX(slot(1), 20);  // the pick starts left of the limit
    whenPicking([] {
        postAtChannel(WM_MOUSEMOVE, 30);
        postAtChannel(WM_MOUSEMOVE, 90);
        postAtChannel(WM_LBUTTONUP, 90);
    });
    // Limit 5000 is channel 50 of 0 to 100, so the release at channel 90 counts as 50. With x
    // starting at 0 in steps of 1, x equals the channel.
    EXPECT_EQ(vurPickPosition(1, 5000, &x), 50) << "held left of the limit";
    EXPECT_DOUBLE_EQ(x, 50);
    EXPECT_FALSE(vurPickRunning());
    whenPicking([] { postAtChannel(WM_LBUTTONUP, 70); });
    EXPECT_EQ(vurPickPosition(0, 0, &x), 70);
    EXPECT_EQ(readout(), "") << "the read-out goes back to idle";
    // A marker value: an aborted pick returns 0 and must leave x as it was.
    x = 123;
    HWND main = mainFrame->m_hWnd;
    whenPicking([main] {
        postAtChannel(WM_MOUSEMOVE, 30);
        PostMessage(main, WM_ACTIVATEAPP, FALSE, 0);
    });
    EXPECT_EQ(vurPickPosition(0, 0, &x), 0) << "deactivating the application aborts";
    EXPECT_EQ(x, 123);
}

TEST_F(GraphTools, TrackingLineScrollsAtTheEdges) {
    show(rising(400));
    vurScaleX(1, 100, 199, 0);
    spectra::module().liveTracking = 1;
    double x = 0;
    whenPicking([] {
        // The first move comes close to the right edge and scrolls once; the second returns to the
        // middle so that no further step follows. The shown 100 channels move by 100 / 20 = 5.
        postAt(WM_MOUSEMOVE, {9800, 5000});
        postAt(WM_MOUSEMOVE, {5000, 5000});
        postAt(WM_LBUTTONUP, {5000, 5000}, 0);
    });
    vurPickPosition(0, 0, &x);
    EXPECT_EQ(slot(1).first, 105) << "a twentieth of 100 channels";
    EXPECT_EQ(slot(1).count, 100u);
    spectra::module().liveTracking = 0;
    whenPicking([] {
        postAt(WM_MOUSEMOVE, {100, 5000});
        postAt(WM_LBUTTONUP, {5000, 5000}, 0);
    });
    vurPickPosition(0, 0, &x);
    EXPECT_EQ(slot(1).first, 105) << "no scrolling while it is off";
}

TEST_F(GraphTools, RangeEdgeAbortedKeepsItsChannel) {
    show(rising(100));
    LONG right = 60;
    whenPicking([] {
        postAtChannel(WM_MOUSEMOVE, 40);
        spectra::module().pickAbort = 1;
        // WM_NULL has no effect of its own. It gives the waiting message loop something to return
        // with, so that the abort flag set just before is noticed.
        PostMessage(spectratest::viewWindow(), WM_NULL, 0, 0);
    });
    vurPickRangeEdge(slot(1), 1, &right, 20, 1);
    EXPECT_EQ(right, 60);
    EXPECT_EQ(vurPickModeFlag(), 0u);
}

TEST_F(GraphTools, TablePicksOfEveryKind) {
    show(rising(100, 2, 10));
    tagSPCSLOT& s = slot(1);
    vurScaleY(1, 0, 220);
    struct Case {
        DWORD kind;
        UINT ending;  // the message posted to end
        // The result is the number of the message that ended the pick: 513 is WM_LBUTTONDOWN, 517
        // WM_RBUTTONUP and 520 WM_MBUTTONUP.
        DWORD result;
    } cases[] = {{1, WM_LBUTTONDOWN, 513}, {2, WM_RBUTTONUP, 517}, {3, WM_LBUTTONDOWN, 513}, {4, WM_MBUTTONUP, 520},
                 {5, WM_LBUTTONDOWN, 513}, {6, WM_LBUTTONDOWN, 513}, {7, WM_RBUTTONUP, 517}, {8, WM_LBUTTONDOWN, 513}};
    for (const Case& c : cases) {
        tagSPCMEASURE r{};
        r.slot = &s;
        r.header = &s.header;
        r.values = s.values.data();
        r.channelA = 50;
        r.levelA = 100;
        // The kind of pick is read from this shared mode and is not an argument, so it must be set
        // before each vurPickRange call.
        vurMeasuringMode() = c.kind;
        int calls = 0;
        // The callback below captures nothing, so it reaches this case's counter through a static
        // pointer that is set anew in each round.
        static int* g_calls;
        g_calls = &calls;
        const UINT ending = c.ending;
        whenPicking([ending] {
            postAtChannel(WM_MOUSEMOVE, 30, 6000);
            postAtChannel(WM_MOUSEMOVE, 99, 6000);
            postAtChannel(ending, 99, 6000);
        });
        EXPECT_EQ(vurPickRange(&r, 1, [](tagSPCMEASURE*, DWORD) { ++*g_calls; }), c.result) << c.kind;
        EXPECT_EQ(calls, 2) << "the callback after each move";
        const double u = vurYUnitsPerValue(s);
        if (c.kind == 3) {
            // Logical 6000 of a range of 0 to 220 is 132, which channel 61 holds exactly: 10 + 2 *
            // 61.
            EXPECT_DOUBLE_EQ(r.levelA, 132) << "the displayed value nearest the mouse's, not one between";
            const LONG y = vurValueToLogY(132, s, u);
            EXPECT_EQ(r.guide.lineA[0], 0);
            EXPECT_EQ(r.guide.lineA[1], y);
            EXPECT_EQ(r.guide.lineA[2], 10000);
            EXPECT_EQ(r.guide.lineA[3], y) << "a horizontal guide over the plot";
        } else {
            EXPECT_EQ(r.channelA, 98) << "kind " << c.kind << ": up to the second-last channel";
            const LONG x = vurChannelToLogX(s, 98, vurXUnitsPerChannel(s));
            // The guide is stored as two end points, x before y: here a vertical line from the
            // bottom of the plot to its top.
            const LONG expected[4] = {x, 0, x, 10000};
            EXPECT_TRUE(std::equal(expected, expected + 4, r.guide.lineA)) << "kind " << c.kind;
            EXPECT_EQ(r.guide.pointA[0], x);
        }
    }
    // The second point of kind 2 ends on the curve.
    tagSPCMEASURE r{};
    r.slot = &s;
    r.header = &s.header;
    r.values = s.values.data();
    r.channelB = 10;
    vurMeasuringMode() = 2;
    whenPicking([] { postAtChannel(WM_LBUTTONDOWN, 20, 9000); });
    EXPECT_EQ(vurPickRange(&r, 0, nullptr), 513u);
    EXPECT_EQ(r.channelB, 20);
    // The mouse is at height 9000, but the point takes the value of channel 20, which is 10 + 2 *
    // 20 = 50.
    EXPECT_EQ(r.guide.pointB[1], vurValueToLogY(50, s, vurYUnitsPerValue(s)));
    whenPicking([] {
        spectra::module().pickAbort = 1;
        PostMessage(spectratest::viewWindow(), WM_NULL, 0, 0);
    });
    EXPECT_EQ(vurPickRange(&r, 0, nullptr), 520u) << "an abort ends as the middle button";
}

TEST(RectangleEditor, HitAreas) {
    const RECT r{1000, 8000, 5000, 2000};  // logical y up: top above bottom
    // The margins reach to both sides of an edge, 50 units in x and 40 in y: for the left edge at
    // 1000, both 951 and 1049 hit while 949 misses. Where two edges are in reach, the corner wins.
    const SIZE m{50, 40};
    struct Case {
        POINT at;
        SpcRectHit hit;
    } cases[] = {
        {{3000, 5000}, SpcRectHit::Inside},     {{1000, 5000}, SpcRectHit::Left},
        {{1049, 5000}, SpcRectHit::Left},       {{951, 5000}, SpcRectHit::Left},
        {{949, 5000}, SpcRectHit::None},        {{5000, 5000}, SpcRectHit::Right},
        {{3000, 2000}, SpcRectHit::Bottom},     {{3000, 8039}, SpcRectHit::Top},
        {{3000, 8041}, SpcRectHit::None},       {{1000, 2000}, SpcRectHit::LeftBottom},
        {{5040, 1970}, SpcRectHit::RightBottom}, {{990, 8010}, SpcRectHit::LeftTop},
        {{5000, 8000}, SpcRectHit::RightTop},   {{7000, 5000}, SpcRectHit::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vurRectHit(r, c.at, m), c.hit) << c.at.x << "," << c.at.y;
        const RECT inverted{r.left, r.bottom, r.right, r.top};
        EXPECT_EQ(vurRectHit(inverted, c.at, m), c.hit) << "either orientation";
    }
}

TEST_F(GraphTools, RectangleEditorMovesEdgesAndTheWhole) {
    show(rising(100));
    RECT r{2000, 8000, 6000, 3000};
    // The first drag moves only the right edge, to 7000, and ignores the change in height. The
    // second shifts the whole by +5000 and -1000; 7000 to 12000 would leave the plot, so it stops
    // at 5000 to 10000. The right button accepts the result.
    whenPicking([] {
        postAt(WM_LBUTTONDOWN, {6000, 5000});  // the right edge
        postAt(WM_MOUSEMOVE, {7000, 5500});
        postAt(WM_LBUTTONUP, {7000, 5500}, 0);
        postAt(WM_LBUTTONDOWN, {4000, 5000});  // inside
        postAt(WM_MOUSEMOVE, {9000, 4000});
        postAt(WM_LBUTTONUP, {9000, 4000}, 0);
        postAt(WM_RBUTTONUP, {9000, 4000}, 0);
    });
    ASSERT_TRUE(vurEditRect(&r));
    // Within a pixel of the view, whose size earlier tests may have changed.
    const POINT origin = vurViewToLogical({0, 0}), step = vurViewToLogical({1, 1});
    // The larger logical size of one view pixel in x or y, plus one unit for rounding.
    const LONG pixel = std::max(std::abs(step.x - origin.x), std::abs(step.y - origin.y)) + 1;
    const auto near = [pixel](LONG a, LONG b) { return std::abs(a - b) <= pixel; };
    EXPECT_TRUE(near(r.left, 5000) && near(r.right, 10000)) << r.left << " " << r.right << ": kept inside the plot";
    EXPECT_TRUE(near(r.top, 7000) && near(r.bottom, 2000)) << r.top << " " << r.bottom << ": orientation kept";
    RECT kept{2000, 8000, 6000, 3000};
    whenPicking([] {
        postAt(WM_LBUTTONDOWN, {2000, 3000});  // a corner
        postAt(WM_MOUSEMOVE, {9000, 9000});
        postAt(WM_MBUTTONUP, {9000, 9000}, 0);
    });
    EXPECT_FALSE(vurEditRect(&kept));
    EXPECT_EQ(kept.left, 2000) << "a middle button leaves it unchanged";
    EXPECT_EQ(kept.bottom, 3000);
}

// ---- the scale dialog

TEST_F(GraphTools, ScaleDialogTypedRanges) {
    show(rising(100));
    vurScaleY(1, 0, 100);
    std::string shown[4], units[2];
    std::string png = path("scale_dialog.png");
    spectratest::pressWhenShown(IDOK, [&](HWND dialog) {
        // Fields 2200 and 2201 are x from and x to; 2202 is the y maximum and 2203 the y minimum,
        // so the upper y limit comes first.
        for (int i = 0; i < 4; ++i) shown[i] = spectratest::textOf(dialog, 2200 + i);
        units[0] = spectratest::textOf(dialog, 2204);
        units[1] = spectratest::textOf(dialog, 2206);
        EXPECT_TRUE(winRenderWindowToImage(dialog, png.c_str()));
        spectratest::typeInto(dialog, 2200, "10");
        spectratest::typeInto(dialog, 2201, "60");
        spectratest::typeInto(dialog, 2203, "20");
        spectratest::typeInto(dialog, 2202, "80");
    });
    EXPECT_EQ(vurScaleDialog(), IDOK);
    // A quarter of the displayed range in from each side.
    EXPECT_EQ(shown[0], "25");
    EXPECT_EQ(shown[1], "74");
    EXPECT_EQ(shown[2], "75");
    EXPECT_EQ(shown[3], "25");
    EXPECT_EQ(units[0], "eV");
    EXPECT_EQ(units[1], "counts");
    const tagSPCSLOT& s = slot(1);
    EXPECT_EQ(s.first, 10);
    EXPECT_EQ(s.last, 60);
    EXPECT_EQ(s.count, 51u);
    EXPECT_DOUBLE_EQ(s.yMinimum, 20);
    EXPECT_DOUBLE_EQ(s.yMaximum, 80);
    QImage picture(QString::fromStdString(png));
    EXPECT_GT(picture.width(), 300);
}

TEST_F(GraphTools, ScaleDialogLimitsFollowEachOther) {
    show(rising(100));
    vurScaleY(1, 0, 100);
    slot(1).xCursorsOn = 1;
    bool stayedOpen = false;
    spectratest::pressWhenShown(IDOK, [&](HWND dialog) {
        spectratest::typeInto(dialog, 2200, "50");  // x to must now be at least 70
        spectratest::typeInto(dialog, 2201, "65");
        // SendMessage returns only after the dialog has handled the OK, so the next line sees
        // whether it closed. The limit is 50 + 20 = 70, hence 65 is refused and 70 accepted.
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        stayedOpen = IsWindow(dialog) && IsWindowVisible(dialog);
        spectratest::typeInto(dialog, 2201, "70");
        spectratest::typeInto(dialog, 2203, "40");  // y maximum at least 40
        // 30 is below the new minimum of 40 and is only an entry in passing; the 60 typed next is
        // what OK applies.
        spectratest::typeInto(dialog, 2202, "30");
        spectratest::typeInto(dialog, 2202, "60");
    });
    EXPECT_EQ(vurScaleDialog(), IDOK);
    EXPECT_TRUE(stayedOpen) << "65 lies below x from + 20 steps: OK refused";
    EXPECT_EQ(slot(1).xCursorsOn, 0u) << "the cursor lines go off";
    EXPECT_EQ(slot(1).first, 50);
    EXPECT_EQ(slot(1).last, 70);
    EXPECT_DOUBLE_EQ(slot(1).yMinimum, 40);
    EXPECT_DOUBLE_EQ(slot(1).yMaximum, 60);
}

TEST_F(GraphTools, ScaleDialogRefusesAnEmptyYRange) {
    show(rising(100));
    vurScaleY(1, 0, 100);
    recordMessages();
    spectratest::pressWhenShown(IDCANCEL, [](HWND dialog) {
        // The maximum still shows 75, so a minimum of 75 makes the range empty. The OK is sent by
        // hand, and the driver's Cancel then closes the dialog.
        spectratest::typeInto(dialog, 2203, "75");
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    EXPECT_EQ(vurScaleDialog(), IDCANCEL) << "the dialog stayed open after the refused OK";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The y minimum must be below the y maximum.");
    EXPECT_EQ(slot(1).count, 100u);
}

TEST_F(GraphTools, ScaleDialogRangeDrawnWithTheMouse) {
    show(rising(100));
    vurScaleY(1, 0, 100);
    std::string to;
    spectratest::pressWhenShown(IDOK, [&](HWND dialog) {
        // The mouse input is prepared first, because the button message below returns only when
        // the drawing has ended; the field is read after that.
        whenPicking([] {
            postAtChannel(WM_LBUTTONDOWN, 74);  // the right edge of the rectangle
            postAtChannel(WM_MOUSEMOVE, 90);
            postAtChannel(WM_LBUTTONUP, 90);
            postAtChannel(WM_RBUTTONUP, 90);
        });
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(2208, BN_CLICKED), 0);
        to = spectratest::textOf(dialog, 2201);
    });
    EXPECT_EQ(vurScaleDialog(), IDOK);
    EXPECT_EQ(to, "90");
    // Only the right edge was dragged, from 74 to 90, so the other three limits keep the values
    // the dialog opened with.
    EXPECT_EQ(slot(1).first, 25);
    EXPECT_EQ(slot(1).last, 90);
    EXPECT_NEAR(slot(1).yMinimum, 25, 0.1);
    EXPECT_NEAR(slot(1).yMaximum, 75, 0.1);
}
