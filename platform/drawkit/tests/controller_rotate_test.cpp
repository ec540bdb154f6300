// The controller's rotate mode: the state follows the component under the
// pointer, and a drag turns the selection about its middle by the angle
// the pointer went round it (in steps while the angle snaps) as one
// undoable command. Also the model's two-point adjustment, the insert
// that selects what it inserted, and scrolling components into view.
#include <gtest/gtest.h>

#include "viewport_page.h"

namespace {

// A page with a rectangle 100 x 40 around (150, 100), in the rotate mode.
struct TurnPage : kittest::ViewportPage {
    // The bar goes in first, and the mode is then switched on by a WM_COMMAND sent to the window,
    // so each test starts along the route a menu choice takes. No test has to select the bar
    // beforehand.
    TurnPage() {
        model.InsertComponent(bar);
        window.SendMessage(WM_COMMAND, CODController::kRotateCommand, 0);
    }
    // The initializer runs before the constructor body, so the bar exists when it is inserted. Its
    // middle, ((100 + 200) / 2, (80 + 120) / 2) = (150, 100), is the centre all angles below are
    // measured from.
    CODComponent* bar = new CODRectComponent(CRect(100, 80, 200, 120));
};

TEST(ControllerRotation, TheStateFollowsThePointerUntilAnotherToolIsChosen) {
    TurnPage page;
    EXPECT_TRUE(page.controller.IsRotateMode());
    page.send(WM_MOUSEMOVE, 0, {150, 100});
    EXPECT_EQ(page.controller.GetState(), CODController::kStateRotateReady);
    // This point lies outside the bar, so the ready state has to drop back to idle.
    page.send(WM_MOUSEMOVE, 0, {300, 250});
    EXPECT_EQ(page.controller.GetState(), OD_STATE_IDLE);
    // Choosing the select tool ends the mode. The move to (150, 100) below then gives idle at the
    // same point that gave the ready state before.
    page.window.SendMessage(WM_COMMAND, ID_OD_DRAW_SELECT, 0);
    EXPECT_FALSE(page.controller.IsRotateMode());
    page.send(WM_MOUSEMOVE, 0, {150, 100});
    EXPECT_EQ(page.controller.GetState(), OD_STATE_IDLE);
}

TEST(ControllerRotation, ADragTurnsTheSelectionAboutItsMiddleByTheDraggedAngle) {
    struct Case {
        const char* what;
        bool angleSnap;
        POINT to;
        // Counted in tenths of a degree from 0 up to 3600, so a clockwise turn appears as its
        // complement: 30 degrees clockwise is 3600 - 300 = 3300.
        int kitAngle;  // counter-clockwise, as the kit's transformation counts
    };
    // Every drag starts 40 right of the middle, on the rectangle.
    const Case cases[] = {
        {"a quarter clockwise", false, {150, 160}, 2700},
        {"a quarter anticlockwise", false, {150, 40}, 900},
        {"30 degrees clockwise", false, {202, 130}, 3300},
        {"31 degrees snapped to 30", true, {201, 131}, 3300},
    };
    for (const Case& c : cases) {
        TurnPage page;
        page.viewport.SetAngleSnap(c.angleSnap);
        // The angle lies between the directions from the middle to the press and to the release;
        // the distance plays no part. The press is at (40, 0) from the middle. (202, 130) is at
        // (52, 30), and atan(30 / 52) is about 30 degrees, clockwise because y grows downwards.
        // (201, 131) is at (51, 31), about 31.3 degrees, which snapping brings to 30.
        page.drag({190, 100}, c.to);
        EXPECT_EQ(page.controller.GetState(), OD_STATE_IDLE) << c.what;
        ASSERT_EQ(page.controller.GetSelection().GetSize(), 1) << c.what;
        EXPECT_EQ(page.bar->GetRotation(), c.kitAngle) << c.what;
        const CRect b = page.bar->GetBounds();
        EXPECT_EQ(b.CenterPoint(), CPoint(150, 100)) << c.what;
        // A quarter turn swaps the sides: 100 x 40 becomes 40 x 100 around (150, 100), so 150 ± 20
        // across and 100 ± 50 down. At other angles only the middle is compared.
        if (c.kitAngle % 900 == 0) EXPECT_EQ(b, CRect(130, 50, 170, 150)) << c.what;
        ASSERT_TRUE(DYNAMIC_DOWNCAST(CODRotateCommand, page.model.GetLastCommand())) << c.what;
        ASSERT_TRUE(page.model.Undo()) << c.what;
        EXPECT_EQ(page.bar->GetBounds(), CRect(100, 80, 200, 120)) << c.what;
        // The constructor's insert through the model leaves nothing to undo, so the history must
        // be empty once the single rotation is taken back.
        EXPECT_FALSE(page.model.CanUndo()) << c.what;
    }
}

// A press and release at one point is a turn by zero. It must leave no command behind, yet the
// press still selects the bar.
TEST(ControllerRotation, APressWithoutATurnChangesNothing) {
    TurnPage page;
    page.click({190, 100});
    EXPECT_FALSE(page.model.CanUndo());
    EXPECT_EQ(page.controller.GetSelection().GetAt(0), page.bar);
}

// Each coordinate is held to the page on its own: (-300, -60) becomes (-100, -50), while (901,
// 2000) becomes (900, 650). The far edges, -100 + 1000 = 900 and -50 + 700 = 650, still count as
// on the page, as the first case shows.
TEST(Model, TheTwoPointAdjustmentKeepsTheEndsOnThePage) {
    struct Case {
        const char* what;
        int mode;
        POINT first, second, keptFirst, keptSecond;
        BOOL moved;
    };
    // The page reaches from (-100, -50) to (900, 650).
    const Case cases[] = {
        {"on the page", CODModel::kKeepOnPage, {0, 0}, {900, 650}, {0, 0}, {900, 650}, FALSE},
        {"beyond the top left", CODModel::kKeepOnPage, {-300, -60}, {10, 10}, {-100, -50}, {10, 10}, TRUE},
        {"beyond the bottom right", CODModel::kKeepOnPage, {10, 10}, {901, 2000}, {10, 10}, {900, 650}, TRUE},
        {"as given", CODModel::kAsGiven, {-300, -60}, {901, 2000}, {-300, -60}, {901, 2000}, FALSE},
    };
    for (const Case& c : cases) {
        CODModel model;
        model.SetLogOrigin(CPoint(-100, -50));
        model.SetPageExtent(CSize(1000, 700));
        POINT first = c.first, second = c.second;
        // Both points are rewritten in place, hence the local copies of the constant case. The
        // result says whether either one changed.
        EXPECT_EQ(model.AdjustTwoPoints(&first, &second, c.mode), c.moved) << c.what;
        EXPECT_EQ(CPoint(first), CPoint(c.keptFirst)) << c.what;
        EXPECT_EQ(CPoint(second), CPoint(c.keptSecond)) << c.what;
    }
}

TEST(Controller, AnInsertFlaggedSoSelectsWhatItInsertedAlone) {
    for (const int flag : {CODInsertCommand::kKeepSelection, CODInsertCommand::kSelectInserted}) {
        kittest::ViewportPage page;
        auto* old = new CODRectComponent(CRect(0, 0, 10, 10));
        page.model.InsertComponent(old);
        page.controller.Select(old, FALSE);
        auto* command = new CODInsertCommand(&page.model);
        command->SetFlag(flag);
        auto* added = new CODRectComponent(CRect(20, 20, 40, 40));
        // The new component goes into the command's set and not into the model; executing the
        // command is what inserts it.
        command->GetComponents().Add(added);
        ASSERT_TRUE(page.controller.ExecuteCommand(command)) << flag;
        const CODComponentSet& selection = page.controller.GetSelection();
        ASSERT_EQ(selection.GetSize(), 1) << flag;
        EXPECT_EQ(selection.GetAt(0), flag == CODInsertCommand::kSelectInserted ? added : old) << flag;
    }
}

TEST(Viewport, ScrollingToComponentsMovesByTheLeastThatShowsThem) {
    struct Case {
        const char* what;
        CRect bounds;
        // Expected position afterwards. For the bottom right case the far edges decide: 700 - 400
        // = 300 and 550 - 300 = 250. When the bounds exceed the window both edges cannot fit, so
        // the top left corner wins: (600, 500).
        POINT scrolled;
    };
    // The window shows 400 x 300 pixels from the scroll position (100, 100).
    const Case cases[] = {
        {"shown already", CRect(150, 150, 250, 250), {100, 100}},
        {"beyond the bottom right", CRect(600, 500, 700, 550), {300, 250}},
        {"above and left", CRect(20, 30, 60, 60), {20, 30}},
        {"larger than the window", CRect(600, 500, 1200, 1000), {600, 500}},
    };
    for (const Case& c : cases) {
        kittest::ScrollingWindow window;
        CODModel model;
        CODViewport viewport;
        ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), "Page", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
        window.viewport = &viewport;
        viewport.Attach(window.m_hWnd);
        viewport.SetModel(&model);
        // Starting away from the origin leaves room to scroll back as well as forward.
        viewport.SetScrollPosition({100, 100});
        auto* shown = new CODRectComponent(c.bounds);
        model.InsertComponent(shown);
        CODComponentSet set;
        set.Add(shown);
        // The return value must be true exactly when the position changed, so the expectation is
        // derived from the starting point (100, 100).
        EXPECT_EQ(viewport.ScrollToComponents(set), c.scrolled.x != 100 || c.scrolled.y != 100) << c.what;
        EXPECT_EQ(CPoint(viewport.GetScrollPosition()), CPoint(c.scrolled)) << c.what;
        viewport.SetModel(nullptr);
        window.DestroyWindow();
    }
}

}  // namespace
