// The controller driven by mouse messages on a viewport's window:
// selecting, the rubber band, moving (with and without the grid), sizing
// by a handle, undo through the model's history and the Shift constraint.
#include <gtest/gtest.h>

#include "viewport_page.h"

namespace {

// The page with two rectangles and a line.
struct Page : kittest::ViewportPage {
    Page() {
        for (CODComponent* c : {left, right, line}) model.InsertComponent(c);
    }
    // The tests rely on these places: (70, 70) hits the left rectangle, (230, 80) the right one
    // and (100, 200) the line, while (40, 40) is empty page.
    CODComponent* left = new CODRectComponent(CRect(50, 50, 100, 90));
    CODComponent* right = new CODRectComponent(CRect(200, 50, 260, 120));
    CODComponent* line = new CODLineComponent({{50, 200}, {150, 200}});
};

TEST(Controller, ClickSelectsShiftClickAddsAndRemovesAndEmptyPageClears) {
    Page page;
    // A reference to the controller's own set, so it shows the effect of every click below without
    // being fetched again.
    CODComponentSet& selection = page.controller.GetSelection();
    page.click({70, 70});
    ASSERT_EQ(selection.GetSize(), 1);
    EXPECT_EQ(selection.GetAt(0), page.left);
    page.click({230, 80}, MK_SHIFT);
    ASSERT_EQ(selection.GetSize(), 2);
    // A component added with Shift goes to the end of the set.
    EXPECT_EQ(selection.GetAt(1), page.right);
    page.click({100, 200}, MK_SHIFT);  // the line, on its segment
    EXPECT_EQ(selection.GetSize(), 3);
    page.click({70, 70}, MK_SHIFT);  // Shift on a selected one takes it out
    EXPECT_EQ(selection.Find(page.left), -1);
    EXPECT_EQ(selection.GetSize(), 2);
    page.click({230, 80});  // a plain click keeps only the one clicked
    ASSERT_EQ(selection.GetSize(), 1);
    EXPECT_EQ(selection.GetAt(0), page.right);
    // The line runs at y = 200, so a click 30 below it hits nothing.
    page.click({100, 230});  // beside the line: empty page
    EXPECT_EQ(selection.GetSize(), 0);
    EXPECT_EQ(page.controller.GetState(), OD_STATE_IDLE);
}

// The primary component is the last in the set. Ctrl on a selected one moves it to the end where
// Shift would take it out: {left}, then {left, right}, then {right, left}.
TEST(Controller, CtrlClickOnASelectedComponentMakesItThePrimaryOne) {
    Page page;
    page.click({70, 70});
    page.click({230, 80}, MK_CONTROL);
    page.click({70, 70}, MK_CONTROL);
    const CODComponentSet& selection = page.controller.GetSelection();
    ASSERT_EQ(selection.GetSize(), 2);
    EXPECT_EQ(selection.GetAt(1), page.left);
}

TEST(Controller, RubberBandSelectsTheComponentsWhollyInside) {
    Page page;
    // The press at (40, 40) is on empty page, which makes this drag a band and not a move. The
    // band encloses both rectangles; the line at y = 200 stays outside.
    page.drag({40, 40}, {270, 130});
    const CODComponentSet& selection = page.controller.GetSelection();
    EXPECT_EQ(selection.GetSize(), 2);
    EXPECT_GE(selection.Find(page.left), 0);
    EXPECT_GE(selection.Find(page.right), 0);
    // A band that cuts through the right rectangle takes only the left.
    page.drag({40, 40}, {230, 130});
    // The second band ends at x = 230, inside the right rectangle's 200 to 260. Drawn without
    // Shift, it also replaces the earlier selection.
    EXPECT_EQ(selection.GetSize(), 1);
    EXPECT_EQ(selection.GetAt(0), page.left);
}

// Snapping rounds the moved corner, not the mouse delta. In the last case the delta (25, 16) takes
// the corner from (50, 50) to (75, 66), which rounds to (80, 60); rounding the delta to (20, 20)
// would have given (70, 70).
TEST(Controller, DragMovesTheSelectionByTheMouseDeltaOrOntoTheGrid) {
    struct Case {
        BOOL snap;
        POINT to;
        CPoint expectedTopLeft;
    };
    const Case cases[] = {
        {FALSE, {83, 64}, {63, 44}},  // moved by (13, -6)
        {TRUE, {83, 64}, {60, 40}},   // the corner onto the 20-unit grid
        {TRUE, {95, 86}, {80, 60}},
    };
    for (const Case& c : cases) {
        Page page;
        page.viewport.SetSnapToGrid(c.snap);
        // Nothing is selected beforehand: the press itself selects the left rectangle, and the
        // same drag then moves it.
        page.drag({70, 70}, c.to);
        EXPECT_EQ(page.left->GetBounds().TopLeft(), c.expectedTopLeft) << c.snap;
        EXPECT_EQ(page.left->GetBounds().Size(), CSize(50, 40));
        EXPECT_EQ(page.right->GetBounds(), CRect(200, 50, 260, 120)) << "not selected: stays";
        EXPECT_EQ(page.controller.GetState(), OD_STATE_IDLE);
    }
}

TEST(Controller, UndoOfAMoveThroughTheHistoryRestoresTheBounds) {
    Page page;
    page.click({70, 70});
    page.click({230, 80}, MK_SHIFT);
    // A plain press on an already selected component must keep the others selected until the drag
    // is known, or the left rectangle would not move along. Both shift by (20, 30).
    page.drag({230, 80}, {250, 110});
    EXPECT_EQ(page.left->GetBounds(), CRect(70, 80, 120, 120));
    EXPECT_EQ(page.right->GetBounds(), CRect(220, 80, 280, 150));
    ASSERT_NE(DYNAMIC_DOWNCAST(CODMoveCommand, page.model.GetLastCommand()), nullptr);
    ASSERT_TRUE(page.model.Undo());
    EXPECT_EQ(page.left->GetBounds(), CRect(50, 50, 100, 90));
    EXPECT_EQ(page.right->GetBounds(), CRect(200, 50, 260, 120));
    ASSERT_TRUE(page.model.Redo());
    EXPECT_EQ(page.left->GetBounds(), CRect(70, 80, 120, 120));
}

TEST(Controller, ComponentsThatLeaveThePageLeaveTheSelection) {
    Page page;
    page.drag({40, 40}, {270, 130});
    ASSERT_EQ(page.controller.GetSelection().GetSize(), 2);
    auto* removal = new CODDeleteCommand(&page.model);
    removal->GetComponents().Add(page.left);
    // The command runs through the model and not the controller, so the controller has to learn of
    // the removal from the model and drop the component from its selection.
    ASSERT_TRUE(page.model.ExecuteCommand(removal));
    ASSERT_EQ(page.controller.GetSelection().GetSize(), 1);
    EXPECT_EQ(page.controller.GetSelection().GetAt(0), page.right);
    // Emptied page: deleted components are never read again.
    page.model.RemoveAllComponents();
    // The delete command executed above is still in the history until this call clears it.
    page.model.ClearHistory();
    page.model.UpdateAllViews(OD_UPDATE_RESET);
    EXPECT_EQ(page.controller.GetSelection().GetSize(), 0);
    // A click where the left rectangle used to be must find nothing.
    page.click({70, 70});
    EXPECT_EQ(page.controller.GetSelection().GetSize(), 0);
}

TEST(Controller, AClickWithoutMovingChangesNothingAndLeavesNoCommand) {
    Page page;
    page.click({70, 70});
    // The second press lands on a component that is already selected, where a drag could start.
    // Ending it without movement must not record a move by zero.
    page.click({70, 70});
    EXPECT_FALSE(page.model.CanUndo());
}

// The factor is the new extent divided by the old one, with the opposite side fixed. SE gives 100
// / 50 and 80 / 40, both 2. W widens 50 to 75, a factor of 1.5, with the right edge kept at 100. N
// heightens 40 to 60, also 1.5, with the bottom kept at 90.
TEST(Controller, HandleDragScalesTheSelectionAboutTheOppositeHandle) {
    struct Case {
        POINT handle, to;
        CRect expected;
    };
    // The left rectangle (50, 50, 100, 90): its handles at the corners and middles.
    const Case cases[] = {
        {{100, 90}, {150, 130}, {50, 50, 150, 130}},  // SE: both factors 2, NW stays
        {{50, 70}, {25, 70}, {25, 50, 100, 90}},      // W: x only, E edge stays
        {{75, 50}, {75, 30}, {50, 30, 100, 90}},      // N: y only
    };
    for (const Case& c : cases) {
        Page page;
        // Handles belong to the selection, so the rectangle must be selected before one can be
        // hit.
        page.click({70, 70});
        EXPECT_EQ(page.controller.HitTestHandle(c.handle) >= 0, true);
        page.drag(c.handle, c.to);
        EXPECT_EQ(page.left->GetBounds(), c.expected);
        ASSERT_NE(DYNAMIC_DOWNCAST(CODScaleCommand, page.model.GetLastCommand()), nullptr);
        ASSERT_TRUE(page.model.Undo());
        EXPECT_EQ(page.left->GetBounds(), CRect(50, 50, 100, 90));
    }
}

TEST(Controller, SizingOntoTheOppositeEdgeIsRefusedAndChangesNothing) {
    Page page;
    page.click({70, 70});
    // Dropping the SE handle on the NW corner would make both factors 0 and collapse the rectangle
    // to a point.
    page.drag({100, 90}, {50, 50});
    EXPECT_EQ(page.left->GetBounds(), CRect(50, 50, 100, 90));
    EXPECT_FALSE(page.model.CanUndo());
}

TEST(Controller, ShiftKeepsAMoveOnTheNearestAxisOrDiagonal) {
    struct Case {
        POINT point, expected;
    };
    const Case cases[] = {
        {{110, 13}, {110, 0}}, {{-7, 90}, {0, 90}}, {{50, 45}, {50, 50}}, {{-30, -36}, {-36, -36}}, {{0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        // The longer component decides. (110, 13) is nearly level, so y becomes 0; (50, 45) is
        // nearly diagonal, so both take 50; (-30, -36) takes 36 for both and keeps the signs.
        const POINT p = CODController::ConstrainPoint({0, 0}, c.point);
        EXPECT_EQ(p.x, c.expected.x) << c.point.x << "," << c.point.y;
        EXPECT_EQ(p.y, c.expected.y) << c.point.x << "," << c.point.y;
    }
    Page page;
    // Shift is held only after the press, because Shift on the press itself adds to or removes
    // from the selection. The delta (40, 8) is then held to (40, 0), taking the corner from (50,
    // 50) to (90, 50).
    page.send(WM_LBUTTONDOWN, MK_LBUTTON, {70, 70});
    page.send(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, {110, 78});
    page.send(WM_LBUTTONUP, MK_SHIFT, {110, 78});
    EXPECT_EQ(page.left->GetBounds().TopLeft(), CPoint(90, 50));
}

TEST(Controller, EscapeDuringADragGivesItUp) {
    Page page;
    page.send(WM_LBUTTONDOWN, MK_LBUTTON, {70, 70});
    page.send(WM_MOUSEMOVE, MK_LBUTTON, {90, 90});
    // Escape arrives while the button is still down. The release that follows must not complete
    // the abandoned move.
    page.window.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    page.send(WM_LBUTTONUP, 0, {90, 90});
    EXPECT_EQ(page.left->GetBounds(), CRect(50, 50, 100, 90));
    EXPECT_EQ(page.controller.GetState(), OD_STATE_IDLE);
}

TEST(Controller, AutoScrollDirectionPointsToTheNearEdge) {
    Page page;
    page.viewport.SetClientSize({400, 300});
    // The result holds a sign for each axis and no distance: 0 away from the edges, -1 towards the
    // left or top, 1 towards the right or bottom. A point 50 beyond the right edge still gives 1.
    const SIZE none = page.controller.GetAutoScrollDirection({200, 150});
    EXPECT_EQ(none.cx, 0);
    EXPECT_EQ(none.cy, 0);
    const SIZE corner = page.controller.GetAutoScrollDirection({2, 298});
    EXPECT_EQ(corner.cx, -1);
    EXPECT_EQ(corner.cy, 1);
    const SIZE beyond = page.controller.GetAutoScrollDirection({450, -10});
    EXPECT_EQ(beyond.cx, 1);
    EXPECT_EQ(beyond.cy, -1);
}

TEST(Controller, RubberLineAndBandAreDrawnInvertedAndErasedAgain) {
    Page page;
    page.window.ShowWindow(SW_SHOW);
    HDC dc = GetDC(page.window.m_hWnd);
    const RECT all{0, 0, 400, 300};
    // Inverting only gives predictable colours on a known background: white turns black when
    // feedback is drawn and white again when it is drawn a second time.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    page.send(WM_LBUTTONDOWN, MK_LBUTTON, {300, 250});  // empty page: the anchor
    const auto dark = [dc](POINT p) { return GetPixel(dc, p.x, p.y) == RGB(0, 0, 0); };
    // From the anchor (300, 250) to (340, 290) the line falls one pixel for each pixel across, so
    // it passes through (320, 270).
    page.controller.DrawRubberLine({340, 290});
    EXPECT_TRUE(dark({320, 270})) << "on the line";
    // The band has to erase the line first. (320, 270) lies inside the band and on none of its
    // edges, so a dark pixel there could only be left over from the line.
    page.controller.DrawRubberBand({340, 280});
    EXPECT_FALSE(dark({320, 270})) << "the line was erased";
    EXPECT_TRUE(dark({300, 265})) << "the band's left edge";
    EXPECT_TRUE(dark({340, 265})) << "the band's right edge";
    page.controller.EraseFeedback();
    EXPECT_FALSE(dark({300, 265}));
    EXPECT_FALSE(dark({320, 250})) << "the band's top edge";
    page.send(WM_LBUTTONUP, 0, {300, 250});
    ReleaseDC(page.window.m_hWnd, dc);
}

// The page drawn unbuffered into a bitmap of its window's size.
struct PageBitmap {
    explicit PageBitmap(Page& page) : page(page) {
        // Without buffering the viewport draws straight into the device context it is given.
        page.viewport.SetBuffered(FALSE);
        page.viewport.SetClientSize({400, 300});
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        // Made from the screen's context, because a new memory context holds a monochrome bitmap
        // and would yield another monochrome one.
        bitmap = CreateCompatibleBitmap(screen, 400, 300);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
    }
    // The old bitmap goes back first, since a bitmap must not be deleted while it is selected into
    // a device context.
    ~PageBitmap() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // Each call draws the page afresh, so the pixel reflects the selection at that moment and not
    // the one at construction.
    bool blackAt(int x, int y) {
        page.viewport.Draw(dc);
        return GetPixel(dc, x, y) == RGB(0, 0, 0);
    }
    // Held by reference, so the page must outlive the bitmap; the tests declare the page first.
    Page& page;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

TEST(Controller, TheViewportDrawsHandlesAroundTheSelection) {
    Page page;
    PageBitmap drawn(page);
    page.click({70, 70});
    // Two pixels outside the corner (100, 90), where only a handle can be black and the rectangle
    // itself does not reach.
    EXPECT_TRUE(drawn.blackAt(102, 92)) << "SE handle";
    EXPECT_TRUE(drawn.blackAt(75, 48)) << "N handle";
    EXPECT_FALSE(drawn.blackAt(75, 70)) << "inside stays";
    page.controller.ClearSelection();
    EXPECT_FALSE(drawn.blackAt(102, 92)) << "no handle without a selection";
}

// ---- the points of lines and the clipboard ----
// A selected line's handles are its points, a drag moves one (one undo
// takes it back), Ctrl on a point takes it away while the line keeps
// enough, and copied components come back from the clipboard as one
// undoable insert, moved aside when they would cover their originals.

// The page's line made a polyline of three points; its last point lies
// clear of the rectangles.
CODLineComponent* addPolyline(Page& page) {
    // The cast holds because the fixture creates this member as a line component. The points are
    // set directly on it, so the page keeps its three components and the history stays empty.
    auto* polyline = static_cast<CODLineComponent*>(page.line);
    polyline->SetPoints({{50, 200}, {150, 200}, {150, 100}});
    return polyline;
}

// Lets a braced list stand in an EXPECT_EQ: the call's parentheses keep the preprocessor from
// splitting the list at its commas.
std::vector<CPoint> points(std::initializer_list<CPoint> list) { return std::vector<CPoint>(list); }

TEST(ControllerPoints, ASelectedLinesHandlesAreItsPointsAndADragMovesOneAsOneUndoableStep) {
    Page page;
    CODLineComponent* polyline = addPolyline(page);
    page.click({100, 200});  // on the first segment
    ASSERT_EQ(page.controller.GetSelection().GetSize(), 1);
    CODComponent* hit = nullptr;
    // A hit may be slightly off the point. The result is the index of the point, and the out
    // parameter receives the component it belongs to.
    EXPECT_EQ(page.controller.HitTestHandle({150, 101}, &hit), 2);
    EXPECT_EQ(hit, polyline);
    EXPECT_EQ(page.controller.HitTestHandle({50, 100}), -1);  // no bounds corners for a line
    // The viewport draws the handles on the points.
    PageBitmap drawn(page);
    EXPECT_TRUE(drawn.blackAt(152, 102)) << "on the last point";
    EXPECT_FALSE(drawn.blackAt(52, 102)) << "not on the bounds' corner";
    page.drag({150, 100}, {180, 60});
    EXPECT_EQ(polyline->GetPoints(), points({{50, 200}, {150, 200}, {180, 60}}));
    EXPECT_EQ(page.controller.GetState(), OD_STATE_IDLE);
    ASSERT_TRUE(page.model.Undo());
    EXPECT_EQ(polyline->GetPoints(), points({{50, 200}, {150, 200}, {150, 100}}));
    EXPECT_FALSE(page.model.CanUndo());
}

TEST(ControllerPoints, CtrlOnAPointTakesItAwayWhileTheLineKeepsTwo) {
    Page page;
    CODLineComponent* polyline = addPolyline(page);
    page.click({100, 200});
    EXPECT_TRUE(CODController::OffersPointOperation(polyline));
    // Ctrl on a point's handle removes that point, here the middle one, where Ctrl elsewhere on a
    // selected component would reorder the selection.
    page.click({150, 200}, MK_CONTROL);
    EXPECT_EQ(polyline->GetPoints(), points({{50, 200}, {150, 100}}));
    EXPECT_FALSE(CODController::OffersPointOperation(polyline));
    // A polygon keeps three.
    CODPolygonComponent triangle({{0, 0}, {10, 0}, {0, 10}});
    // A triangle is already at a polygon's minimum, so no point may be taken from it.
    EXPECT_FALSE(CODController::OffersPointOperation(&triangle));
    CODCurveComponent curve({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
    EXPECT_FALSE(CODController::AcceptsNewPoints(&curve));
}

TEST(ControllerPoints, APointIsMovedAndInsertedInTheLinesOwnCoordinates) {
    Page page;
    CODLineComponent* polyline = addPolyline(page);
    // Moving the component leaves its stored points as they were; the offset is kept apart from
    // them. Page positions must therefore be converted back: (110, 220) less (10, 20) is stored as
    // (100, 200), and (10, 20) as (0, 0).
    polyline->Translate(10, 20);
    page.controller.InsertPoint(polyline, 1, {110, 220});
    EXPECT_EQ(polyline->GetPoints(), points({{50, 200}, {100, 200}, {150, 200}, {150, 100}}));
    page.controller.MovePoint(polyline, 0, {10, 20});
    EXPECT_EQ(polyline->GetPoint(0), CPoint(0, 0));
    // Out of range: nothing runs, nothing is recorded.
    EXPECT_EQ(page.controller.MovePoint(polyline, 9, {0, 0}), nullptr);
    // A rectangle has no points to insert between, so even index 0 is refused.
    EXPECT_EQ(page.controller.InsertPoint(page.left, 0, {0, 0}), nullptr);
}

TEST(ControllerPoints, CopiedComponentsArePastedAsOneInsertBesideTheirOriginals) {
    Page page;
    CODLineComponent* polyline = addPolyline(page);
    page.click({70, 70});
    ASSERT_TRUE(page.controller.CopySelection());
    CODCommand* paste = page.controller.PasteComponents();
    ASSERT_NE(paste, nullptr);
    ASSERT_EQ(page.model.GetComponentCount(), 4);
    // The copy is appended after the page's three components.
    CODComponent* copy = page.model.GetComponent(3);
    EXPECT_NE(copy, page.left);
    EXPECT_NE(copy->GetId(), page.left->GetId());
    EXPECT_EQ(copy->GetBounds(), CRect(100, 100, 150, 140));  // moved aside by 5 mm
    ASSERT_EQ(page.controller.GetSelection().GetSize(), 1);
    // Pasting replaces the selection with the copy alone.
    EXPECT_EQ(page.controller.GetSelection().GetAt(0), copy);
    ASSERT_TRUE(page.model.Undo());
    EXPECT_EQ(page.model.GetComponentCount(), 3);
}

TEST(ControllerPoints, BytesThatHoldNoComponentsAreRefusedWithNothingRead) {
    CODComponentSet read;
    const std::vector<BYTE> cases[] = {{}, {5, 0}, {1, 0, 0xFF, 0xFF, 1, 0, 3, 'A', 'b', 'c'}};
    for (const std::vector<BYTE>& bytes : cases) {
        try {
            CODController::ReadComponents(bytes, read);
            // Reached only if the read returns normally; each of these inputs has to end in an
            // exception.
            ADD_FAILURE() << "read " << bytes.size() << " bytes";
        } catch (CException* e) {
            // MFC exceptions are caught by pointer and released through their own Delete, not with
            // the delete operator.
            e->Delete();
        }
        EXPECT_EQ(read.GetSize(), 0);
    }
    CODRectComponent box(CRect(1, 2, 3, 4));
    CODComponentSet one;
    one.Add(&box);
    // The counterpart to the refusals: bytes written by the store function must read back, so the
    // reader does not simply reject everything.
    CODController::ReadComponents(CODController::StoreComponents(one), read);
    ASSERT_EQ(read.GetSize(), 1);
    EXPECT_EQ(read.GetAt(0)->GetBounds(), CRect(1, 2, 3, 4));
    // Reading creates a new component that the caller has to delete, while the original box lives
    // on the stack.
    delete read.GetAt(0);
}

}  // namespace
