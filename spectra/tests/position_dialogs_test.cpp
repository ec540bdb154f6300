// The processing commands that show positions on the graph: their dialogs
// driven by posted button clicks, their picks by posted mouse messages to
// the spectrum view.
#include "spectra_fixture.h"

#include <afx/view.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "commands.h"
#include "dialog_driver.h"
#include "graph_tools.h"
#include "helpers.h"
#include "hosa/records.h"
#include "module.h"
#include "mouse_driver.h"
#include "slots.h"
#include "spectra/spectra.h"
#include "zylgal/requests.h"
#include "zylsheet/zylsheet.h"

namespace {

using spectratest::postAtChannel;
using spectratest::viewWindow;
using spectratest::whenPicking;

// A point picked for a measurement: moved to, then the left button pressed.
void pickChannel(LONG channel) {
    postAtChannel(WM_MOUSEMOVE, channel);
    // Posted messages wait in the queue until the tool fetches them, in this order. The measuring
    // tools take a point when the button goes down, while the position picks in these tests end
    // with WM_LBUTTONUP.
    postAtChannel(WM_LBUTTONDOWN, channel);
}



// A test fills a source slot, names source and destination, queues what shall happen in the dialog
// or during the pick, and then runs the command. The command returns after the dialog has closed,
// so the callbacks may write to locals of the test, and the result is checked in the destination
// slot afterwards.
class PositionDialogs : public SpectraFixture {
protected:
    void SetUp() override {
        SpectraFixture::SetUp();
        start(20, true);
    }
    void roles(WORD src, WORD dest) {
        page->setRole(TBROLE_SRC, src);
        page->setRole(TBROLE_DEST, dest);
    }
    static LRESULT run(LRESULT (*handler)(tagHOSACMD*)) {
        // A zeroed record carries no query flag, so the handler carries out the command instead of
        // reporting its state.
        tagHOSACMD c{};
        return handler(&c);
    }
};

std::vector<double> peakAt(size_t n, size_t peak, double height = 100) {
    std::vector<double> v(n);
    // A Gaussian with a sigma of 2 channels on a base of 1. Both indices become double before the
    // subtraction, since size_t would wrap around left of the peak.
    for (size_t i = 0; i < n; ++i) v[i] = 1 + height * std::exp(-0.5 * std::pow(double(i) - double(peak), 2) / 4.0);
    return v;
}

}  // namespace

TEST_F(PositionDialogs, ZeroLossConfirmedUnchangedPutsThePeakAtZero) {
    fill(1, peakAt(40, 5), 0, 0.5);  // the peak at x = 2.5
    roles(1, 2);
    std::string width;
    spectratest::pressWhenShown(IDOK, [&](HWND dialog) { width = spectratest::textOf(dialog, 1503); });
    EXPECT_EQ(run(&vurCmdZeroLoss), 1);
    const tagSPCSLOT& r = slot(2);
    // The peak's x of 0 + 5 x 0.5 = 2.5 is taken off the start, which gives -2.5 and puts channel
    // 5 at 0.
    EXPECT_DOUBLE_EQ(r.header.xStart, -2.5);
    EXPECT_DOUBLE_EQ(vurChannelToX(r.header, 5), 0.0);
    EXPECT_EQ(r.header.channels, 40u);
    EXPECT_FALSE(width.empty());
    EXPECT_EQ(slot(1).first, 0) << "the source's zoom comes back";
    EXPECT_EQ(slot(1).last, 39);
}

TEST_F(PositionDialogs, ZeroLossZoomAndWidthAtHalfMaximum) {
    // A triangular peak 0, 2, 4, 2, 0: width x(3) - x(1) = 2.
    std::vector<double> v(1024, 0.0);
    v[0] = 0, v[1] = 2, v[2] = 4, v[3] = 2, v[4] = 0;
    fill(1, v, 0, 1);
    roles(1, 2);
    std::string width;
    LONG first = -1, last = -1;
    spectratest::pressWhenShown(IDCANCEL, [&](HWND dialog) {
        width = spectratest::textOf(dialog, 1503);
        // The displayed range has to be read while the dialog is up, because the command puts the
        // old one back on closing.
        first = slot(1).first;
        last = slot(1).last;
    });
    fill(2, {1, 2, 3}, 0, 1, "Kept");
    EXPECT_EQ(run(&vurCmdZeroLoss), 2) << "a cancelled calibration";
    EXPECT_EQ(width, "2.0");
    EXPECT_EQ(first, 0);
    // The range 0 .. 21 holds 22 channels, as does 1002 .. 1023 below. Near an end of the spectrum
    // the window is moved inwards, not cut short.
    EXPECT_EQ(last, 21) << "a peak at channel 2 with w = 10";
    EXPECT_STREQ(slot(2).header.title, "Kept");
    EXPECT_EQ(slot(1).last, 1023);
    // A peak at the last channel of 1024 channels zooms onto 1002 .. 1023.
    std::vector<double> end(1024, 1.0);
    end[1023] = 50;
    slot(1).modified = 0;
    fill(1, end, 0, 1);
    spectratest::pressWhenShown(IDCANCEL, [&](HWND) {
        first = slot(1).first;
        last = slot(1).last;
    });
    run(&vurCmdZeroLoss);
    EXPECT_EQ(first, 1002);
    EXPECT_EQ(last, 1023);
}

TEST_F(PositionDialogs, ZeroLossPositionPickedWithTheMouse) {
    fill(1, peakAt(100, 50), 0, 1);
    roles(1, 2);
    std::string position;
    // Button 1501 leaves the dialog for a pick in the spectrum view.
    spectratest::pressWhenShown(1501);
    whenPicking([&] {
        postAtChannel(WM_MOUSEMOVE, 45);
        // Released two channels away from the last move, so the result 47 shows that the release
        // decides the position.
        postAtChannel(WM_LBUTTONUP, 47);
        // Queued during the pick, so that it meets the reopened dialog and not the first one,
        // which was left with 1501.
        spectratest::pressWhenShown(IDOK, [&](HWND dialog) { position = spectratest::textOf(dialog, 1500); });
    });
    EXPECT_EQ(run(&vurCmdZeroLoss), 1);
    EXPECT_EQ(position, "47") << "the dialog reopens with the picked position";
    // The picked 47 becomes zero although the peak lies at 50: a position chosen by hand goes
    // before the one found.
    EXPECT_DOUBLE_EQ(slot(2).header.xStart, -47);
}

TEST_F(PositionDialogs, XShiftMovesTheAxis) {
    fill(1, peakAt(200, 20), 10, 1);
    roles(1, 2);
    spectratest::pressWhenShown(IDOK, [](HWND dialog) {
        spectratest::typeInto(dialog, 1615, "60");
        spectratest::typeInto(dialog, 1616, "0");
    });
    EXPECT_EQ(run(&vurShiftX), 1);
    // The x value 60 becomes 0, so the whole axis moves by -60 and the start goes from 10 to -50.
    EXPECT_DOUBLE_EQ(slot(2).header.xStart, 10 - 60.0);
    EXPECT_EQ(slot(2).labels.size(), slot(1).labels.size());
}

TEST_F(PositionDialogs, TwoPointCalibration) {
    fill(1, peakAt(1024, 20), 0, 1);
    roles(1, 2);
    // Channels 100 and 200 become 1000 and 1500; the new values keep two
    // steps apart, so the upper one goes first.
    const auto calibrate = [](HWND dialog) {
        spectratest::typeInto(dialog, 1600, "100");
        spectratest::typeInto(dialog, 1601, "200");
        spectratest::typeInto(dialog, 1607, "1500");
        spectratest::typeInto(dialog, 1606, "1000");
    };
    spectratest::pressWhenShown(IDOK, calibrate);
    EXPECT_EQ(run(&vurCalibrateTwoPoints), 1);
    // The step is (1500 - 1000) / (200 - 100) = 5, the start 1000 - 100 x 5 = 500 and the end 500
    // + 1023 x 5 = 5615.
    EXPECT_DOUBLE_EQ(slot(2).header.xStep, 5);
    EXPECT_DOUBLE_EQ(slot(2).header.xStart, 500);
    EXPECT_DOUBLE_EQ(slot(2).header.xEnd, 5615);
    // From a displayed range starting at channel 50: x start 1000 - 50 x 5.
    slot(1).useDisplayed = 1;
    // The three fields have to agree: 549 - 50 + 1 = 500 channels, which is also the length of the
    // result.
    slot(1).first = 50;
    slot(1).last = 549;
    slot(1).count = 500;
    roles(1, 3);
    spectratest::pressWhenShown(IDOK, calibrate);
    EXPECT_EQ(run(&vurCalibrateTwoPoints), 1);
    EXPECT_EQ(slot(3).header.channels, 500u);
    EXPECT_DOUBLE_EQ(slot(3).header.xStart, 750);
}

TEST_F(PositionDialogs, NormalisationModes) {
    struct Case {
        std::vector<double> values;
        DWORD mode;
        const char* target;
        const char* position;  // mode 1
        std::vector<double> expected;
        UINT refusal;
    };
    // Mode 0 scales the largest magnitude to the target and keeps the signs: with -8 as the
    // extreme, 2 becomes 2 / 8 = 0.25. A spectrum of zeros stays as it is. Mode 1 scales the value
    // at the position to the target: 4 becomes 100, so the factor is 25. A zero at that position
    // allows no factor and is refused.
    const Case cases[] = {
        {{-8, 2, 5}, 0, "1", nullptr, {-1, 0.25, 0.625}, 0},
        {{0, 0, 0}, 0, "3", nullptr, {0, 0, 0}, 0},
        {{1, 4, 2, 3}, 1, "100", "1", {25, 100, 50, 75}, 0},
        {{1, 0, 2, 3}, 1, "100", "1", {}, 3035},
    };
    for (const Case& c : cases) {
        fill(1, c.values, 0, 1);
        slot(2).modified = 0;
        fill(2, {9}, 0, 1, "Kept");
        roles(1, 2);
        spectratest::pressWhenShown(IDOK, [&](HWND dialog) {
            CheckRadioButton(dialog, 2300, 2301, 2300 + static_cast<int>(c.mode));
            // CheckRadioButton changes the buttons without notifying the dialog, so the click
            // message is sent as well to make it take up the mode before the fields are filled.
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(2300 + c.mode, BN_CLICKED), 0);
            spectratest::typeInto(dialog, 2304, c.target);
            if (c.position) spectratest::typeInto(dialog, 2302, c.position);
        });
        if (c.refusal) answers = {IDOK};
        const LRESULT answer = run(&vurNormalize);
        if (c.refusal) {
            EXPECT_EQ(answer, 0);
            EXPECT_EQ(boxes.back(), vurString(c.refusal));
            EXPECT_STREQ(slot(2).header.title, "Kept");
            continue;
        }
        ASSERT_EQ(answer, 1);
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_DOUBLE_EQ(slot(2).values[i], c.expected[i]);
    }
}

TEST_F(PositionDialogs, LinearCorrectionCancelKeepsTheParameters) {
    fill(1, {1, 2, 3}, 0, 1);
    roles(1, 2);
    spectratest::pressWhenShown(IDOK, [](HWND dialog) {
        spectratest::typeInto(dialog, 1700, "2");
        spectratest::typeInto(dialog, 1701, "-1");
    });
    ASSERT_EQ(run(&vurLinearCorrection), 1);
    // Field 1700 is the factor and 1701 the offset: 2 x 1 - 1 = 1, 2 x 2 - 1 = 3 and 2 x 3 - 1 =
    // 5.
    EXPECT_EQ(slot(2).values, (std::vector<double>{1, 3, 5}));
    std::string shown;
    roles(1, 3);
    spectratest::pressWhenShown(IDCANCEL, [](HWND dialog) { spectratest::typeInto(dialog, 1700, "7"); });
    EXPECT_EQ(run(&vurLinearCorrection), IDCANCEL);
    roles(1, 3);
    spectratest::pressWhenShown(IDOK, [&](HWND dialog) { shown = spectratest::textOf(dialog, 1700); });
    ASSERT_EQ(run(&vurLinearCorrection), 1);
    EXPECT_EQ(shown, "2") << "the cancelled edit was not kept";
}

TEST_F(PositionDialogs, PickIsAbortedByPropertyTwentyNine) {
    fill(1, peakAt(100, 50), 0, 1);
    activate(1);
    vurShowSlot(0);
    double x = 123;
    whenPicking([] {
        postAtChannel(WM_MOUSEMOVE, 30);
        spectra::module().pickAbort = 1;
        // Setting the flag puts nothing in the queue. The empty message gives a loop waiting for
        // input something to fetch, after which it can notice the flag.
        PostMessage(viewWindow(), WM_NULL, 0, 0);
    });
    EXPECT_EQ(vurPickPosition(0, 0, &x), 0);
    EXPECT_EQ(x, 123) << "unchanged after an abort";
}

namespace {

// The second argument of vurMeasure selects the tool. These wrappers fix it, since run() takes a
// handler with the command record as its one parameter.
LRESULT slopeTool(tagHOSACMD* c) { return vurMeasure(c, 5); }
LRESULT distanceTool(tagHOSACMD* c) { return vurMeasure(c, 1); }
LRESULT lengthTool(tagHOSACMD* c) { return vurMeasure(c, 2); }

double cell(HWND sheet, int row, int column) {
    // A start value that no test expects, so a cell that was not read cannot pass for a result.
    double v = -12345;
    shGetDbl(sheet, row, column, &v);
    return v;
}

std::string text(HWND sheet, int row, int column) {
    char t[80] = "";
    shGetStr(sheet, row, column, t, sizeof t);
    return t;
}

}  // namespace

TEST_F(PositionDialogs, SlopeToolWritesARowIntoTheSelectedColumns) {
    std::vector<double> v(200);
    // With x = 100 + i, channel 0 is the point (100, 5) and channel 10 the point (110, 25). This
    // gives dx = 10, dy = 20, a slope of 2 and an intercept of 5 - 2 x 100 = -195.
    for (size_t i = 0; i < v.size(); ++i) v[i] = 5 + 2.0 * i;
    fill(1, v, 100, 1);
    activate(1);
    vurShowSlot(0);
    HWND sheet = shCreateWindow("Results", 0, 0);
    ASSERT_NE(sheet, nullptr);
    shSetSelection(sheet, 2, 3);  // an empty column 3
    whenPicking([] {
        pickChannel(0);
        pickChannel(10);
        postAtChannel(WM_RBUTTONUP, 50);  // the next point A cancelled
    });
    answers = {IDYES};  // end the tool
    EXPECT_EQ(run(&slopeTool), 1);
    EXPECT_EQ(text(sheet, 0, 3), "eV") << "units in row 0";
    EXPECT_EQ(text(sheet, 0, 5), "counts / eV");
    EXPECT_DOUBLE_EQ(cell(sheet, 1, 3), 100);
    EXPECT_DOUBLE_EQ(cell(sheet, 1, 4), 110);
    EXPECT_DOUBLE_EQ(cell(sheet, 1, 5), 2) << "slope";
    EXPECT_DOUBLE_EQ(cell(sheet, 1, 6), 10) << "dx";
    EXPECT_DOUBLE_EQ(cell(sheet, 1, 7), 20) << "dy";
    EXPECT_DOUBLE_EQ(cell(sheet, 1, 8), -195) << "intercept";
    ASSERT_EQ(slot(1).labels.size(), 2u);
    EXPECT_STREQ(slot(1).labels[0].text, "A1");
    EXPECT_STREQ(slot(1).labels[1].text, "B1");
    // Appending to the block continues below its last row; other units are refused.
    shSetSelection(sheet, 2, 3);
    whenPicking([] {
        pickChannel(20);
        pickChannel(25);
        postAtChannel(WM_RBUTTONUP, 50);
    });
    answers = {IDYES};
    EXPECT_EQ(run(&slopeTool), 1);
    EXPECT_DOUBLE_EQ(cell(sheet, 2, 3), 120);
    shSetSelection(sheet, 2, 3);
    answers = {IDOK};
    // No picks are queued here: the columns already carry the slope tool's units, and the distance
    // tool has to refuse them before it waits for the mouse.
    EXPECT_EQ(run(&distanceTool), 2) << "the units row does not match";
    EXPECT_EQ(boxes.back(), vurString(3023));
}

TEST_F(PositionDialogs, MeasuringStartsAndMovesOnAsTheDisplayAllows) {
    // 200 displayed channels from 0: A starts at 100, B at 120; after a row
    // with B = 150 the next A starts at 130.
    fill(1, std::vector<double>(200, 1.0), 0, 1);
    activate(1);
    vurShowSlot(0);
    HWND sheet = shCreateWindow("Results", 0, 0);
    shSetSelection(sheet, 2, 0);
    whenPicking([] {
        pickChannel(100);
        postAtChannel(WM_MOUSEMOVE, 150);
        postAtChannel(WM_LBUTTONDOWN, 150);
        postAtChannel(WM_RBUTTONUP, 150);
    });
    answers = {IDYES};
    EXPECT_EQ(run(&distanceTool), 1);
    // The block starts at column 0 with A and B, so column 2 holds the distance 150 - 100.
    EXPECT_DOUBLE_EQ(cell(sheet, 1, 2), 50);
    // The length tool needs one unit on both axes.
    answers = {IDOK};
    EXPECT_EQ(run(&lengthTool), 0);
}

namespace {

LRESULT edgeStrip(tagHOSACMD* c) { return vurCmdEdgeStripping(c); }

// A power-law background 1e4 x^-2 with an edge of 50 from x = 60 on.
std::vector<double> edgeSpectrum(size_t n, double start, double step) {
    std::vector<double> v(n);
    for (size_t i = 0; i < n; ++i) {
        const double x = start + step * double(i);
        // The power law has no value at x = 0, so that channel gets 0. With a start of 0 this is
        // channel 0, and the stripping test expects the display to begin at channel 1.
        v[i] = x > 0 ? 1e4 / (x * x) + (x >= 60 ? 50.0 : 0.0) : 0.0;
    }
    return v;
}

}  // namespace

TEST_F(PositionDialogs, EdgeStrippingRemovesAPowerLawBackground) {
    fill(1, edgeSpectrum(200, 0, 0.5), 0, 0.5);
    roles(1, 2);
    std::string lower;
    spectratest::pressWhenShown(IDOK, [&](HWND dialog) {
        SendDlgItemMessage(dialog, 1412, CB_SETCURSEL, 1, 0);
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the dialog would not learn of the new model
        // without this message.
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(1412, CBN_SELCHANGE), 0);
        spectratest::typeInto(dialog, 1404, "50");
        spectratest::typeInto(dialog, 1401, "50");  // equal: two steps below the upper position
        lower = spectratest::textOf(dialog, 1401);
        // The fit range 20 to 50 ends below the edge at 60, so the background is fitted without
        // any part of the edge.
        spectratest::typeInto(dialog, 1401, "20");
    });
    EXPECT_EQ(run(&edgeStrip), 1);
    EXPECT_EQ(lower, "49");
    EXPECT_EQ(slot(1).first, 1) << "the display starts at the channel of x = 0.5";
    const tagSPCSLOT& r = slot(2);
    EXPECT_DOUBLE_EQ(r.header.xStart, 0.5) << "the result starts at that channel";
    ASSERT_EQ(r.header.channels, 199u);
    // Result channel i lies at x = 0.5 + 0.5 x i, so channels 40 to 99 cover 20.5 to 50, inside
    // the fit range. Channel 150 lies at 75.5, beyond the edge, and keeps its 50.
    for (size_t i = 40; i < 100; ++i) EXPECT_NEAR(r.values[i], 0.0, 1e-6) << "background gone at " << i;
    EXPECT_NEAR(r.values[150], 50.0, 1e-6) << "the edge stays";
}

TEST_F(PositionDialogs, EdgeStrippingParametersForAnotherModule) {
    fill(1, edgeSpectrum(200, 10, 0.5), 10, 0.5);
    roles(1, 2);
    struct Case {
        DWORD mode;
        int shownModel;
        DWORD written;
    };
    // The mode written back belongs to the model shown in the list: 3 shows model 0 and stays 3,
    // while 7 shows model 1 and comes back as 2.
    for (const Case& c : {Case{3, 0, 3}, Case{7, 1, 2}}) {
        int model = -1;
        spectratest::pressWhenShown(IDOK, [&](HWND dialog) {
            model = static_cast<int>(SendDlgItemMessage(dialog, 1412, CB_GETCURSEL, 0, 0));
        });
        double lower = 20, upper = 50, a = 0, b = 0;
        DWORD mode = c.mode;
        EXPECT_EQ(vurDefineEdgeStripPara(&lower, &upper, &mode, &a, &b), 1u);
        EXPECT_EQ(model, c.shownModel);
        EXPECT_EQ(mode, c.written);
        EXPECT_DOUBLE_EQ(lower, 20);
        EXPECT_DOUBLE_EQ(upper, 50);
        // In mode 2 the background is a x^b, so the fit has to find the 1e4 and -2 that
        // edgeSpectrum used.
        if (c.written == 2) {
            EXPECT_NEAR(a, 1e4, 1e-3);
            EXPECT_NEAR(b, -2, 1e-9);
        }
    }
}

TEST_F(PositionDialogs, DeconvolutionDialogCancelAndRefusedOk) {
    std::vector<double> v(300);
    for (int i = 0; i < 300; ++i)
        v[i] = 1000 * std::exp(-0.5 * (i - 40) * (i - 40) / 9.0) + 60 * std::exp(-0.5 * (i - 100) * (i - 100) / 200.0) + 1;
    // The main peak at channel 40 lies at -4 + 40 x 0.1 = 0, and the small broad one at channel
    // 100 lies at x = 2.
    fill(1, v, -4, 0.1);
    roles(1, 2);
    // Cancel after moving the peak and the real parameter and typing an iteration count.
    spectratest::pressWhenShown(IDCANCEL, [](HWND dialog) {
        spectratest::typeInto(dialog, 1307, "-3");
        spectratest::typeInto(dialog, 1303, "5");
        spectratest::typeInto(dialog, 1302, "7");
    });
    EXPECT_EQ(vurDeconvolution(0, 0), 0u);
    EXPECT_EQ(slot(2).inUse, 0u);
    EXPECT_EQ(slot(1).first, 0) << "the zoom is undone";
    EXPECT_EQ(slot(1).last, 299);
    // OK with the minimum left of the peak: message 3013, the dialog stays; then OK.
    std::string peak;
    spectratest::pressWhenShown(IDOK, [&](HWND dialog) {
        peak = spectratest::textOf(dialog, 1309);
        // The radio buttons decide which position field 1307 edits; with 1305 it is the minimum.
        // At -3.5 it is left of the peak at 0, which OK refuses.
        CheckRadioButton(dialog, 1304, 1305, 1305);
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(1305, BN_CLICKED), 0);
        spectratest::typeInto(dialog, 1307, "-3.5");
        // Queued from within the first callback, so it acts after the refused OK. The minimum at 1
        // is right of the peak, and the second OK goes through.
        spectratest::pressWhenShown(IDOK, [](HWND again) {
            CheckRadioButton(again, 1304, 1305, 1305);
            SendMessage(again, WM_COMMAND, MAKEWPARAM(1305, BN_CLICKED), 0);
            spectratest::typeInto(again, 1307, "1");
        });
    });
    answers = {IDOK};
    EXPECT_EQ(vurDeconvolution(0, 0), 1u);
    EXPECT_EQ(peak, "0.0") << "the peak position found anew, not the cancelled one";
    EXPECT_EQ(boxes.back(), vurString(3013));
    // The result begins at the peak, channel 40, so 300 - 40 = 260 channels remain and the first
    // one has x = 0.
    EXPECT_EQ(slot(2).header.channels, 260u) << "n - the peak channel";
    EXPECT_DOUBLE_EQ(slot(2).header.xStart, 0);
}

TEST_F(PositionDialogs, WorkOverlaysAreDrawnOnThePlainView) {
    mainFrame->ShowWindow(SW_SHOWNORMAL);
    vurActivateFrame();  // shown, not minimised
    drainQueue();
    // A flat curve of zeros stays at the bottom of the 0 .. 100 range set below, so the columns
    // tested are mostly white.
    fill(1, std::vector<double>(101, 0.0), 0, 1);
    activate(1);
    vurShowSlot(0);
    slot(1).yMinimum = 0;
    slot(1).yMaximum = 100;
    HWND view = viewWindow();
    const std::string png = (orvtest::tempDir() / "overlays.png").string();
    // Counts the pixels of a colour about the column of a channel in the view's picture.
    auto column = [&](LONG channel, QRgb colour) {
        EXPECT_TRUE(winRenderWindowToImage(view, png.c_str()));
        QImage picture(QString::fromStdString(png));
        // The column alone is used from the converted point; the logical height 5000 is merely a
        // value to convert.
        const POINT p = vurLogicalToView({vurChannelToLogX(slot(1), channel, vurXUnitsPerChannel(slot(1))), 5000});
        int count = 0;
        // The line may fall on a neighbouring pixel column.
        for (int x = std::max(0, int(p.x) - 1); x <= std::min(picture.width() - 1, int(p.x) + 1); ++x)
            for (int y = 0; y < picture.height(); ++y) count += picture.pixel(x, y) == colour;
        return count;
    };
    // Axes and other drawing may already put black pixels in this column, so the marker is judged
    // by the increase.
    const int before = column(40, qRgb(0, 0, 0));
    // The two positions each have a flag behind them: 40 is switched on with 1, 70 is switched off
    // with 0.
    vurSetWorkBand(-1, 0, 0, 40.0, 1, 70.0, 0);
    vurInvalidateGraph(0);
    EXPECT_GT(column(40, qRgb(0, 0, 0)), before + 50) << "the marker line";
    EXPECT_LT(column(70, qRgb(0, 0, 0)), 20) << "the second marker is not shown";
    vurSetWorkBand(-1, 0, 0, 0, 0, 0, 0);
    // Counted anew after the marker is gone, as the baseline for both the highlighting and its
    // removal.
    const int plain = column(25, qRgb(0, 0, 0));
    vurSetRangeMarker(1, 20, 30, 0);
    EXPECT_GT(column(25, qRgb(0, 0, 0)), plain + 100) << "the highlighted range is inverted: white turns black";
    // A last channel below the first one means no range. The count has to match the baseline
    // exactly, so no inverted pixels may be left behind.
    vurSetRangeMarker(0, 0, -1, 1);
    EXPECT_EQ(column(25, qRgb(0, 0, 0)), plain);
}

TEST_F(PositionDialogs, RangeEdgeKeepsTwoChannelsFromTheOtherEdge) {
    fill(1, std::vector<double>(100, 1.0), 0, 1);
    activate(1);
    vurShowSlot(0);
    LONG right = 60;
    whenPicking([] {
        postAtChannel(WM_MOUSEMOVE, 30);
        // Channel 21 is just one right of the left edge at 20, so the result is held at 20 + 2 =
        // 22.
        postAtChannel(WM_LBUTTONUP, 21);
    });
    vurPickRangeEdge(slot(1), 1, &right, 20, 1);
    EXPECT_EQ(right, 22) << "the right edge stays two channels right of the left one";
    LONG left = 10;
    whenPicking([] { postAtChannel(WM_LBUTTONUP, 5); });
    // Here the left edge is moved, with the right one at 22. The limit is 22 - 2 = 20, so the
    // released channel 5 is taken as it is.
    vurPickRangeEdge(slot(1), 0, &left, 22, 1);
    EXPECT_EQ(left, 5);
}
