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
    CODComponent* left = new CODRectComponent(CRect(50, 50, 100, 90));
    CODComponent* right = new CODRectComponent(CRect(200, 50, 260, 120));
    CODComponent* line = new CODLineComponent({{50, 200}, {150, 200}});
};

TEST(Controller, ClickSelectsShiftClickAddsAndRemovesAndEmptyPageClears) {
    Page page;
    CODComponentSet& selection = page.controller.GetSelection();
    page.click({70, 70});
    ASSERT_EQ(selection.GetSize(), 1);
    EXPECT_EQ(selection.GetAt(0), page.left);
    page.click({230, 80}, MK_SHIFT);
    ASSERT_EQ(selection.GetSize(), 2);
    EXPECT_EQ(selection.GetAt(1), page.right);
    page.click({100, 200}, MK_SHIFT);  // the line, on its segment
    EXPECT_EQ(selection.GetSize(), 3);
    page.click({70, 70}, MK_SHIFT);  // Shift on a selected one takes it out
    EXPECT_EQ(selection.Find(page.left), -1);
    EXPECT_EQ(selection.GetSize(), 2);
    page.click({230, 80});  // a plain click keeps only the one clicked
    ASSERT_EQ(selection.GetSize(), 1);
    EXPECT_EQ(selection.GetAt(0), page.right);
    page.click({100, 230});  // beside the line: empty page
    EXPECT_EQ(selection.GetSize(), 0);
    EXPECT_EQ(page.controller.GetState(), OD_STATE_IDLE);
}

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
    page.drag({40, 40}, {270, 130});
    const CODComponentSet& selection = page.controller.GetSelection();
    EXPECT_EQ(selection.GetSize(), 2);
    EXPECT_GE(selection.Find(page.left), 0);
    EXPECT_GE(selection.Find(page.right), 0);
    // A band that cuts through the right rectangle takes only the left.
    page.drag({40, 40}, {230, 130});
    EXPECT_EQ(selection.GetSize(), 1);
    EXPECT_EQ(selection.GetAt(0), page.left);
}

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
    ASSERT_TRUE(page.model.ExecuteCommand(removal));
    ASSERT_EQ(page.controller.GetSelection().GetSize(), 1);
    EXPECT_EQ(page.controller.GetSelection().GetAt(0), page.right);
    // Emptied page: deleted components are never read again.
    page.model.RemoveAllComponents();
    page.model.ClearHistory();
    page.model.UpdateAllViews(OD_UPDATE_RESET);
    EXPECT_EQ(page.controller.GetSelection().GetSize(), 0);
    page.click({70, 70});
    EXPECT_EQ(page.controller.GetSelection().GetSize(), 0);
}

TEST(Controller, AClickWithoutMovingChangesNothingAndLeavesNoCommand) {
    Page page;
    page.click({70, 70});
    page.click({70, 70});
    EXPECT_FALSE(page.model.CanUndo());
}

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
        const POINT p = CODController::ConstrainPoint({0, 0}, c.point);
        EXPECT_EQ(p.x, c.expected.x) << c.point.x << "," << c.point.y;
        EXPECT_EQ(p.y, c.expected.y) << c.point.x << "," << c.point.y;
    }
    Page page;
    page.send(WM_LBUTTONDOWN, MK_LBUTTON, {70, 70});
    page.send(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, {110, 78});
    page.send(WM_LBUTTONUP, MK_SHIFT, {110, 78});
    EXPECT_EQ(page.left->GetBounds().TopLeft(), CPoint(90, 50));
}

TEST(Controller, EscapeDuringADragGivesItUp) {
    Page page;
    page.send(WM_LBUTTONDOWN, MK_LBUTTON, {70, 70});
    page.send(WM_MOUSEMOVE, MK_LBUTTON, {90, 90});
    page.window.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    page.send(WM_LBUTTONUP, 0, {90, 90});
    EXPECT_EQ(page.left->GetBounds(), CRect(50, 50, 100, 90));
    EXPECT_EQ(page.controller.GetState(), OD_STATE_IDLE);
}

TEST(Controller, AutoScrollDirectionPointsToTheNearEdge) {
    Page page;
    page.viewport.SetClientSize({400, 300});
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
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    page.send(WM_LBUTTONDOWN, MK_LBUTTON, {300, 250});  // empty page: the anchor
    const auto dark = [dc](POINT p) { return GetPixel(dc, p.x, p.y) == RGB(0, 0, 0); };
    page.controller.DrawRubberLine({340, 290});
    EXPECT_TRUE(dark({320, 270})) << "on the line";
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

TEST(Controller, TheViewportDrawsHandlesAroundTheSelection) {
    Page page;
    page.viewport.SetBuffered(FALSE);
    page.viewport.SetClientSize({400, 300});
    page.click({70, 70});
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 400, 300);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    page.viewport.Draw(dc);
    EXPECT_EQ(GetPixel(dc, 102, 92), RGB(0, 0, 0)) << "SE handle";
    EXPECT_EQ(GetPixel(dc, 75, 48), RGB(0, 0, 0)) << "N handle";
    EXPECT_NE(GetPixel(dc, 75, 70), RGB(0, 0, 0)) << "inside stays";
    page.controller.ClearSelection();
    page.viewport.Draw(dc);
    EXPECT_NE(GetPixel(dc, 102, 92), RGB(0, 0, 0)) << "no handle without a selection";
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

}  // namespace
