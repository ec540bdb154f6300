// The controller's drawing tools driven by their commands and mouse
// messages on a viewport's window: rectangles and ellipses by a drag (with
// and without the grid), lines, polygons and curves by clicks ended with
// the right button or a double click, the right button on an armed tool,
// and undo of what was drawn.
#include <gtest/gtest.h>

#include "viewport_page.h"

#include <vector>

namespace {

// The empty page, with the commands and the other buttons.
struct DrawingPage : kittest::ViewportPage {
    // Sent rather than posted, so the message has been handled when the call returns and a test
    // can check the state at once.
    void command(UINT id) { window.SendMessage(WM_COMMAND, id, 0); }
    // The second click of a double click: the system sends the double
    // click in place of the press.
    void doubleClick(POINT at) {
        // The tool gets this position twice, first as a plain press and then as the double click.
        // The tests expect it to count as one point.
        click(at);
        send(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        send(WM_LBUTTONUP, 0, at);
    }
    void rightClick(POINT at) {
        send(WM_RBUTTONDOWN, MK_RBUTTON, at);
        send(WM_RBUTTONUP, 0, at);
    }
    // Null when the page holds no component or more than one. A dynamic_cast of null is null
    // again, so a single ASSERT_TRUE on the cast result covers a wrong count as well as a wrong
    // class.
    CODComponent* only() const { return model.GetComponentCount() == 1 ? model.GetComponent(0) : nullptr; }
};

std::vector<CPoint> pointsOf(const CODLineComponent& line) {
    std::vector<CPoint> points;
    for (int i = 0; i < line.GetPointCount(); ++i) points.push_back(line.GetPoint(i));
    return points;
}

TEST(DrawingTools, CommandsArmTheirToolsAndTheOthersSelect) {
    DrawingPage page;
    const struct {
        UINT command;
        int state;
    } cases[] = {{ID_OD_DRAW_RECT, 0x0A},         {ID_OD_DRAW_POLYLINE, 0x10}, {ID_OD_DRAW_POLYGON, 0x13},
                 {ID_OD_DRAW_CURVE, 0x16},        {ID_OD_DRAW_CLOSED_CURVE, 0x19}, {ID_OD_DRAW_ELLIPSE, 0x1C},
                 {ID_OD_DRAW_SELECT, 0},          {44512, 0},                  {44527, 0}};
    for (const auto& c : cases) {
        // Arming the rectangle tool first gives the cases that expect state 0 something to leave.
        // Without it they would pass even if the command did nothing.
        page.command(ID_OD_DRAW_RECT);
        page.command(c.command);
        EXPECT_EQ(page.controller.GetState(), c.state) << c.command;
        EXPECT_EQ(page.controller.GetCursorId(),
                  c.state ? CODController::kCrossCursor : CODController::kArrowCursor)
            << c.command;
    }
}

TEST(DrawingTools, ADragMakesARectangleOrEllipseOfTheDraggedBoundsOnTheGridWhenItSnaps) {
    // With snapping on, each coordinate goes to the nearest grid line rather than always down or
    // up: 33 becomes 40, 47 becomes 40, 152 becomes 160 and 118 becomes 120.
    const struct {
        UINT command;
        BOOL snap;
        CRect expected;
    } cases[] = {
        {ID_OD_DRAW_RECT, FALSE, CRect(33, 47, 152, 118)},
        {ID_OD_DRAW_RECT, TRUE, CRect(40, 40, 160, 120)},
        {ID_OD_DRAW_ELLIPSE, FALSE, CRect(33, 47, 152, 118)},
        {ID_OD_DRAW_ELLIPSE, TRUE, CRect(40, 40, 160, 120)},
    };
    for (const auto& c : cases) {
        DrawingPage page;
        page.viewport.SetSnapToGrid(c.snap);
        page.command(c.command);
        page.drag({152, 118}, {33, 47});  // up and left: the bounds come normalised
        // An ellipse passes this cast too, since its class derives from the rectangle's. The check
        // on CODEllipseComponent below tells the two apart.
        const auto* shape = dynamic_cast<const CODRectComponent*>(page.only());
        ASSERT_TRUE(shape) << c.command;
        EXPECT_EQ(shape->GetRect(), c.expected) << c.command << " snap " << c.snap;
        EXPECT_EQ(dynamic_cast<const CODEllipseComponent*>(shape) != nullptr, c.command == ID_OD_DRAW_ELLIPSE);
        EXPECT_EQ(page.controller.GetState(), OD_STATE_IDLE);
        EXPECT_EQ(page.controller.GetCursorId(), CODController::kArrowCursor);
        ASSERT_EQ(page.controller.GetSelection().GetSize(), 1);
        EXPECT_EQ(page.controller.GetSelection().GetAt(0), shape);
        EXPECT_EQ(page.model.GetLastCommand()->GetTypeID(), CODInsertCommand::kTypeID);
    }
}

TEST(DrawingTools, ShiftMakesTheDraggedRectangleASquare) {
    DrawingPage page;
    page.command(ID_OD_DRAW_RECT);
    // The drag is 100 wide and 80 high. The longer side wins, so the bottom moves from 130 to 150
    // and the start corner stays.
    page.drag({50, 50}, {150, 130}, MK_SHIFT);
    const auto* shape = dynamic_cast<const CODRectComponent*>(page.only());
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->GetRect(), CRect(50, 50, 150, 150));
}

TEST(DrawingTools, AClickWithoutDragInsertsNoRectangle) {
    DrawingPage page;
    page.command(ID_OD_DRAW_RECT);
    page.click({60, 60});
    EXPECT_EQ(page.model.GetComponentCount(), 0);
    EXPECT_EQ(page.controller.GetState(), OD_STATE_IDLE);
    // An empty drag must not leave an entry in the history either, or the next undo would seem to
    // do nothing.
    EXPECT_FALSE(page.model.CanUndo());
}

TEST(DrawingTools, ClicksEndedByTheRightButtonOrADoubleClickGiveTheClickedPoints) {
    const std::vector<CPoint> clicked = {{40, 40}, {200, 60}, {120, 180}};
    const struct {
        UINT command;
        bool doubleClick;
        bool closed;
    } cases[] = {
        {ID_OD_DRAW_POLYLINE, false, false}, {ID_OD_DRAW_POLYLINE, true, false}, {ID_OD_DRAW_POLYGON, false, true},
        {ID_OD_DRAW_POLYGON, true, true},
    };
    for (const auto& c : cases) {
        DrawingPage page;
        page.command(c.command);
        page.click(clicked[0]);
        page.send(WM_MOUSEMOVE, 0, {100, 50});  // the rubber line follows between the clicks
        page.click(clicked[1]);
        if (c.doubleClick) {
            page.doubleClick(clicked[2]);
        } else {
            page.click(clicked[2]);
            // Far from the clicked points, so a point added by mistake would show as a fourth one
            // in the comparison.
            page.rightClick({300, 250});  // the right click adds no point
        }
        const auto* line = dynamic_cast<const CODLineComponent*>(page.only());
        ASSERT_TRUE(line) << c.command << " double " << c.doubleClick;
        EXPECT_EQ(pointsOf(*line), clicked);
        // Polygons derive from the line class, so the cast above accepts both and this one decides
        // whether the shape is closed.
        EXPECT_EQ(dynamic_cast<const CODPolygonComponent*>(line) != nullptr, c.closed);
        EXPECT_EQ(page.controller.GetState(), OD_STATE_IDLE);
        // A capture kept after the shape has ended would go on sending mouse input to this window.
        EXPECT_EQ(::GetCapture(), nullptr);
    }
}

TEST(DrawingTools, CurvesPassThroughTheClickedPoints) {
    const std::vector<CPoint> clicked = {{40, 40}, {200, 60}, {120, 180}};
    const struct {
        UINT command;
        bool closed;
        // Three clicks give two segments on the open curve, 1 + 3 * 2 = 7 points. The closed curve
        // has a third segment back to the start, 1 + 3 * 3 = 10.
        int count;  // start point and three points a segment
    } cases[] = {{ID_OD_DRAW_CURVE, false, 7}, {ID_OD_DRAW_CLOSED_CURVE, true, 10}};
    for (const auto& c : cases) {
        DrawingPage page;
        page.command(c.command);
        for (CPoint at : clicked) page.click(at);
        page.rightClick({300, 250});
        const auto* curve = dynamic_cast<const CODCurveComponent*>(page.only());
        ASSERT_TRUE(curve) << c.command;
        EXPECT_EQ(dynamic_cast<const CODClosedCurveComponent*>(curve) != nullptr, c.closed);
        const std::vector<CPoint> points = pointsOf(*curve);
        ASSERT_EQ(int(points.size()), c.count);
        // Only every third point lies on a clicked position; the two between are control points
        // and are not checked. On the closed curve index 9 gives 9 / 3 = 3, which wraps to 0, so
        // the last point must equal the first click.
        for (size_t i = 0; i < points.size(); i += 3) EXPECT_EQ(points[i], clicked[(i / 3) % clicked.size()]) << i;
    }
}

TEST(DrawingTools, PointsSnapToTheGridAndShiftKeepsASegmentLevel) {
    DrawingPage page;
    page.viewport.SetSnapToGrid(TRUE);
    page.command(ID_OD_DRAW_POLYLINE);
    page.click({38, 43});
    page.click({163, 58});
    // The move is 10 across and 79 down, so Shift holds x at 160, the snapped x of the point
    // before, and y snaps from 139 to 140.
    page.click({170, 139}, MK_SHIFT);  // nearly vertical from (160, 60)
    page.rightClick({0, 0});
    const auto* line = dynamic_cast<const CODLineComponent*>(page.only());
    ASSERT_TRUE(line);
    EXPECT_EQ(pointsOf(*line), (std::vector<CPoint>{{40, 40}, {160, 60}, {160, 140}}));
}

TEST(DrawingTools, TheCollectedSegmentsAndTheRubberSegmentAreDrawnInvertedUntilTheShapeEnds) {
    DrawingPage page;
    // GetPixel reads from the window's own DC, which has no pixels to give while the window is
    // hidden.
    page.window.ShowWindow(SW_SHOW);
    // The checks up to ReleaseDC are all EXPECTs, which carry on after a failure, so the DC is
    // given back in any case. An ASSERT here would return early and keep it.
    HDC dc = GetDC(page.window.m_hWnd);
    const RECT all{0, 0, 400, 300};
    // The segments are drawn by inverting, so the ground has to be plain white for them to read as
    // exact black.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const auto dark = [dc](POINT p) { return GetPixel(dc, p.x, p.y) == RGB(0, 0, 0); };
    page.command(ID_OD_DRAW_POLYLINE);
    page.click({50, 50});
    page.click({150, 50});
    page.send(WM_MOUSEMOVE, 0, {150, 150});
    EXPECT_TRUE(dark({100, 50})) << "the collected segment";
    EXPECT_TRUE(dark({150, 100})) << "the rubber segment";
    // The rubber segment now runs from (150, 50) to (250, 50). Inverting the old one a second time
    // must have restored the white at (150, 100), while the collected segment stays.
    page.send(WM_MOUSEMOVE, 0, {250, 50});
    EXPECT_TRUE(dark({100, 50}));
    EXPECT_FALSE(dark({150, 100})) << "the rubber segment moved on";
    EXPECT_TRUE(dark({200, 50}));
    // Nothing repaints the ground here, so the tool itself must undo its inverted segments when it
    // is given up.
    page.send(WM_KEYDOWN, VK_ESCAPE, {0, 0});
    EXPECT_FALSE(dark({100, 50})) << "erased with the tool";
    EXPECT_FALSE(dark({200, 50}));
    ReleaseDC(page.window.m_hWnd, dc);
}

TEST(DrawingTools, TooFewPointsOrARightClickWhileArmedInsertNothing) {
    // One point is too few for a polyline, and two are too few for a polygon or a closed curve.
    // The cases without clicks check that the right button puts an armed tool away.
    const struct {
        UINT command;
        int clicks;
    } cases[] = {{ID_OD_DRAW_POLYLINE, 0}, {ID_OD_DRAW_POLYLINE, 1}, {ID_OD_DRAW_POLYGON, 2},
                 {ID_OD_DRAW_CLOSED_CURVE, 2}, {ID_OD_DRAW_RECT, 0},     {ID_OD_DRAW_ELLIPSE, 0}};
    for (const auto& c : cases) {
        DrawingPage page;
        page.command(c.command);
        // The points differ from click to click, (50, 50) and then (110, 60), so the count is not
        // lowered by equal points.
        for (int i = 0; i < c.clicks; ++i) page.click({50 + 60 * i, 50 + 10 * i});
        page.rightClick({200, 200});
        EXPECT_EQ(page.model.GetComponentCount(), 0) << c.command << " after " << c.clicks;
        EXPECT_EQ(page.controller.GetState(), OD_STATE_IDLE);
        EXPECT_EQ(page.controller.GetCursorId(), CODController::kArrowCursor);
    }
}

TEST(DrawingTools, EscapeGivesUpTheCollectedPoints) {
    DrawingPage page;
    page.command(ID_OD_DRAW_POLYGON);
    page.click({50, 50});
    page.click({150, 50});
    page.send(WM_KEYDOWN, VK_ESCAPE, {0, 0});
    EXPECT_EQ(page.controller.GetState(), OD_STATE_IDLE);
    // Points left behind could turn up in the next shape drawn.
    EXPECT_TRUE(page.controller.GetDrawnPoints().empty());
    page.click({150, 150});  // selecting again: nothing drawn
    EXPECT_EQ(page.model.GetComponentCount(), 0);
}

TEST(DrawingTools, UndoTakesTheDrawnShapeAwayAndRedoBringsItBack) {
    DrawingPage page;
    page.command(ID_OD_DRAW_ELLIPSE);
    page.drag({50, 50}, {150, 120});
    CODComponent* ellipse = page.only();
    ASSERT_TRUE(ellipse);
    ASSERT_TRUE(page.model.Undo());
    EXPECT_EQ(page.model.GetComponentCount(), 0);
    // The selection must let go of the shape along with the page, since drawing had selected it.
    EXPECT_EQ(page.controller.GetSelection().GetSize(), 0);
    ASSERT_TRUE(page.model.Redo());
    // The pointer is compared, not just the shape: redo brings back the same object, so it has to
    // stay alive while it is undone.
    EXPECT_EQ(page.only(), ellipse);
}

}  // namespace
