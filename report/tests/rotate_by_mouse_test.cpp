// Turning by the mouse on a report page: in the kit's rotate mode the
// pointer over a component shows the turning cursor, a drag on it turns
// the selection by the dragged angle through the report's rotate command
// (one undo), and a turn that would carry it off the page shows message
// 430 and changes nothing.
#include "controller_page.h"
#include "diagram_component.h"
#include "graph_component.h"
#include "image_frame.h"
#include "report_module.h"
#include "report_rotate_command.h"
#include "shown_message.h"

#include <functional>
#include <string>

using namespace reptest;

namespace rotate_by_mouse {

struct TurnPage : ControllerPage {
    explicit TurnPage(const CRect& bounds) : bar(new CODRectComponent(bounds)) {
        model.InsertComponent(bar);
        window.SendMessage(WM_COMMAND, CODController::kRotateCommand, 0);
    }
    // A drag from 80 right of the bar's middle to the point.
    void turnTo(POINT to) {
        const CPoint middle = bar->GetBounds().CenterPoint();
        send(WM_LBUTTONDOWN, MK_LBUTTON, {middle.x + 80, middle.y});
        send(WM_MOUSEMOVE, MK_LBUTTON, {(middle.x + 80 + to.x) / 2, (middle.y + to.y) / 2 + 20});
        send(WM_MOUSEMOVE, MK_LBUTTON, to);
        send(WM_LBUTTONUP, 0, to);
    }
    CODComponent* bar;
};

TEST(RotateByMouse, ADragTurnsTheSelectionByTheDraggedAngleAsOneUndoableStep) {
    struct Case {
        const char* what;
        POINT to;
        int kitAngle;  // counter-clockwise, as the kit's transformation counts
        CRect turned;  // empty: not checked
    };
    // The bar is 200 x 60 around (200, 280).
    const Case cases[] = {
        {"a quarter clockwise", {200, 360}, 2700, CRect(170, 180, 230, 380)},
        {"an eighth clockwise", {257, 337}, 3150, CRect()},
        {"a quarter anticlockwise", {200, 200}, 900, CRect(170, 180, 230, 380)},
    };
    for (const Case& c : cases) {
        TurnPage page(CRect(100, 250, 300, 310));
        page.send(WM_MOUSEMOVE, 0, {280, 280});
        EXPECT_EQ(page.controller->GetState(), CODController::kStateRotateReady) << c.what;
        EXPECT_EQ(page.controller->GetCursorId(), CZylReportController::kCursorRotate) << c.what;
        page.turnTo(c.to);
        EXPECT_EQ(page.controller->GetState(), OD_STATE_IDLE) << c.what;
        EXPECT_EQ(page.bar->GetRotation(), c.kitAngle) << c.what;
        if (!c.turned.IsRectEmpty()) EXPECT_EQ(page.bar->GetBounds(), c.turned) << c.what;
        EXPECT_TRUE(DYNAMIC_DOWNCAST(CZylReportRotateCommand, page.model.GetLastCommand())) << c.what;
        ASSERT_TRUE(page.model.Undo()) << c.what;
        EXPECT_EQ(page.bar->GetBounds(), CRect(100, 250, 300, 310)) << c.what;
        EXPECT_EQ(page.bar->GetRotation(), 0) << c.what;
        EXPECT_FALSE(page.model.CanUndo()) << c.what;
    }
}

// An image frame turns by quarters only: the dragged angle goes to the
// nearest quarter.
TEST(RotateByMouse, AnImageFrameTurnsByTheNearestQuarter) {
    struct Case {
        const char* what;
        POINT to;  // around the frame's middle (200, 280)
        int rotation;
    };
    const Case cases[] = {
        {"60 degrees clockwise", {240, 349}, 900},
        {"30 degrees clockwise", {269, 320}, 0},
    };
    for (const Case& c : cases) {
        ControllerPage page;
        auto* frame = new CZylReportImage;
        frame->CreateParts(100, 230, 300, 330);
        frame->RecalcLayout(0);
        page.model.CODModel::InsertComponent(static_cast<CODComponent*>(frame));
        page.window.SendMessage(WM_COMMAND, CODController::kRotateCommand, 0);
        page.send(WM_LBUTTONDOWN, MK_LBUTTON, {280, 280});
        page.send(WM_MOUSEMOVE, MK_LBUTTON, c.to);
        page.send(WM_LBUTTONUP, 0, c.to);
        EXPECT_EQ(frame->GetRotation(), c.rotation) << c.what;
        EXPECT_EQ(page.model.CanUndo(), c.rotation != 0) << c.what;
    }
}

// As the menus' Rotate commands, a drag turns no graph and no diagram;
// the press selects it and moves nothing either.
TEST(RotateByMouse, AGraphOrADiagramIsNotTurned) {
    const std::function<CODRectComponent*()> charts[] = {
        [] { return static_cast<CODRectComponent*>(new CZylReportSpectraComponent); },
        [] { return static_cast<CODRectComponent*>(new CZylReportDiagramComponent); },
    };
    for (const auto& make : charts) {
        ControllerPage page;
        CODRectComponent* chart = make();
        chart->SetRect(CRect(100, 250, 300, 310));
        page.model.InsertComponent(chart);
        page.window.SendMessage(WM_COMMAND, CODController::kRotateCommand, 0);
        page.send(WM_LBUTTONDOWN, MK_LBUTTON, {280, 280});
        page.send(WM_MOUSEMOVE, MK_LBUTTON, {200, 360});
        page.send(WM_LBUTTONUP, 0, {200, 360});
        EXPECT_TRUE(page.controller->IsSelected(chart)) << chart->GetType();
        EXPECT_EQ(chart->GetBounds(), CRect(100, 250, 300, 310)) << chart->GetType();
        EXPECT_FALSE(page.model.CanUndo()) << chart->GetType();
    }
}

TEST(RotateByMouse, ATurnOffThePageShowsMessage430AndChangesNothing) {
    // 200 wide near the top: a quarter turn would reach 60 above the page.
    TurnPage page(CRect(100, 10, 300, 70));
    ShownMessage shown;
    page.turnTo({200, 120});
    EXPECT_EQ(shown.text, std::string(repLoadString(430)));
    EXPECT_EQ(shown.type & MB_ICONMASK, UINT(MB_ICONEXCLAMATION));
    EXPECT_EQ(page.bar->GetBounds(), CRect(100, 10, 300, 70));
    EXPECT_FALSE(page.model.CanUndo());
}

}  // namespace rotate_by_mouse
