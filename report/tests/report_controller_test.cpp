// The report controller driven by messages on the page's window: the
// delayed click that starts editing a selected text (on its own timer
// only), presses that cancel it, the pointer confined with snapping off
// until the button is released, and the undo of an edit that leaves the
// one selected component without extent; the kit's rectangle and
// polyline tools on a report page.
#include "controller_page.h"
#include "detail_zoom.h"
#include "image_frame.h"
#include "line_component.h"
#include "report_kit_commands.h"
#include "report_module.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

using namespace reptest;

namespace {

TEST(ReportController, ASecondClickOnTheSelectedTextStartsEditingAfterTheDelayOnItsOwnTimerOnly) {
    ControllerPage page;
    EXPECT_EQ(page.controller->GetClickDelay(), 400u);
    page.click({150, 120});  // selects the text: no timer yet
    EXPECT_EQ(page.controller->GetClickTimer(), 0u);
    const auto start = std::chrono::steady_clock::now();
    page.click({150, 120});
    const UINT_PTR timer = page.controller->GetClickTimer();
    ASSERT_NE(timer, 0u);
    // Another timer of the window starts nothing.
    page.window.SendMessage(WM_TIMER, timer + 1, 0);
    EXPECT_EQ(page.controller->GetEditedText(), nullptr);
    EXPECT_EQ(page.controller->GetClickTimer(), timer);
    ASSERT_TRUE(page.pumpUntil([&] { return page.controller->GetEditedText() != nullptr; }));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(350));
    EXPECT_EQ(page.controller->GetEditedText(), page.text);
    EXPECT_TRUE(page.text->IsEditing());
    EXPECT_EQ(page.controller->GetClickTimer(), 0u);
}

TEST(ReportController, APressOnAnotherComponentADragOrADoubleClickCancelsTheDelayedClick) {
    struct Case {
        const char* what;
        std::function<void(ControllerPage&)> act;
    };
    const Case cases[] = {
        {"press on another component", [](ControllerPage& p) { p.click({450, 150}); }},
        {"double click", [](ControllerPage& p) { p.send(WM_LBUTTONDBLCLK, MK_LBUTTON, {150, 120}); }},
        {"drag", [](ControllerPage& p) {
             p.send(WM_LBUTTONDOWN, MK_LBUTTON, {150, 120});
             p.send(WM_MOUSEMOVE, MK_LBUTTON, {180, 150});
             p.send(WM_LBUTTONUP, 0, {180, 150});
         }},
    };
    for (const Case& c : cases) {
        ControllerPage page;
        page.click({150, 120});
        page.click({150, 120});
        const UINT_PTR timer = page.controller->GetClickTimer();
        ASSERT_NE(timer, 0u) << c.what;
        c.act(page);
        EXPECT_EQ(page.controller->GetClickTimer(), 0u) << c.what;
        page.window.SendMessage(WM_TIMER, timer, 0);
        EXPECT_EQ(page.controller->GetEditedText(), nullptr) << c.what;
    }
}

TEST(ReportController, TheConfinedPointerIsFreedAndSnappingRestoredOnRelease) {
    for (const BOOL snap : {TRUE, FALSE}) {
        ControllerPage page;
        page.viewport().SetSnapToGrid(snap);
        const RECT confined = page.controller->ConfinePointer(CRect(100, 100, 300, 160));
        RECT clip{};
        GetClipCursor(&clip);
        EXPECT_EQ(clip.left, confined.left);
        EXPECT_EQ(clip.bottom, confined.bottom);
        // Within the window on the screen, moved by 2 and grown by 2 more.
        EXPECT_EQ(confined.left, 20 + 100 + 2);
        EXPECT_EQ(confined.top, 30 + 100 + 2);
        EXPECT_EQ(confined.right, 20 + 300 + 4);
        EXPECT_EQ(confined.bottom, 30 + 160 + 4);
        EXPECT_TRUE(page.controller->IsPointerConfined());
        EXPECT_FALSE(page.viewport().IsSnapToGrid());
        page.send(WM_LBUTTONUP, 0, {200, 130});
        EXPECT_FALSE(page.controller->IsPointerConfined());
        EXPECT_EQ(page.viewport().IsSnapToGrid(), snap);
        GetClipCursor(&clip);
        EXPECT_NE(clip.left, confined.left) << "the whole screen again";
        const RECT kept = page.controller->GetConfinement();
        EXPECT_TRUE(IsRectEmpty(&kept));
    }
}

// Gives a rectangle a new place and size, and back.
class ReshapeCommand : public CODCommand {
public:
    ReshapeCommand(CODModel* model, CODRectComponent* rect, CRect to)
        : CODCommand(model, "Reshape"), m_rect(rect), m_to(to), m_from(rect->GetBounds()) {}
    BOOL Execute() override {
        m_rect->SetRect(m_to);
        m_done = true;
        return TRUE;
    }
    BOOL Unexecute() override {
        m_rect->SetRect(m_from);
        m_done = false;
        return TRUE;
    }

private:
    CODRectComponent* m_rect;
    CRect m_to, m_from;
};

TEST(ReportController, AnEditThatLeavesTheSelectedComponentWithoutExtentIsUndone) {
    struct Case {
        CRect to;
        bool undone;
    };
    const Case cases[] = {{{420, 120, 420, 120}, true}, {{420, 120, 420, 180}, false}};
    for (const Case& c : cases) {
        ControllerPage page;
        auto* box = static_cast<CODRectComponent*>(page.box);
        page.click({450, 150});
        ASSERT_TRUE(page.model.ExecuteCommand(new ReshapeCommand(&page.model, box, c.to)));
        page.controller->UndoCollapsedComponent(page.controller->GetSelection());
        EXPECT_EQ(box->GetBounds() == CRect(400, 100, 500, 200), c.undone) << c.to.bottom;
        EXPECT_EQ(page.model.CanRedo(), c.undone) << "undone through the history";
    }
}

TEST(ReportController, APlainClickNeverUndoesAnOlderEdit) {
    ControllerPage page;
    auto* box = static_cast<CODRectComponent*>(page.box);
    ASSERT_TRUE(page.model.ExecuteCommand(new ReshapeCommand(&page.model, box, CRect(420, 120, 420, 120))));
    page.click({420, 120});
    EXPECT_EQ(page.controller->GetSelection().GetSize(), 1);
    EXPECT_FALSE(page.model.CanRedo());
}

TEST(ReportController, DraggingMovesTheSelectionAsAnUndoableCommand) {
    ControllerPage page;
    page.send(WM_LBUTTONDOWN, MK_LBUTTON, {450, 150});
    page.send(WM_MOUSEMOVE, MK_LBUTTON, {470, 190});
    page.send(WM_LBUTTONUP, 0, {470, 190});
    EXPECT_EQ(page.box->GetBounds(), CRect(420, 140, 520, 240));
    ASSERT_TRUE(page.model.Undo());
    EXPECT_EQ(page.box->GetBounds(), CRect(400, 100, 500, 200));
}

TEST(ReportController, AZoomMovesWithItsFrameNotTwiceAndAloneWhenItsFrameStays) {
    ControllerPage page;
    auto* frame = new CZylReportImage;
    frame->CreateParts(100, 300, 500, 600);
    page.model.InsertComponent(static_cast<CODComponent*>(frame));
    auto* zoom = new CZylReportZoomComponent;
    zoom->SetRect(CRect(200, 400, 240, 440));
    zoom->SetSource(frame);
    page.model.InsertComponent(zoom);

    CODComponentSet both;
    both.Add(frame);
    both.Add(zoom);
    CODCommand* moved = page.controller->MoveComponents(both, 30, 0);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetComponents().GetSize(), 1);
    EXPECT_EQ(moved->GetComponents().GetAt(0), static_cast<CODComponent*>(frame));
    EXPECT_EQ(both.GetSize(), 2) << "the caller's set stays";

    CODComponentSet alone;
    alone.Add(zoom);
    CODCommand* zoomMoved = page.controller->MoveComponents(alone, 0, 10);
    ASSERT_NE(zoomMoved, nullptr);
    EXPECT_EQ(zoomMoved->GetComponents().GetAt(0), static_cast<CODComponent*>(zoom));
    EXPECT_EQ(zoom->GetBounds(), CRect(200, 410, 240, 450));
}

TEST(ReportController, NothingScrollsWhileThePointerIsConfined) {
    ControllerPage page;
    page.viewport().SetClientSize({600, 400});
    page.controller->ConfinePointer(CRect(100, 100, 300, 160));
    EXPECT_FALSE(page.controller->AutoScroll({2, 2}, MK_LBUTTON));
    page.controller->ReleasePointer();
}

}  // namespace

// The edit window asks its parent for its ground: a text with a fill
// record gives its fill colour (as the background colour too), one without
// leaves the control its own, and another edit control is not the text's.
TEST(ReportController, TheEditedTextGivesItsFillColourAsTheEditWindowsGround) {
    ControllerPage page;
    page.click({150, 120});
    ASSERT_TRUE(page.controller->StartTextEdit(0, {150, 120}));
    HWND edit = page.text->GetEditWindow();
    ASSERT_NE(edit, nullptr);
    HDC dc = GetDC(edit);
    const auto ground = [&](HWND from) {
        return reinterpret_cast<HBRUSH>(page.window.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                                                 reinterpret_cast<LPARAM>(from)));
    };
    page.text->GetProperties().RemoveProperty(OD_PROP_FILL);
    EXPECT_EQ(ground(edit), nullptr) << "no fill record: the control's own ground";
    auto* fill = new CODFillProperties;
    fill->m_color = RGB(200, 230, 120);
    page.text->AddProperty(fill);
    HBRUSH brush = ground(edit);
    ASSERT_NE(brush, nullptr);
    LOGBRUSH described{};
    ASSERT_NE(GetObject(brush, sizeof described, &described), 0);
    EXPECT_EQ(described.lbColor, RGB(200, 230, 120));
    EXPECT_EQ(GetBkColor(dc), RGB(200, 230, 120));
    EXPECT_EQ(ground(edit), brush) << "the same colour keeps its brush";
    HWND other = CreateWindow("EDIT", "", WS_CHILD, 0, 0, 50, 20, page.window.m_hWnd, nullptr, nullptr, nullptr);
    EXPECT_EQ(ground(other), nullptr);
    DestroyWindow(other);
    ReleaseDC(edit, dc);
}

// F2 starts editing the text in place only when it is the one selected
// component of a page that is not locked.
TEST(ReportController, F2EditsTheOneSelectedTextInPlace) {
    struct Case {
        const char* what;
        bool selectText, selectBox, lockPage;
        bool edits;
    };
    const Case cases[] = {
        {"the text alone", true, false, false, true},
        {"the text and the box", true, true, false, false},
        {"the box alone", false, true, false, false},
        {"nothing", false, false, false, false},
        {"the text on a locked page", true, false, true, false},
    };
    for (const Case& c : cases) {
        ControllerPage page;
        if (c.selectText) page.controller->Select(page.text, FALSE);
        if (c.selectBox) page.controller->Select(page.box, TRUE);
        if (c.lockPage) page.model.GetEditProperties()->SetReadOnly(TRUE);
        page.window.SendMessage(WM_KEYDOWN, VK_F2, 0);
        EXPECT_EQ(page.controller->GetEditedText() == page.text, c.edits) << c.what;
        EXPECT_EQ(page.text->IsEditing(), c.edits) << c.what;
    }
}

namespace {

// A click with the rectangle tool while the grid is shown places one grid
// cell (5 by 3 mm here); with the grid hidden the empty rectangle is taken
// back at once and nothing stays on the page.
TEST(ReportController, ARectangleClickIsOneGridStepWhileTheGridIsShown) {
    for (const BOOL shown : {TRUE, FALSE}) {
        SavedOptions saved;
        CZylReportOptions& options = repGetModule().m_options;
        options.GridUnit = OD_MILLIMETER;
        options.GridDistanceX = 5;
        options.GridDistanceY = 3;
        ControllerPage page;
        page.viewport().SetSnapToGrid(FALSE);
        page.viewport().SetGridVisible(shown);
        page.window.SendMessage(WM_COMMAND, ID_OD_DRAW_RECT, 0);
        page.click({60, 300});
        EXPECT_EQ(page.controller->GetState(), OD_STATE_IDLE);
        if (shown) {
            ASSERT_EQ(page.model.GetComponentCount(), 3);
            const auto* rect = dynamic_cast<const CODRectComponent*>(page.model.GetComponent(2));
            ASSERT_TRUE(rect);
            EXPECT_EQ(rect->GetRect(), CRect(60, 300, 110, 330));
            EXPECT_FALSE(rect->GetName().IsEmpty()) << "a name of its own on the page";
            EXPECT_TRUE(DYNAMIC_DOWNCAST(CZylReportKitCommand14, page.model.GetLastCommand()));
        } else {
            EXPECT_EQ(page.model.GetComponentCount(), 2);
            ASSERT_TRUE(page.model.CanRedo());
            const CODComponentSet& undone = page.model.GetNextRedoCommand()->GetComponents();
            ASSERT_EQ(undone.GetSize(), 1);
            EXPECT_TRUE(undone.GetAt(0)->GetBounds().IsRectEmpty());
        }
    }
}

// The polyline ended by the right button is a report line of the clicked
// points, inserted as the report's undoable insertion.
TEST(ReportController, APolylineEndedByTheRightButtonIsAReportLineOfItsPoints) {
    ControllerPage page;
    page.viewport().SetSnapToGrid(FALSE);
    page.window.SendMessage(WM_COMMAND, ID_OD_DRAW_POLYLINE, 0);
    const std::vector<CPoint> clicked = {{50, 250}, {250, 260}, {150, 350}};
    for (CPoint at : clicked) page.click(at);
    page.send(WM_RBUTTONUP, 0, {500, 350});
    ASSERT_EQ(page.model.GetComponentCount(), 3);
    const auto* line = dynamic_cast<const CZylReportLineComponent*>(page.model.GetComponent(2));
    ASSERT_TRUE(line);
    ASSERT_EQ(line->GetPointCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(line->GetPoint(i), clicked[size_t(i)]) << i;
    EXPECT_EQ(page.controller->GetState(), OD_STATE_IDLE);
    EXPECT_TRUE(DYNAMIC_DOWNCAST(CZylReportKitCommand14, page.model.GetLastCommand()));
    ASSERT_TRUE(page.model.Undo());
    EXPECT_EQ(page.model.GetComponentCount(), 2);
}

// With one point only, the right button's point ends the line as a
// double click would; a right click on an armed tool inserts nothing.
TEST(ReportController, TheRightButtonWithOnePointTakesItsOwnPointAndOnAnArmedToolEndsIt) {
    ControllerPage page;
    page.viewport().SetSnapToGrid(FALSE);
    page.window.SendMessage(WM_COMMAND, ID_OD_DRAW_POLYLINE, 0);
    page.send(WM_RBUTTONUP, 0, {50, 250});
    EXPECT_EQ(page.controller->GetState(), OD_STATE_IDLE);
    EXPECT_EQ(page.model.GetComponentCount(), 2);
    page.window.SendMessage(WM_COMMAND, ID_OD_DRAW_POLYLINE, 0);
    page.click({50, 250});
    page.send(WM_RBUTTONUP, 0, {250, 250});
    ASSERT_EQ(page.model.GetComponentCount(), 3);
    const auto* line = dynamic_cast<const CODLineComponent*>(page.model.GetComponent(2));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetPointCount(), 2);
    EXPECT_EQ(line->GetPoint(1), CPoint(250, 250));
}

}  // namespace
