// The geometric measurement controller driven by a scripted tracker: whole
// runs of every kind into result sheets, point modes, single pass, polygons
// open and closed, the undo stack (pending points, replaced sheets, 128
// entries), coordinate systems, continued sheets, the status bar and the
// settings in the profile (read and written with crudini).
#include <afx/bars.h>
#include <kpx/buffers.h>
#include <orvtest/orvtest.h>
#include <windows.h>
#include <zylsheet/zylsheet.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "meas_controller.h"
#include "result_table.h"
#include "scripted_tracker.h"
#include "windows_fixture.h"

// A namespace of its own: the tests are compiled together in one unit.
namespace geo_controller_test {

// Builds a point in homogeneous form, z = 0 and w = 1, the same layout as the four doubles handed
// to ShowPositionStatus further down.
VEC4 pt(double x, double y) { return {x, y, 0.0, 1.0}; }

// Each test gets a controller wired to a scripted tracker that already shows a 64 x 48 image, and
// no result sheet yet. The tests queue the operator's answers in the tracker first and then call
// the controller, which takes them from there within that one call.
class GeoController : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        image = imgAlloc(64, 48, 1);
        ASSERT_NE(image, KPX_NO_BUFFER);
        tracker = std::make_unique<ScriptedTracker>();
        ASSERT_EQ(tracker->SetImage(image, DWORD(-1)), 1);
        controller = std::make_unique<CGeoMeasController>();
        controller->SetTracker(tracker.get());
        controller->SetImage(image);
        controller->ResetHistory();
        controller->SetReady(1);
    }
    void TearDown() override {
        // The controller goes first because it was handed a bare pointer to the tracker, which the
        // fixture owns. The image is freed last, since both of them were set to it.
        controller.reset();
        tracker.reset();
        imgFree(image);
        WindowsFixture::TearDown();
    }

    HWND sheet() const { return controller->Table() != nullptr ? controller->Table()->GetSheet() : nullptr; }
    // Data rows start at sheet row 1 and the statistics row follows the last of them, so a
    // statistics row of 4 means 3 results. Without a table the count is 0, which lets a test ask
    // before the first result.
    int dataRows() const { return controller->Table() != nullptr ? controller->Table()->GetStatisticsRow() - 1 : 0; }
    double cell(int row, int column) const {
        double value = -1.0;
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void. A failed read
        // is reported with its row and column, and the test runs on.
        EXPECT_TRUE(shGetDbl(sheet(), row, column, &value)) << row << "," << column;
        return value;
    }
    // One run of the kind with the operator's answers; the run ends when
    // the script runs out (519).
    void measure(uint32_t kind, std::initializer_list<VEC4> clicks) {
        // Setting the kind that is already set keeps the sheet, so two calls with kind 1 give two
        // rows in one sheet, while another kind goes to a sheet of its own. A failing ASSERT in
        // here leaves only this helper, not the test that called it.
        controller->SetKind(kind);
        for (const VEC4& p : clicks) tracker->click(p.x, p.y);
        ASSERT_EQ(controller->Measure(), 1);
    }

    WORD image = KPX_NO_BUFFER;
    std::unique_ptr<ScriptedTracker> tracker;
    std::unique_ptr<CGeoMeasController> controller;
};

TEST_F(GeoController, EveryKindWritesItsRowLabelsAndDrawsIt) {
    // The expected values follow from the clicks by hand. Kind 256 from (10,20) to (40,60) has the
    // differences 30 and 40, so the length is 50 and the middle (25,40). Kind 4 passes through
    // three points at distance 10 from the origin: centre (0,0), radius 10, diameter 20, then
    // circumference and area. Kind 32 has its sides on y = 0, x = 12, y = 8 and x = 0: centre
    // (6,4), sides 12 and 8, area 96, perimeter 40, orientation 0.
    struct Row {
        uint32_t kind;
        std::vector<VEC4> clicks;
        std::vector<double> values;  // from sheet column 2 on
        const char* drawing;
    } rows[] = {
        {1, {pt(12, 7)}, {12, 7}, "DrawPoint"},
        {256, {pt(10, 20), pt(40, 60)}, {50, 25, 40}, "DrawSegment"},
        {4, {pt(10, 0), pt(0, 10), pt(-10, 0)}, {0, 0, 10, 20, 62.8318530717958, 314.159265358979}, "DrawCircle"},
        {16, {pt(0, 0), pt(10, 10), pt(0, 10), pt(10, 0)}, {5, 5, 90}, "DrawIntersection"},
        {32, {pt(0, 0), pt(10, 0), pt(12, 3), pt(5, 8), pt(0, 4)}, {6, 4, 12, 8, 96, 40, 0}, "DrawRectangle"},
        {64, {pt(1, 1), pt(4, 5)}, {5, 3, 4, 53.13010235415598}, "DrawPolar"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        controller->SetKind(row.kind);
        // A fresh sheet for each kind makes its result row 1, which both the cell checks and the
        // label text "DrawLabel 8 1" count on.
        controller->NewSheet();
        tracker->drawn.clear();
        for (const VEC4& p : row.clicks) tracker->click(p.x, p.y);
        ASSERT_EQ(controller->Measure(), 1);
        ASSERT_EQ(dataRows(), 1);
        for (size_t i = 0; i < row.values.size(); ++i) EXPECT_NEAR(cell(1, int(2 + i)), row.values[i], 1e-6) << i;
        // The second argument tells two sorts of drawing apart: finished results are recorded with
        // 8, points and shapes still being entered with 4. Label records end in the number of the
        // result's row.
        EXPECT_EQ(tracker->count(row.drawing, 8), 1);
        EXPECT_NE(std::find(tracker->drawn.begin(), tracker->drawn.end(), "DrawLabel 8 1"), tracker->drawn.end());
        EXPECT_EQ(controller->MeasurePoints(), 0);
    }
}

TEST_F(GeoController, ObjectAfterObjectUntilTheRightButtonAndColoursCycle) {
    const DWORD first = tracker->GetMarkColour();
    controller->SetKind(256);
    // Three segments in one run, each from (x,0) to (x,3+x), so the lengths are 3, 13 and 23 and
    // every row can be told from the others.
    for (double x : {0.0, 10.0, 20.0}) {
        tracker->click(x, 0);
        tracker->click(x, 3 + x);
    }
    tracker->answer(516);
    ASSERT_EQ(controller->Measure(), 1);
    ASSERT_EQ(dataRows(), 3);
    EXPECT_NEAR(cell(1, 2), 3, 1e-12);
    EXPECT_NEAR(cell(2, 2), 13, 1e-12);
    EXPECT_NEAR(cell(3, 2), 23, 1e-12);
    // With three results in rows 1 to 3, LastRow gives 4, one more than the number of data rows.
    EXPECT_EQ(controller->LastRow(), 4u);
    EXPECT_NE(tracker->GetMarkColour(), first);
    EXPECT_NE(std::find(tracker->drawn.begin(), tracker->drawn.end(), "DrawLabel 8 3"), tracker->drawn.end());
}

TEST_F(GeoController, InterruptedInputContinuesAndUndoTakesBackPendingPoints) {
    controller->SetKind(256);
    tracker->click(1, 1);
    // The 516 comes after one of the two points that kind 256 needs. Measure still returns 1 and
    // the point stays pending, so the next call continues the same segment.
    tracker->answer(516);
    ASSERT_EQ(controller->Measure(), 1);
    EXPECT_EQ(controller->MeasurePoints(), 1);
    EXPECT_EQ(tracker->count("DrawPoint", 4), 1);
    EXPECT_EQ(controller->CanUndo(), 1);
    // One more click is enough, because (1,1) is still held: the differences to (4,5) are 3 and 4,
    // which gives length 5.
    tracker->click(4, 5);
    ASSERT_EQ(controller->Measure(), 1);
    ASSERT_EQ(dataRows(), 1);
    EXPECT_NEAR(cell(1, 2), 5, 1e-12);

    // A point is left pending again, this time by 519. Undo has to take back this point before it
    // touches the finished row.
    tracker->click(9, 9);
    tracker->answer(519);
    ASSERT_EQ(controller->Measure(), 1);
    ASSERT_EQ(controller->MeasurePoints(), 1);
    EXPECT_EQ(controller->Undo(), 1);
    EXPECT_EQ(controller->MeasurePoints(), 0);
    EXPECT_EQ(dataRows(), 1) << "the last result stays";
}

TEST_F(GeoController, UndoRemovesResultsDrawingsAndRows) {
    EXPECT_EQ(controller->CanUndo(), 0);
    measure(1, {pt(1, 1)});
    // The number of result drawings is noted between the two runs. Undo must come back to exactly
    // this number, which shows that it removes the drawings of one result together with its row.
    const int afterFirst = tracker->resultRecords;
    measure(1, {pt(2, 2)});
    ASSERT_EQ(dataRows(), 2);
    EXPECT_GT(tracker->resultRecords, afterFirst);
    EXPECT_EQ(controller->Undo(), 1);
    EXPECT_EQ(dataRows(), 1);
    EXPECT_EQ(tracker->resultRecords, afterFirst);
    EXPECT_EQ(controller->Undo(), 1);
    EXPECT_EQ(dataRows(), 0);
    EXPECT_EQ(tracker->resultRecords, 0);
    EXPECT_EQ(controller->CanUndo(), 0);
    EXPECT_EQ(controller->Undo(), 0);
}

TEST_F(GeoController, UndoReachesBack127ResultsOfOneRun) {
    controller->SetKind(1);
    // The remainders keep all 130 points inside the 64 x 48 image. They are entered in a single
    // run, so this also shows that each result has its own undo step and not each run.
    for (int i = 0; i < 130; ++i) tracker->click(i % 64, i % 48);
    ASSERT_EQ(controller->Measure(), 1);
    ASSERT_EQ(dataRows(), 130);
    int undone = 0;
    while (controller->Undo() == 1) ++undone;
    // The number of steps is one less than the 128 entries of the stack. Of the 130 results 127
    // can be taken back, so the three oldest rows stay in the sheet.
    EXPECT_EQ(undone, 127);
    EXPECT_EQ(dataRows(), 3);
}

TEST_F(GeoController, UndoAfterTheSheetWasReplacedOnlyResetsTheStack) {
    measure(1, {pt(1, 1)});
    const HWND first = sheet();
    // The sheet is destroyed behind the controller's back, and the next result has to open a new
    // one. The undo entry of the first result then refers to a window that is gone.
    shDestroyWindow(first);
    measure(1, {pt(2, 2)});
    ASSERT_NE(sheet(), first);
    ASSERT_EQ(dataRows(), 1);
    // The first Undo removes the row of the new sheet. The second meets only the entry of the
    // destroyed sheet: it returns 0, and nothing is left to undo.
    EXPECT_EQ(controller->Undo(), 1);
    EXPECT_EQ(dataRows(), 0);
    EXPECT_EQ(controller->Undo(), 0);
    EXPECT_EQ(controller->CanUndo(), 0);
}

TEST_F(GeoController, PolygonsClosedOpenAndOfOnePoint) {
    // The same four corners of a 10 x 10 square are measured closed and open. Closed, the side
    // back to the start counts: length 40, area 100. Open, three sides make 30 and the area is 0.
    // A single point is accepted too and gives a row with two zeros.
    struct Row {
        bool ctrl;
        std::vector<VEC4> clicks;
        double length, area;
    } rows[] = {
        {false, {pt(0, 0), pt(10, 0), pt(10, 10), pt(0, 10)}, 40, 100},
        {true, {pt(0, 0), pt(10, 0), pt(10, 10), pt(0, 10)}, 30, 0},
        {false, {pt(5, 5)}, 0, 0},
    };
    controller->SetKind(512);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.length);
        controller->NewSheet();
        tracker->drawn.clear();
        // The Control key makes the outline open. It is held down until Measure has returned,
        // because the clicks are only processed in there, and released before the next row.
        winSetKeyDown(VK_CONTROL, row.ctrl);
        for (const VEC4& p : row.clicks) tracker->click(p.x, p.y);
        tracker->answer(516);
        const UINT beeps = winBeepCount();
        tracker->answer(516);  // the next outline has no point: the run ends
        ASSERT_EQ(controller->Measure(), 1);
        winSetKeyDown(VK_CONTROL, false);
        ASSERT_EQ(dataRows(), 1);
        EXPECT_NEAR(cell(1, 2), row.length, 1e-12);
        EXPECT_NEAR(cell(1, 3), row.area, 1e-12);
        // Everything queued is processed inside Measure, so this counts the beeps of the whole
        // run: finishing the outline is silent and only the empty one after it beeps.
        EXPECT_EQ(winBeepCount(), beeps + 1);
        // The unfinished outline is drawn once for each click, the finished one exactly once.
        EXPECT_EQ(tracker->count("DrawPolygon", 4), int(row.clicks.size()));
        EXPECT_EQ(tracker->count("DrawPolygon", 8), 1);
    }
}

TEST_F(GeoController, SinglePassUsesTheDragTools) {
    // The setter returns the value it replaces, here 0, as the setters for judgement and
    // statistics do.
    EXPECT_EQ(controller->SetSinglePass(1), 0);
    controller->SetKind(512);
    // A right triangle with sides 4, 3 and 5, so the length is 12 and the area 4 * 3 / 2 = 6. The
    // outline is passed with its first point repeated at the end.
    tracker->shape({pt(0, 0), pt(4, 0), pt(4, 3), pt(0, 0)});
    ASSERT_EQ(controller->Measure(), 1);
    ASSERT_EQ(dataRows(), 1);
    EXPECT_NEAR(cell(1, 2), 12, 1e-12);
    EXPECT_NEAR(cell(1, 3), 6, 1e-12);
    // Only the first tool call is compared, because a run goes on to the next object until the
    // script has no more answers.
    EXPECT_EQ(tracker->tools.front(), "GetPolygon 1 1 0");

    tracker->tools.clear();
    controller->SetKind(256);
    controller->NewSheet();
    // A segment comes back as its two ends and its middle. The length is taken between the ends: 6
    // and 8 give 10.
    tracker->shape({pt(0, 0), pt(6, 8), pt(3, 4)});
    ASSERT_EQ(controller->Measure(), 1);
    EXPECT_NEAR(cell(1, 2), 10, 1e-12);
    EXPECT_EQ(tracker->tools.front(), "GetSegment 1");
}

TEST_F(GeoController, PointModesTakeTheAuxiliaryShapesResult) {
    controller->SetKind(1);
    // With point mode 2 the point is not clicked but derived from a segment. The row gets the
    // third point of the shape, the middle (5,2) of (0,0) and (10,4).
    controller->SetPointMode(2);
    tracker->shape({pt(0, 0), pt(10, 4), pt(5, 2)});
    ASSERT_EQ(controller->Measure(), 1);
    ASSERT_EQ(dataRows(), 1);
    EXPECT_NEAR(cell(1, 2), 5, 1e-12);
    EXPECT_NEAR(cell(1, 3), 2, 1e-12);
    EXPECT_EQ(tracker->tools.front(), "GetSegment 0");
    EXPECT_EQ(controller->SetPointSinglePass(1), 0);
    tracker->tools.clear();
    // No shape is queued any more, so this run only shows which tool is asked for first. The
    // number behind the tool's name follows the single pass setting for points, 0 before and 1
    // now.
    ASSERT_EQ(controller->Measure(), 1);
    EXPECT_EQ(tracker->tools.front(), "GetSegment 1");

    const std::pair<uint32_t, const char*> modes[] = {{4, "GetCircle 1"}, {16, "GetIntersection 1"},
                                                      {32, "GetRectangle 1"}, {64, "GetEllipse 1"}};
    for (auto [mode, tool] : modes) {
        controller->SetPointMode(mode);
        tracker->tools.clear();
        ASSERT_EQ(controller->Measure(), 1);
        EXPECT_EQ(tracker->tools.front(), tool);
    }
}

TEST_F(GeoController, DegenerateGeometryBeepsAndWritesNoRow) {
    const UINT beeps = winBeepCount();
    // The three points lie on one line, so no circle passes through them. No sheet is opened for a
    // failed result, which is why Table is still null, and the points are dropped instead of
    // staying pending.
    measure(4, {pt(0, 0), pt(1, 1), pt(2, 2)});
    EXPECT_EQ(winBeepCount(), beeps + 1);
    EXPECT_EQ(controller->Table(), nullptr);
    EXPECT_EQ(controller->MeasurePoints(), 0);
    EXPECT_EQ(tracker->count("DrawCircle", 8), 0);
}

TEST_F(GeoController, AnglesTurnInCounterClockwiseSystems) {
    ASSERT_EQ(tracker->IsCounterClockwise(), 1);
    // The first arm runs along +x and the second along +y. The same clicks give 270 in the
    // counter-clockwise system and 90 once the y axis points down, the two adding up to a full
    // turn.
    measure(128, {pt(0, 0), pt(10, 0), pt(0, 0), pt(0, 10)});
    tracker->SetYAxisDown(TRUE);
    ASSERT_EQ(tracker->IsCounterClockwise(), 0);
    measure(128, {pt(0, 0), pt(10, 0), pt(0, 0), pt(0, 10)});
    ASSERT_EQ(dataRows(), 2);
    EXPECT_NEAR(cell(1, 2), 270, 1e-9);
    EXPECT_NEAR(cell(2, 2), 90, 1e-9);
}

TEST_F(GeoController, CoordinateSystemsDefinedPoppedAndDegenerate) {
    // Starts at -1, which is neither of the two answers, so the first check also proves that the
    // call writes it.
    int32_t changed = -1;
    controller->SetCoordSysKind(1);
    tracker->click(5, 7);
    EXPECT_EQ(controller->DefineCoordinateSystem(&changed), 513);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(tracker->systems(), 1u);
    // The matrix is stored row by row, so elements 3 and 7 hold the shift in x and y. Kind 1 takes
    // a single click, which becomes the origin (5,7).
    EXPECT_DOUBLE_EQ(tracker->GetMatrix()[3], 5);
    EXPECT_DOUBLE_EQ(tracker->GetMatrix()[7], 7);
    EXPECT_EQ(controller->CoordPoints(), 0);

    const UINT beeps = winBeepCount();
    // Two clicks on the same spot give no direction. The definition beeps and reports no change,
    // yet a system without a shift is pushed, so the depth grows from 1 to 2.
    controller->SetCoordSysKind(4);
    tracker->click(3, 3);
    tracker->click(3, 3);
    EXPECT_EQ(controller->DefineCoordinateSystem(&changed), 513);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(winBeepCount(), beeps + 1);
    EXPECT_EQ(tracker->systems(), 2u) << "the image system is pushed";
    EXPECT_DOUBLE_EQ(tracker->GetMatrix()[3], 0);

    // Kind 256 takes no clicks and pops one system: the depth falls back to 1 and the origin (5,7)
    // is in force again.
    controller->SetCoordSysKind(256);
    EXPECT_EQ(controller->DefineCoordinateSystem(&changed), 513);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(tracker->systems(), 1u);
    EXPECT_DOUBLE_EQ(tracker->GetMatrix()[3], 5);

    // Kind 2 needs two points and puts the origin midway between them. Cancelled by 519 after the
    // first, it keeps that point, so the next call needs only (0,10) and arrives at y = 5.
    controller->SetCoordSysKind(2);
    tracker->click(0, 0);
    tracker->answer(519);
    EXPECT_EQ(controller->DefineCoordinateSystem(&changed), 519);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(controller->CoordPoints(), 1);
    EXPECT_EQ(tracker->systems(), 1u) << "a cancelled definition pushes nothing";
    EXPECT_EQ(controller->CanUndo(), 1);
    tracker->drawn.clear();
    tracker->click(0, 10);
    EXPECT_EQ(controller->DefineCoordinateSystem(&changed), 513);
    EXPECT_EQ(tracker->count("DrawLine", 4), 1);
    EXPECT_EQ(tracker->systems(), 2u);
    EXPECT_DOUBLE_EQ(tracker->GetMatrix()[7], 5);

    // Kind 512 needs no clicks either, but it pushes a system without a shift instead of popping
    // one, so the depth becomes 3.
    controller->SetCoordSysKind(512);
    EXPECT_EQ(controller->DefineCoordinateSystem(&changed), 513);
    EXPECT_EQ(tracker->systems(), 3u);
    EXPECT_DOUBLE_EQ(tracker->GetMatrix()[7], 0);
    controller->SetCoordSysKind(1000);
    EXPECT_EQ(controller->DefineCoordinateSystem(&changed), -1);
}

TEST_F(GeoController, ContinuesSheetsOfTheKindsItCan) {
    measure(1, {pt(1, 2)});
    const HWND points = sheet();
    measure(256, {pt(0, 0), pt(3, 4)});
    const HWND distances = sheet();
    ASSERT_NE(points, distances);

    CGeoMeasController other;
    other.SetTracker(tracker.get());
    other.SetImage(image);
    // A window that is not a result sheet is refused silently. A sheet of a kind that cannot be
    // continued is refused with a message box, so an answer has to be queued before that call.
    EXPECT_EQ(other.AppendToSheet(::GetDesktopWindow()), 0);
    EXPECT_TRUE(boxes.empty());
    answers.push_back(IDOK);
    EXPECT_EQ(other.AppendToSheet(distances), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("cannot be completed"), std::string::npos);
    EXPECT_EQ(other.AppendToSheet(points), 1);
    // The kind is taken over from the sheet. The new point therefore goes to row 2 of the same
    // window, below the (1,2) already there, and column 3 holds its y.
    EXPECT_EQ(other.Kind(), 1u);
    other.ResetHistory();
    tracker->click(5, 6);
    ASSERT_EQ(other.Measure(), 1);
    EXPECT_EQ(other.Table()->GetSheet(), points);
    double y = 0;
    EXPECT_TRUE(shGetDbl(points, 2, 3, &y));
    EXPECT_EQ(y, 6);
}

TEST_F(GeoController, StatusBarShowsEachPoint) {
    HWND bar = ::GetDlgItem(mainWindow()->m_hWnd, AFX_IDW_STATUS_BAR);
    ASSERT_NE(bar, nullptr);
    char shown[256] = {};
    controller->SetKind(256);
    tracker->click(1.5, 2.25);
    ASSERT_EQ(controller->Measure(), 1);
    ::GetWindowText(bar, shown, sizeof shown);
    // I=1/2 tells that the first of the two points of kind 256 has been entered. Coordinates are
    // shown with three decimals.
    EXPECT_EQ(std::string(shown), std::string("Input Point: (1.500, 2.250) ") + tracker->GetUnitText(0) + ", I=1/2");
    // Two points of an auxiliary shape are already entered. Mode 32 takes five, hence P=2/5, while
    // I=1/2 still counts the segment that the resulting point belongs to.
    tracker->pending(2);
    controller->SetPointMode(32);
    const double point[4] = {3, 4, 0, 1};
    controller->ShowPositionStatus(point);
    ::GetWindowText(bar, shown, sizeof shown);
    EXPECT_EQ(std::string(shown),
              std::string("Clicked Position: (3.000, 4.000) ") + tracker->GetUnitText(0) + ", P=2/5, I=1/2");
}

TEST_F(GeoController, JudgementAndStatisticsFlags) {
    EXPECT_EQ(controller->GetJudgement(), 1);
    EXPECT_EQ(controller->GetStatistics(), 0);
    EXPECT_EQ(controller->SetStatistics(TRUE), 0);
    EXPECT_EQ(controller->SetJudgement(FALSE), 1);
    // Judgement is bit 1 and statistics bit 2. The test starts with 1, switches statistics on and
    // judgement off, and ends at 2.
    EXPECT_EQ(controller->DisplayFlags(), 2u);
    measure(1, {pt(1, 2)});
    // A new table takes over the flags set before it existed, and a later change reaches the table
    // that is already open.
    EXPECT_FALSE(controller->Table()->GetJudgement());
    EXPECT_TRUE(controller->Table()->GetStatistics());
    controller->SetJudgement(TRUE);
    EXPECT_TRUE(controller->Table()->GetJudgement());
}

class GeoSettings : public ::testing::Test {
protected:
    std::string profile() const { return (orvtest::homeDir() / "orvantix.ini").string(); }
};

TEST_F(GeoSettings, WrittenAndReadInTheProfile) {
    { CGeoMeasController defaults; }
    // Creating and destroying a controller is enough to write the defaults. The order is display
    // flags, kind, point mode, single pass and single pass for points.
    auto read = orvtest::runTool("crudini", {"--get", profile(), "GeometricMeasurements", "Settings"});
    EXPECT_EQ(read.out, "1,1,1,0,0\n");

    // Blanks after the commas are accepted. A text with fewer than five numbers is dropped as a
    // whole: "3,256,2,1" gives the defaults, not its first four values.
    struct Case {
        const char* text;
        uint32_t flags, kind, mode;
        int32_t singlePass, pointSinglePass;
    } cases[] = {
        {"3, 256, 2, 1, 0", 3, 256, 2, 1, 0},
        {"2,512,64,0,1", 2, 512, 64, 0, 1},
        {"3,256,2,1", 1, 1, 1, 0, 0},
        {"many", 1, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(orvtest::runTool("crudini", {"--set", profile(), "GeometricMeasurements", "Settings", c.text})
                      .exitCode,
                  0);
        // The settings are read by the constructor, so the profile has to be set before this line.
        CGeoMeasController controller;
        EXPECT_EQ(controller.DisplayFlags(), c.flags);
        EXPECT_EQ(controller.Kind(), c.kind);
        EXPECT_EQ(controller.PointMode(), c.mode);
        EXPECT_EQ(controller.SinglePass(), c.singlePass);
        EXPECT_EQ(controller.PointSinglePass(), c.pointSinglePass);
    }
}

}  // namespace geo_controller_test
