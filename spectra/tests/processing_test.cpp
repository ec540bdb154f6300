// Processing commands run as the host runs them: operands from the image
// manager's graph roles, dialogs answered by posted button clicks, results
// read back from the slots.
#include "spectra_fixture.h"

#include <cmath>
#include <string>
#include <vector>

#include "commands.h"
#include "dialog_driver.h"
#include "helpers.h"
#include "hosa/hooks.h"
#include "hosa/records.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylgal/requests.h"
#include "zyldiagr/zyldiagr.h"
#include "zylmain/documents.h"
#include <hosa/option_events.h>

namespace {

// Each value is computed from its index and not by adding up steps, so rounding errors do not grow
// along the series. ramp(100, 1) gives 1 to 100.
std::vector<double> ramp(size_t n, double start = 0, double step = 1) {
    std::vector<double> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = start + step * static_cast<double>(i);
    return v;
}

// Runs a command in three steps: fill slots, assign them with roles(), then call run() or the
// function itself. A test whose command opens a dialog arranges the button press first; one that
// expects a message box puts the reply into answers and reads the text with takeMessage().
class Processing : public SpectraFixture {
protected:
    void SetUp() override {
        SpectraFixture::SetUp();
        start();
    }
    // A src2 of 0 leaves the second source's role as it was; it does not clear it. Commands with
    // one source pass 0.
    void roles(WORD src, WORD src2, WORD dest) {
        page->setRole(TBROLE_SRC, src);
        if (src2) page->setRole(TBROLE_SRC2, src2);
        page->setRole(TBROLE_DEST, dest);
    }
    // The query flag makes the handler report whether the command is available, without carrying
    // it out.
    static LRESULT state(LRESULT (*handler)(tagHOSACMD*)) {
        tagHOSACMD c{};
        c.nFlags = HOSACMD_QUERYSTATE;
        return handler(&c);
    }
    // With no flags set the handler carries the command out. The tests get 1 back after OK and
    // IDCANCEL after a cancelled dialog.
    static LRESULT run(LRESULT (*handler)(tagHOSACMD*)) {
        tagHOSACMD c{};
        return handler(&c);
    }
    // The one message shown since the last call, "" when none.
    std::string takeMessage() {
        std::string text = boxes.empty() ? std::string() : boxes.back();
        // Emptied so that in a loop a case without a message does not report the one from the case
        // before.
        boxes.clear();
        return text;
    }
};

// Binds operation 1, the addition, because state() and run() take handlers whose only argument is
// the command record.
LRESULT add(tagHOSACMD* c) { return vurCmdArithmetic(c, 1); }

}  // namespace

TEST_F(Processing, ArithmeticOverTheUnionOfBothRanges) {
    struct Case {
        int op;
        std::vector<double> b;  // Src 2 at x 150 to 249 (A is x at 100 to 199)
        // Index into the result, which starts at x 100: index 60 is x 160, where A holds 61 and B,
        // starting 50 channels later, holds b[10] = 1010.
        size_t at;
        double expected;
    };
    const std::vector<double> a = ramp(100, 1);      // 1 .. 100 at x 100 .. 199
    const std::vector<double> b = ramp(100, 1000);   // 1000 .. 1099 at x 150 .. 249
    std::vector<double> divisor(100, 2.0);
    // These two values lie on either side of the limit 1e-10. 1e-11 counts as zero and gives the
    // quotient 0; -2e-10 is negative but large enough in magnitude, so it must divide, which fails
    // if the sign is not ignored.
    divisor[0] = 1e-11;
    divisor[1] = -2e-10;
    const Case cases[] = {
        {1, b, 10, 11},            // only A
        {1, b, 60, 61 + 1010},     // both
        {1, b, 120, 1070},         // only B
        {2, b, 60, 61 - 1010},
        {3, b, 10, 0},             // outside B multiplies by 0
        {3, b, 140, 0},
        {3, b, 50, 51 * 1000},
        {4, divisor, 50, 0},       // |b| <= 1e-10
        {4, divisor, 51, 52 / -2e-10},
        {4, divisor, 120, 0},      // outside both: 0
        {5, b, 60, 61},
        {6, b, 60, 1010},
    };
    for (const Case& c : cases) {
        fill(1, a, 100, 1, "A");
        fill(2, c.b, 150, 1, "B");
        // The roles are assigned again on each turn because a finished command moves them on: Src
        // goes to the result and Dest to another slot.
        roles(1, 2, 3);
        ASSERT_TRUE(vurArithmetic(c.op)) << c.op;
        const tagSPCSLOT& r = slot(3);
        // Both ends count: 249 - 100 + 1 = 150 channels for the union, where each source has 100.
        ASSERT_EQ(r.header.channels, 150u);
        EXPECT_DOUBLE_EQ(r.header.xStart, 100);
        EXPECT_DOUBLE_EQ(r.header.xEnd, 249);
        EXPECT_DOUBLE_EQ(r.values[c.at], c.expected) << "op " << c.op << " at " << c.at;
        EXPECT_STREQ(r.header.title, "A");
    }
    // The minimum of a spectrum and its negated copy is -|a|.
    fill(1, {-3, 0, 2, 5}, 0, 1);
    fill(2, {3, 0, -2, -5}, 0, 1);
    roles(1, 2, 3);
    ASSERT_TRUE(vurArithmetic(5));
    // The smaller value with its sign wins, not the smaller magnitude: 2 and -2 give -2, -3 and 3
    // give -3.
    EXPECT_EQ(slot(3).values, (std::vector<double>{-3, 0, -2, -5}));
}

TEST_F(Processing, ArithmeticTakesTheDisplayedChannelsOfASourceThatUsesThem) {
    fill(1, ramp(100), 0, 1);
    fill(2, ramp(100), 0, 1);
    slot(1).useDisplayed = 1;
    // First and last are both included, so count is last - first + 1 and is set here to agree with
    // them. The sources then cover x 10 to 19 and 15 to 24, which makes a union of 15 channels
    // beginning at x 10.
    slot(1).first = 10;
    slot(1).last = 19;
    slot(1).count = 10;
    slot(2).useDisplayed = 1;
    slot(2).first = 15;
    slot(2).last = 24;
    slot(2).count = 10;
    roles(1, 2, 3);
    ASSERT_TRUE(vurArithmetic(1));
    EXPECT_EQ(slot(3).header.channels, 15u);
    EXPECT_DOUBLE_EQ(slot(3).header.xStart, 10);
    EXPECT_DOUBLE_EQ(slot(3).values[0], 10);       // A alone
    // Index 5 is x 15, the first channel both sources show, and each ramp holds its own x there.
    EXPECT_DOUBLE_EQ(slot(3).values[5], 15 + 15);  // both
    EXPECT_DOUBLE_EQ(slot(3).values[14], 24);      // B alone
}

TEST_F(Processing, RefusalsOfTwoSourceCommands) {
    struct Case {
        const char* what;
        // The first source has step 1, so 1.005 differs by 0.005 and is accepted, while 1.02
        // differs by 0.02 and is refused with 3011.
        double stepB;
        WORD src, src2, dest;
        DWORD domainB;
        UINT message;  // 0: accepted
    };
    const Case cases[] = {
        {"steps below 0.01 apart", 1.005, 1, 2, 3, 0, 0},
        {"steps 0.02 apart", 1.02, 1, 2, 3, 0, 3011},
        {"Src = Dest", 1, 1, 2, 1, 0, 3010},
        {"Src = Src 2", 1, 1, 1, 3, 0, 3010},
        {"Src 2 = Dest", 1, 1, 2, 2, 0, 3010},
        {"x domains differ", 1, 1, 2, 3, 1, 3012},
    };
    for (const Case& c : cases) {
        fill(1, ramp(20), 0, 1);
        fill(2, ramp(20), 0, c.stepB);
        // Written for each case, so the differing domain is confined to the case that asks for it.
        slot(2).xDomain = c.domainB;
        fill(4, {7, 7});
        roles(c.src, c.src2, c.dest);
        // A reply is provided only where a message box is expected.
        if (c.message) answers = {IDOK};
        EXPECT_EQ(vurArithmetic(1), c.message == 0) << c.what;
        EXPECT_EQ(takeMessage(), c.message ? vurString(c.message) : "") << c.what;
    }
    // Src 2 empty: the state query reports the command unavailable.
    vurDelete(2);
    roles(1, 2, 3);
    // The role still names slot 2; it is the empty slot behind it that makes the command
    // unavailable, and filling it again is enough to bring the command back.
    EXPECT_EQ(state(&add), HOSASTATE_DISABLED);
    fill(2, ramp(20));
    EXPECT_EQ(state(&add), HOSASTATE_ENABLED);
}

TEST_F(Processing, JoinMatchesTheLowerSpectrumToTheUpperOne) {
    // The upper spectrum over x 50 to 149; the lower one over x 0 to 99 is
    // the upper one halved plus 3 in the overlap.
    std::vector<double> upper(100), lower(100);
    for (int i = 0; i < 100; ++i) upper[i] = 10 + std::sin(i * 0.3) * 5 + i * 0.1;
    // Since lower = upper / 2 + 3 in the overlap, the join has to find the factor 2 and the offset
    // 3 and turn each lower value into (lower - 3) * 2. Below the overlap the values follow a
    // plain line, so they can only come out right through that same adjustment.
    for (int i = 0; i < 100; ++i) lower[i] = i >= 50 ? upper[i - 50] / 2 + 3 : 3 + i * 0.01;
    fill(1, upper, 50, 1, "Upper");
    fill(2, lower, 0, 1, "Lower");
    roles(1, 2, 3);
    ASSERT_TRUE(vurJoinSpectra());
    const tagSPCSLOT& r = slot(3);
    ASSERT_EQ(r.header.channels, 150u);
    EXPECT_DOUBLE_EQ(r.header.xStart, 0);
    EXPECT_DOUBLE_EQ(r.header.xEnd, 149);
    EXPECT_STREQ(r.header.title, "Upper") << "the title of Src, which is the upper spectrum";
    // The overlap depends on the fitted adjustment and is compared with a tolerance. Above it only
    // the upper spectrum has channels, and these must arrive unchanged.
    for (int i = 50; i < 100; ++i) EXPECT_NEAR(r.values[i], upper[i - 50], 1e-9) << i;
    for (int i = 100; i < 150; ++i) EXPECT_DOUBLE_EQ(r.values[i], upper[i - 50]);
    EXPECT_NEAR(r.values[0], (lower[0] - 3) * 2, 1e-9) << "below the overlap the adjusted lower spectrum";
}

TEST_F(Processing, JoinRefusals) {
    struct Case {
        const char* what;
        // Src covers x 0 to 99. Starting at 99 Src 2 shares one channel with it and at 98 two, and
        // both are too few; 20 channels from 10 end at 29, inside Src; 200 channels from -10 reach
        // 189 and enclose it.
        double startB;
        size_t countB;
        bool constantLower;
        UINT message;
    };
    const Case cases[] = {
        {"ranges touch in one channel", 99, 100, false, 3015},
        {"no overlap", 200, 100, false, 3015},
        {"two channels overlap", 98, 100, false, 3015},
        {"Src 2 inside Src", 10, 20, false, 3016},
        {"equal ranges", 0, 100, false, 3016},
        {"Src inside Src 2", -10, 200, false, 3017},
        {"constant lower spectrum", 50, 100, true, 3034},
    };
    for (const Case& c : cases) {
        // The spectrum that starts at the lower x is the one to be adjusted, whichever role it
        // has, so here the constant one is Src. With no variation in it there is no factor that
        // could match it to the other.
        fill(1, c.constantLower ? std::vector<double>(100, 4.0) : ramp(100), 0, 1);
        fill(2, ramp(c.countB), c.startB, 1);
        // Filled again for each case, so a join that wrote to Dest before refusing would show up
        // in its title.
        fill(3, {1, 2, 3}, 0, 1, "Kept");
        roles(1, 2, 3);
        answers = {IDOK};
        EXPECT_FALSE(vurJoinSpectra()) << c.what;
        EXPECT_EQ(takeMessage(), vurString(c.message)) << c.what;
        EXPECT_STREQ(slot(3).header.title, "Kept") << "a refused join leaves Dest as it was: " << c.what;
    }
}

TEST_F(Processing, ResultSlotMovesTheRolesOn) {
    fill(1, ramp(10), 0, 1);
    fill(2, ramp(10), 0, 1);
    // The result counts one further than its source: 4 becomes 5, both in the slot and on its item
    // in the image manager.
    slot(1).generation = 4;
    vurCopyText(slot(1).path, "/tmp/a.ovs");
    roles(1, 2, 20);
    // From slot 20 the search for the next Dest wraps round to 1, finds it protected and stops at
    // 2.
    page->item(1).protection = 1;
    ASSERT_TRUE(vurArithmetic(1));
    EXPECT_EQ(slot(20).generation, 5);
    EXPECT_EQ(page->item(20).generation, 5) << "shown behind the title";
    // Other modules read it as the slot's display index (property 11).
    WORD index = 0;
    EXPECT_TRUE(vurGetProp(20, SPCPROP_GENERATION, &index));
    EXPECT_EQ(index, 5);
    EXPECT_EQ(slot(20).modified, 1u);
    // The source's path must not be taken over, as the result has not been saved under it.
    EXPECT_STREQ(slot(20).path, "");
    EXPECT_EQ(page->role(TBROLE_CURRENT), 20);
    EXPECT_EQ(page->role(TBROLE_SRC), 20);
    EXPECT_EQ(page->role(TBROLE_DEST), 2) << "wrapping after N past the protected slot 1";
    // Every other slot protected: Dest stays on the result.
    fill(3, ramp(10));
    // With only slot 5 free the search goes all the way round and comes back to the slot that has
    // just been written.
    for (WORD n = 1; n <= 20; ++n) page->item(n).protection = n == 5 ? 0 : 1;
    roles(1, 3, 5);
    ASSERT_TRUE(vurArithmetic(1));
    EXPECT_EQ(page->role(TBROLE_DEST), 5);
}

TEST_F(Processing, FourierTransformLengthsAndAxis) {
    struct Case {
        size_t n;
        DWORD length;
    };
    // The length is the next power of two: 1024 stays as it is, 1000 is padded to 1024, and one
    // channel more than 1024 already needs 2048.
    for (const Case& c : {Case{1024, 1024}, Case{1000, 1024}, Case{1025, 2048}}) {
        fill(1, ramp(c.n, 5), 0, 0.5);
        // The info block, the history and the label are there to be followed: the first two must
        // reach the transform, the label must not.
        ASSERT_TRUE(vurSetInfo(1, "Other", "abc", 3));
        slot(1).history = "line\r\n";
        slot(1).labels.push_back(tagSPCLABEL{});
        roles(1, 0, 2);
        spectratest::pressWhenShown(IDOK);
        ASSERT_EQ(run(&vurCmdFourierTransform), 1) << c.n;
        const tagSPCSLOT& r = slot(2);
        // For length 1024 and step 0.5 the spacing is 1/512. The integer division below gives h =
        // 511, so the axis runs from -511/512 to 511/512 in 1023 channels with frequency 0 in the
        // middle.
        const double k = 1.0 / (c.length * 0.5);
        const double h = (c.length - 1) / 2;
        EXPECT_EQ(r.header.channels, c.length - 1);
        EXPECT_EQ(r.xDomain, 1u);
        EXPECT_DOUBLE_EQ(r.header.xStep, k) << "the spacing of the transform";
        EXPECT_DOUBLE_EQ(r.header.xStart, -h * k);
        EXPECT_DOUBLE_EQ(r.header.xEnd, h * k);
        // Amplitude: frequency 0 (the sum) lands on channel h.
        double sum = 0;
        // Frequency 0 holds the sum of the padded series. With 1000 channels the last value, 1004,
        // is counted another 24 times; padding with zeros would give a visibly smaller sum.
        for (size_t i = 0; i < c.length; ++i) sum += i < c.n ? 5 + double(i) : 5 + double(c.n - 1);
        EXPECT_NEAR(r.values[static_cast<size_t>(h)], sum, 1e-6 * sum) << "padded with the last value";
        EXPECT_EQ(r.history, "line\r\n");
        EXPECT_NE(r.info, nullptr);
        EXPECT_TRUE(r.labels.empty());
        // Makes the transform the source; its x domain of 1 is what disables the command.
        roles(2, 0, 3);
        EXPECT_EQ(state(&vurCmdFourierTransform), HOSASTATE_DISABLED) << "a transform is not transformed again";
    }
}

TEST_F(Processing, FourierTransformCancelledLeavesDestAlone) {
    fill(1, ramp(64));
    fill(2, {1, 2, 3}, 0, 1, "Kept");
    roles(1, 0, 2);
    spectratest::pressWhenShown(IDCANCEL);
    // Cancel must be passed back as the handler's result, and Dest keeps its old contents because
    // nothing is written before OK.
    EXPECT_EQ(run(&vurCmdFourierTransform), IDCANCEL);
    EXPECT_STREQ(slot(2).header.title, "Kept");
}

namespace {



// These wrappers fix the operation number, as add() does above, so that a plain function pointer
// can stand in the case tables.
LRESULT smooth1(tagHOSACMD* c) { return vurCmdSmooth(c, 1); }
LRESULT smooth3(tagHOSACMD* c) { return vurCmdSmooth(c, 3); }
LRESULT smooth4(tagHOSACMD* c) { return vurCmdSmooth(c, 4); }
LRESULT smooth5(tagHOSACMD* c) { return vurCmdSmooth(c, 5); }
LRESULT smooth6(tagHOSACMD* c) { return vurCmdSmooth(c, 6); }
LRESULT fourier7(tagHOSACMD* c) { return vurCmdSmooth(c, 7); }

}  // namespace

TEST_F(Processing, SmoothingDialogsShowWidthsInXUnits) {
    struct Case {
        LRESULT (*handler)(tagHOSACMD*);
        double step;
        const char* typed;  // into field 800, nullptr: unchanged
        // The number of points times the step. For the first handler k = 1 means 5 points and k =
        // 5 means 13, so 13 * 0.5 = 6.5; for the other the field holds the points themselves, 15 *
        // 0.2 = 3.0.
        std::string width;  // text of 803 when the dialog closes
    };
    const Case cases[] = {
        {&smooth1, 0.5, nullptr, "2.5"},  // k = 1: five points
        {&smooth1, 0.5, "5", "6.5"},
        {&smooth4, 0.2, "15", "3.0"},
    };
    for (const Case& c : cases) {
        fill(1, ramp(200), 0, c.step);
        roles(1, 0, 2);
        std::string shown;
        spectratest::pressWhenShown(IDOK, [&](HWND dialog) {
            if (c.typed) spectratest::typeInto(dialog, 800, c.typed);
            // Read while the dialog is still open, since its controls are gone once the command
            // returns.
            shown = spectratest::textOf(dialog, 803);
        });
        EXPECT_EQ(run(c.handler), 1);
        EXPECT_EQ(shown, c.width);
    }
    // Savitzky-Golay k = 1 keeps a straight line.
    fill(1, ramp(50, 3, 2), 0, 1);
    roles(1, 0, 2);
    spectratest::pressWhenShown(IDOK, [](HWND dialog) { spectratest::typeInto(dialog, 800, "1"); });
    ASSERT_EQ(run(&smooth1), 1);
    for (size_t i = 0; i < 50; ++i) EXPECT_NEAR(slot(2).values[i], 3 + 2.0 * i, 1e-9);
}

TEST_F(Processing, MeanEnvelopeWidthIsKeptInXUnits) {
    fill(1, ramp(3000), 0, 0.1);
    roles(1, 0, 2);
    std::string first;
    spectratest::pressWhenShown(IDOK, [&](HWND dialog) {
        first = spectratest::textOf(dialog, 800);
        // 200 points at step 0.1 are a width of 20.0 in x. OK keeps that width and not the number
        // of points, which is why the next dialog, on a step of 1, offers 20.
        spectratest::typeInto(dialog, 800, "200");
    });
    ASSERT_EQ(run(&smooth3), 1);
    EXPECT_EQ(first, "150") << "15.0 / 0.1";
    fill(1, ramp(300), 0, 1);
    roles(1, 0, 2);
    std::string second;
    spectratest::pressWhenShown(IDCANCEL, [&](HWND dialog) { second = spectratest::textOf(dialog, 800); });
    EXPECT_EQ(run(&smooth3), IDCANCEL);
    EXPECT_EQ(second, "20") << "x width 20.0 on a step of 1";
    // A step far from the one the width was chosen on gives no width beyond the limits.
    fill(1, ramp(300), 0, 1e-4);
    roles(1, 0, 2);
    spectratest::pressWhenShown(IDCANCEL, [&](HWND dialog) { second = spectratest::textOf(dialog, 800); });
    run(&smooth3);
    EXPECT_EQ(second, "300") << "clamped to the series";
}

TEST_F(Processing, DerivativesAreDividedByTheStep) {
    // y = x^2 at x = 0.5 i: first derivative 2x, second 2.
    std::vector<double> v(100);
    for (size_t i = 0; i < v.size(); ++i) v[i] = (0.5 * i) * (0.5 * i);
    fill(1, v, 0, 0.5);
    roles(1, 0, 2);
    spectratest::pressWhenShown(IDOK);
    ASSERT_EQ(run(&smooth5), 1);
    // At x = 0.5 i the derivative 2x is simply i. Without the division by the step the result
    // would be half of that. Five channels at each end are left out, where the smoothing window
    // reaches past the data.
    for (size_t i = 5; i < 95; ++i) EXPECT_NEAR(slot(2).values[i], 2 * 0.5 * i, 1e-6) << i;
    // Needed again: after the first run Src stands on slot 2, and the second derivative would be
    // taken of the first.
    roles(1, 0, 2);
    spectratest::pressWhenShown(IDOK);
    ASSERT_EQ(run(&smooth6), 1);
    // The second derivative needs the step twice, so a missing division by 0.5 * 0.5 would give
    // 0.5 here instead of 2.
    for (size_t i = 5; i < 95; ++i) EXPECT_NEAR(slot(2).values[i], 2, 1e-6) << i;
}

TEST_F(Processing, RankFilterMedianFollowsTheWidth) {
    fill(1, {5, 1, 9, 3, 7, 2, 8, 4, 6, 0, 5, 5}, 0, 0.5);
    roles(1, 0, 2);
    std::string rank;
    spectratest::pressWhenShown(IDOK, [&](HWND dialog) {
        CheckDlgButton(dialog, 805, BST_CHECKED);
        // CheckDlgButton changes the box without telling the dialog, so the click is sent by hand
        // to make it react.
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(805, BN_CLICKED), 0);
        spectratest::typeInto(dialog, 800, "11");
        rank = spectratest::textOf(dialog, 806);
    });
    ASSERT_EQ(run(&vurRankFilter), 1);
    // The median of 11 values is the sixth in order, (11 + 1) / 2.
    EXPECT_EQ(rank, "6");
    spectratest::pressWhenShown(IDCANCEL, [&](HWND dialog) {
        CheckDlgButton(dialog, 805, BST_UNCHECKED);
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(805, BN_CLICKED), 0);
        spectratest::typeInto(dialog, 806, "6");
        // The rank is typed before the width, so it is the change of the width to 3 that has to
        // bring the rank of 6 down.
        spectratest::typeInto(dialog, 800, "3");
        rank = spectratest::textOf(dialog, 806);
    });
    roles(1, 0, 3);
    EXPECT_EQ(run(&vurRankFilter), IDCANCEL);
    EXPECT_EQ(rank, "3") << "the rank lowered to the width";
}

TEST_F(Processing, FourierSmoothingAndOrdinarySources) {
    std::vector<double> v(256);
    // A slow sine with a period of 128 channels plus a part that changes sign on every channel,
    // the fastest change a series can hold. Smoothing has to remove the second and keep the first.
    for (size_t i = 0; i < v.size(); ++i) v[i] = std::sin(2 * M_PI * i / 128.0) + (i % 2 ? 0.5 : -0.5);
    fill(1, v, 0, 1);
    roles(1, 0, 2);
    // No button press is arranged, as this command runs without a dialog.
    ASSERT_EQ(run(&fourier7), 1);
    // The outer 32 channels on each side are not compared, because the smoothing is less exact
    // near the ends.
    for (size_t i = 32; i < 224; ++i) EXPECT_NEAR(slot(2).values[i], std::sin(2 * M_PI * i / 128.0), 0.05) << i;
    // A transformed spectrum: 7529 and 7537 to 7540 refuse it, the others take it.
    slot(2).xDomain = 1;
    roles(2, 0, 3);
    EXPECT_EQ(state(&fourier7), HOSASTATE_DISABLED);
    EXPECT_EQ(state(&smooth4), HOSASTATE_DISABLED);
    EXPECT_EQ(state(&smooth1), HOSASTATE_ENABLED);
    EXPECT_EQ(state(&vurRankFilter), HOSASTATE_ENABLED);
    EXPECT_EQ(state(&vurNormalize), HOSASTATE_ENABLED);
    EXPECT_EQ(state(&vurLinearCorrection), HOSASTATE_ENABLED);
}

TEST_F(Processing, DiagramRangesWidenToWholeTicks) {
    struct Case {
        // A limit that already lies on a tick moves on to the next one: 40 becomes 50 with ticks
        // of 10, and -10 becomes -15 with ticks of 5. A smallest value of 0 stays 0, so the axis
        // keeps its base.
        double smallest, largest, low, high;
    };
    const Case cases[] = {
        {0, 47, 0, 50}, {-7, 12, -10, 15}, {0, 40, 0, 50}, {-10, 12, -15, 15},
    };
    for (const Case& c : cases) {
        double low = 0, high = 0;
        vurDiagramRange(c.smallest, c.largest, &low, &high);
        EXPECT_NEAR(low, c.low, 1e-9) << c.smallest << " .. " << c.largest;
        EXPECT_NEAR(high, c.high, 1e-9) << c.smallest << " .. " << c.largest;
    }
    // A constant spectrum gets a finite range around its value.
    for (double v : {0.0, 5.0, -3.0}) {
        double low = 0, high = 0;
        vurDiagramRange(v, v, &low, &high);
        // Equal limits have a span of zero, which would leave the axis without any height; the
        // upper limit must therefore lie truly above the value.
        EXPECT_TRUE(std::isfinite(low) && std::isfinite(high) && low <= v && high > v) << v;
    }
}

TEST_F(Processing, AutomaticDeconvolution) {
    // A peak at channel 30 falling to a minimum at 45, then a plasmon hump.
    std::vector<double> v(200);
    for (int i = 0; i < 200; ++i)
        v[i] = 1000 * std::exp(-0.5 * (i - 30) * (i - 30) / 9.0) + 50 * std::exp(-0.5 * (i - 80) * (i - 80) / 100.0) + 1;
    // Starting at -3 with step 0.1 puts the peak's channel 30 at x 0. The result begins there,
    // which leaves 200 - 30 = 170 channels up to x 16.9.
    fill(1, v, -3, 0.1);
    roles(1, 0, 2);
    ASSERT_TRUE(vurAutoDeconvolution());
    EXPECT_EQ(slot(2).header.channels, 170u) << "n - the peak channel";
    EXPECT_DOUBLE_EQ(slot(2).header.xStart, 0);
    EXPECT_NEAR(slot(2).header.xEnd, 169 * 0.1, 1e-9);
    EXPECT_EQ(slot(2).generation, 1);
    EXPECT_EQ(page->role(TBROLE_DEST), 3);
    // The largest value in the second half: 3031.
    std::vector<double> rising = ramp(100);
    // A ramp has its largest value in the very last channel, so no spectrum is left behind the
    // peak and the command refuses.
    fill(1, rising);
    roles(1, 0, 4);
    answers = {IDOK};
    EXPECT_FALSE(vurAutoDeconvolution());
    EXPECT_EQ(takeMessage(), vurString(3031));
}

namespace {

// Handed to dgmInit as the way to create diagram windows; it adds the library's window procedure
// to the arguments it is given.
HWND createDiagram(LPCSTR className, LPCSTR title, DWORD style, const INT* rect, LPVOID record, WORD type) {
    return docCreateLibraryWindow(className, title, style, rect, record, type, &dgmWindowProc);
}

}  // namespace

TEST_F(Processing, ExportToDiagramReadBack) {
    // Both menu hooks are in place before the diagram library starts, and at the end they are
    // removed only after dgmExit().
    menuInitHook(MH_OPTIONSHEET, nullptr);
    menuInitHook(MH_OPTIONCOMMAND, nullptr);
    ASSERT_EQ(dgmInit(&createDiagram), 1);
    struct Case {
        std::vector<double> values;
        double low, high;
    };
    // The values run from 0 to 47 and from -7 to 12, the first two cases of the range test, so the
    // exported axis must show the same widened limits.
    const Case cases[] = {{ramp(48), 0, 50}, {ramp(20, -7), -10, 15}};
    for (const Case& c : cases) {
        fill(1, c.values, 0, 0.5, "Loss");
        vurCopyText(slot(1).header.further1, "Energy");
        activate(1);
        vurShowSlot(0);
        ASSERT_EQ(run(&vurCmdExportToDiagram), 1);
        HWND window = dgmGetSelWindow();
        ASSERT_TRUE(window);
        EXPECT_DOUBLE_EQ(dgmGetPropDbl(1150), c.low);
        EXPECT_DOUBLE_EQ(dgmGetPropDbl(1151), c.high);
        char title[256] = "";
        GetWindowText(window, title, sizeof title);
        EXPECT_NE(std::string(title).find(" - Spectrum 1: Loss"), std::string::npos) << title;
        // Closed before the next turn, so that the selected window found there can only be the one
        // from the new export.
        DestroyWindow(window);
    }
    dgmExit();
    menuExitHook(MH_OPTIONSHEET);
    menuExitHook(MH_OPTIONCOMMAND);
}
