// The profile distances driven with posted mouse input on the profile
// image: flank distances of a bar of known calibrated width ("Edge" and
// "Regression", searched forwards and backwards, bright and dark bars),
// a threshold change replacing the last row, simple distances along the
// curve with the status bar, and the undo stack (rows and marks taken
// back, an exchanged sheet refused, at most 127 steps).
#include <afx/bars.h>
#include <kpx/overlays.h>
#include <orvtest/orvtest.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "profile_fixture.h"

// A namespace of its own: the tests are compiled together in one unit.
namespace profile_distance_test {

constexpr double kScale = 0.5;  // µm a pixel
constexpr int kWidth = 64, kHeight = 32;
// A bar from x = 20 to x = 40 at half height: ramps of four pixels from 20
// to 200 and back, whose middles lie on 20 and 40. 20 pixels are 10 µm.
constexpr double kBarWidth = 20 * kScale;

int bar(int x, int /*y*/) {
    const double rise = std::clamp(std::min(x - 18, 42 - x) / 4.0, 0.0, 1.0);
    return int(std::lround(20 + 180 * rise));
}

int darkBar(int x, int y) { return 220 - bar(x, y); }

// Keys of the cross-hair: Shift for a maximum, Ctrl to search forwards.
constexpr WPARAM kMaximum = MK_SHIFT;
constexpr WPARAM kForward = MK_CONTROL;

class ProfileDistance : public ProfileFixture {
protected:
    // The row profile across the bar, its image shown for the tools.
    void acrossBar(int (*f)(int, int)) {
        measure(kWidth, kHeight, f, kScale);
        controller->SetMaximize(TRUE);
        profileAlong(0, 16, kWidth - 1, 16);
        viewProfileImage();
    }
    // The profile image row of a level (percent of the value range).
    int levelRow(int percent) const { return controller->GetDiagramBottom() - 256 * percent / 100; }
    int curveRow(int sample) const { return controller->ValueToDiagramY(controller->GetValues()[sample]); }
    int layerRecords() const {
        HOVRDC context = ovrGetDC(profileImage, 7, 0);
        const int position = ovrGetRecordPos(context);
        ovrReleaseDC(context);
        return position;
    }
    // One flank distance from two clicks, the tool ended with the right
    // button.
    int flankDistance(int x1, WPARAM keys1, int x2, WPARAM keys2) {
        controller->SetKind(BMPX_MEASURE_PROFILE_FLANK);
        click(x1, levelRow(50), keys1);
        click(x2, levelRow(50), keys2);
        rightClick();
        return controller->Measure();
    }
};

TEST_F(ProfileDistance, FlankDistancesGiveTheBarWidthWhicheverWayTheySearch) {
    struct Case {
        const char* what;
        int (*image)(int, int);
        uint32_t mode;
        int x1;
        WPARAM keys1;
        int x2;
        WPARAM keys2;
    } cases[] = {
        {"Edge, forwards then backwards", bar, BMPX_PROFILE_EDGE, 8, kMaximum | kForward, 55, kMaximum},
        {"Edge, backwards then forwards", bar, BMPX_PROFILE_EDGE, 55, kMaximum, 8, kMaximum | kForward},
        {"Regression, forwards then backwards", bar, BMPX_PROFILE_REGRESSION, 8, kMaximum | kForward, 55, kMaximum},
        {"Regression, backwards then forwards", bar, BMPX_PROFILE_REGRESSION, 55, kMaximum, 8, kMaximum | kForward},
        {"a dark bar, Edge", darkBar, BMPX_PROFILE_EDGE, 8, kForward, 55, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        acrossBar(c.image);
        controller->SetThresholdMode(c.mode);
        ASSERT_EQ(flankDistance(c.x1, c.keys1, c.x2, c.keys2), 1);
        ASSERT_EQ(dataRows(), 1);
        // Within half a sample of the calibrated width.
        EXPECT_NEAR(cell(1, 2), kBarWidth, kScale / 2);
        EXPECT_NEAR(cell(1, 3), 0.0, 1.0) << "both edges at half height";
        EXPECT_EQ(controller->GetFlank(0).clickIndex, c.x1);
        EXPECT_EQ(controller->GetFlank(1).direction, (c.keys2 & kForward) != 0 ? 1 : 0);
        EXPECT_EQ(controller->GetFlank(0).peakKind, (c.keys1 & kMaximum) != 0 ? 1 : 0);
        TearDown();
        SetUp();
    }
}

TEST_F(ProfileDistance, ProfileImageShowsStripCurveAndMarks) {
    acrossBar(bar);
    controller->SetShowYAxis(TRUE);
    ASSERT_EQ(controller->DrawProfileDiagram(), 1);
    ASSERT_EQ(flankDistance(8, kMaximum | kForward, 55, kMaximum), 1);
    const std::string png = (orvtest::tempDir() / "profile_image.png").string();
    ASSERT_TRUE(winRenderWindowToImage(view, png.c_str()));
    // The strip's bar and background (the 32 rows of the image around row
    // 64), the profile line along row 64 in the cursor colour, the curve
    // (white) on the plateau and at the foot, and black beyond the image
    // and away from the curve.
    struct Place {
        int x, y;
        const char* rgb;
    } places[] = {
        {30, 55, "200 200 200"},  {5, 55, "20 20 20"},     {30, 75, "200 200 200"}, {5, 64, "0 255 255"},
        {26, 207, "255 255 255"}, {5, 463, "255 255 255"}, {30, 20, "0 0 0"},       {45, 300, "0 0 0"},
    };
    std::vector<std::string> args{(orvtest::sourceDir() / "pixutil/tests/png_pixels.py").string(), png};
    for (const Place& p : places) {
        args.push_back(std::to_string(p.x));
        args.push_back(std::to_string(p.y));
    }
    const orvtest::ToolResult run = orvtest::runTool(orvtest::kPython, args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::istringstream lines(run.out);
    for (const Place& p : places) {
        std::string line;
        std::getline(lines, line);
        EXPECT_EQ(line, p.rgb) << p.x << "," << p.y;
    }
}

TEST_F(ProfileDistance, RegressionMarksEachFlankWithTwoMoreLines) {
    int records[2] = {};
    for (uint32_t mode : {BMPX_PROFILE_EDGE, BMPX_PROFILE_REGRESSION}) {
        acrossBar(bar);
        controller->SetThresholdMode(mode);
        const int before = layerRecords();
        ASSERT_EQ(flankDistance(8, kMaximum | kForward, 55, kMaximum), 1);
        records[mode == BMPX_PROFILE_REGRESSION ? 1 : 0] = layerRecords() - before;
        TearDown();
        SetUp();
    }
    EXPECT_GE(records[1] - records[0], 4);
}

TEST_F(ProfileDistance, ClicksWithoutAFlankBeepAndAreAskedAgain) {
    acrossBar(bar);
    controller->SetKind(BMPX_MEASURE_PROFILE_FLANK);
    // Forwards from behind the bar there is no rising flank left.
    click(60, levelRow(50), kMaximum | kForward);
    click(8, levelRow(50), kMaximum | kForward);
    click(55, levelRow(50), kMaximum);
    rightClick();
    ASSERT_EQ(controller->Measure(), 1);
    ASSERT_EQ(dataRows(), 1);
    EXPECT_NEAR(cell(1, 2), kBarWidth, kScale / 2);
    // Nothing clicked: nothing measured.
    rightClick();
    EXPECT_EQ(controller->Measure(), 0);
}

TEST_F(ProfileDistance, ThresholdChangeReplacesTheLastRow) {
    acrossBar(bar);
    ASSERT_EQ(flankDistance(8, kMaximum | kForward, 55, kMaximum), 1);
    ASSERT_EQ(flankDistance(8, kMaximum | kForward, 55, kMaximum), 1);
    ASSERT_EQ(dataRows(), 2);
    // The threshold counts from the peak's top: at 25 % the first edge lies
    // at three quarters of the height, one pixel further in (x = 21).
    controller->SetThreshold1(25);
    ASSERT_EQ(controller->ReevaluateFlankDistance(TRUE), 1);
    ASSERT_EQ(dataRows(), 2);
    EXPECT_NEAR(cell(1, 2), kBarWidth, kScale / 2);
    EXPECT_NEAR(cell(2, 2), kBarWidth - kScale, kScale / 2);
    // Without replacing a row is added.
    controller->SetThreshold2(25);
    ASSERT_EQ(controller->ReevaluateFlankDistance(FALSE), 1);
    ASSERT_EQ(dataRows(), 3);
    EXPECT_NEAR(cell(3, 2), kBarWidth - 2 * kScale, kScale / 2);
    // Only flank distances are re-evaluated.
    controller->SetKind(BMPX_MEASURE_PROFILE);
    EXPECT_EQ(controller->ReevaluateFlankDistance(TRUE), 0);
}

TEST_F(ProfileDistance, SimpleDistancesFollowTheCurve) {
    acrossBar(bar);
    controller->SetKind(BMPX_MEASURE_PROFILE);
    // Two places of the curve, then the same place twice.
    for (int x : {10, 30, 25, 25}) {
        move(x, curveRow(x));
        click(x, curveRow(x));
    }
    // Clicks beside the curve snap to its nearest point: beside the rising
    // ramp at half height (a hair right of sample 20) and above the foot.
    click(25, curveRow(20));
    click(3, curveRow(3) - 8);
    rightClick();
    ASSERT_EQ(controller->Measure(), 1);
    ASSERT_EQ(dataRows(), 3);
    const double* v = controller->GetValues();
    EXPECT_NEAR(cell(1, 2), 20 * kScale, 1e-9);
    EXPECT_NEAR(cell(1, 3), std::fabs(v[30] - v[10]), 1e-9);
    EXPECT_EQ(cell(2, 2), 0.0);
    EXPECT_EQ(cell(2, 3), 0.0);
    EXPECT_NEAR(cell(3, 2), 17 * kScale, 0.01);
    EXPECT_NEAR(cell(3, 3), v[20] - v[3], 0.1);
    EXPECT_EQ(controller->LastRow(), 4u);
}

TEST_F(ProfileDistance, StatusBarShowsThePlaceOnTheCurve) {
    acrossBar(bar);
    HWND bar = ::GetDlgItem(mainWindow()->m_hWnd, AFX_IDW_STATUS_BAR);
    ASSERT_NE(bar, nullptr);
    double position = 0.0, value = 0.0;
    // Between samples the value is interpolated; at the last one it is its own.
    ASSERT_EQ(controller->ShowProfilePosition(19.5, &position, &value), 1);
    EXPECT_NEAR(position, 19.5 * kScale, 1e-12);
    EXPECT_NEAR(value, (controller->GetValues()[19] + controller->GetValues()[20]) / 2, 1e-12);
    char shown[256] = {};
    ::GetWindowText(bar, shown, sizeof shown);
    EXPECT_STREQ(shown, "Position=9.750 µm, Z=87.500 ");
    controller->ShowProfilePosition(kWidth - 1, &position, &value);
    EXPECT_EQ(value, controller->GetValues()[kWidth - 1]);
}

TEST_F(ProfileDistance, UndoTakesBackRowsAndMarks) {
    acrossBar(bar);
    controller->SetKind(BMPX_MEASURE_PROFILE);
    EXPECT_EQ(controller->Undo(TRUE), 0);
    const int empty = layerRecords();
    click(10, curveRow(10));
    click(30, curveRow(30));
    click(12, curveRow(12));
    click(40, curveRow(40));
    rightClick();
    ASSERT_EQ(controller->Measure(), 1);
    ASSERT_EQ(dataRows(), 2);
    EXPECT_EQ(controller->Undo(TRUE), 1);
    EXPECT_EQ(controller->Undo(FALSE), 1);
    EXPECT_EQ(dataRows(), 1);
    EXPECT_GT(layerRecords(), empty);
    EXPECT_EQ(controller->Undo(FALSE), 1);
    EXPECT_EQ(dataRows(), 0);
    EXPECT_EQ(layerRecords(), empty);
    EXPECT_EQ(controller->Undo(FALSE), 0);
}

TEST_F(ProfileDistance, UndoRefusesAnExchangedSheet) {
    acrossBar(bar);
    controller->SetKind(BMPX_MEASURE_PROFILE);
    click(10, curveRow(10));
    click(30, curveRow(30));
    rightClick();
    ASSERT_EQ(controller->Measure(), 1);
    // The operator closes the sheet; the next distance opens a new one.
    const HWND first = sheet();
    shDestroyWindow(first);
    click(12, curveRow(12));
    click(40, curveRow(40));
    rightClick();
    ASSERT_EQ(controller->Measure(), 1);
    ASSERT_NE(sheet(), first);
    EXPECT_EQ(controller->Undo(FALSE), 1);
    const int marks = layerRecords();
    EXPECT_EQ(controller->Undo(FALSE), 0);
    EXPECT_EQ(layerRecords(), marks) << "the first distance's marks stay";
    EXPECT_EQ(controller->Undo(TRUE), 0);
}

TEST_F(ProfileDistance, AtMost127StepsAreKept) {
    acrossBar(bar);
    controller->SetKind(BMPX_MEASURE_PROFILE);
    controller->StartNewTable(FALSE);
    ASSERT_NE(sheet(), nullptr);
    for (int i = 0; i < 130; ++i) {
        controller->RecordUndoState();
        controller->PushUndo();
    }
    int undone = 0;
    while (controller->Undo(FALSE) == 1) ++undone;
    EXPECT_EQ(undone, 127);
}

}  // namespace profile_distance_test
