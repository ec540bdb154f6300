// The report controller driven by messages on the page's window: the
// delayed click that starts editing a selected text (on its own timer
// only), presses that cancel it, the pointer confined with snapping off
// until the button is released, and the undo of an edit that leaves the
// one selected component without extent; the kit's rectangle and
// polyline tools on a report page.
#include "controller_page.h"
#include "detail_zoom.h"
#include "image_frame.h"
#include "picture_support.h"
#include "report_controller.h"
#include "report_fixture.h"
#include "report_property_ids.h"
#include "served_document.h"
#include "text_component.h"
#include "zoom_page.h"

#include <kpx/buffers.h>

// The kit's test window, which hands its messages to the controller first.
#include "../../platform/drawkit/tests/controller_window.h"
#include "line_component.h"
#include "report_kit_commands.h"
#include "report_module.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

using namespace reptest;

namespace {

// The first click only selects; it is the second click, on a text that is already selected, that
// arms the timer. The test therefore checks the timer id after each of the two.
TEST(ReportController, ASecondClickOnTheSelectedTextStartsEditingAfterTheDelayOnItsOwnTimerOnly) {
    ControllerPage page;
    EXPECT_EQ(page.controller->GetClickDelay(), 400u);
    page.click({150, 120});  // selects the text: no timer yet
    EXPECT_EQ(page.controller->GetClickTimer(), 0u);
    // The clock is read before the arming click, so the measured wait covers the whole delay and a
    // slow click can only lengthen it.
    const auto start = std::chrono::steady_clock::now();
    page.click({150, 120});
    // The id is kept here because the controller reports 0 again once editing has begun.
    const UINT_PTR timer = page.controller->GetClickTimer();
    ASSERT_NE(timer, 0u);
    // Another timer of the window starts nothing.
    page.window.SendMessage(WM_TIMER, timer + 1, 0);
    EXPECT_EQ(page.controller->GetEditedText(), nullptr);
    // A foreign timer must not use up the pending click either: the same timer is still armed
    // after it.
    EXPECT_EQ(page.controller->GetClickTimer(), timer);
    ASSERT_TRUE(page.pumpUntil([&] { return page.controller->GetEditedText() != nullptr; }));
    const auto waited = std::chrono::steady_clock::now() - start;
    // The bound lies 50 ms under the 400 ms delay to allow for coarse timers. There is no upper
    // bound, so a busy machine does not fail the test.
    EXPECT_GE(waited, std::chrono::milliseconds(350));
    EXPECT_EQ(page.controller->GetEditedText(), page.text);
    EXPECT_TRUE(page.text->IsEditing());
    // The timer serves for one start only. An id left set here would let a later tick start
    // editing again.
    EXPECT_EQ(page.controller->GetClickTimer(), 0u);
}

// Each case brings a fresh page to the pending state with two clicks, acts once, and then delivers
// the old timer's message by hand.
TEST(ReportController, APressOnAnotherComponentADragOrADoubleClickCancelsTheDelayedClick) {
    struct Case {
        const char* what;
        std::function<void(ControllerPage&)> act;
    };
    const Case cases[] = {
        {"press on another component", [](ControllerPage& p) { p.click({450, 150}); }},
        {"double click", [](ControllerPage& p) { p.send(WM_LBUTTONDBLCLK, MK_LBUTTON, {150, 120}); }},
        {"drag", [](ControllerPage& p) { p.press({150, 120}, {{180, 150}}, {180, 150}); }},
    };
    for (const Case& c : cases) {
        ControllerPage page;
        page.click({150, 120});
        page.click({150, 120});
        const UINT_PTR timer = page.controller->GetClickTimer();
        // Without this check the zero expected below would also pass on a timer that was never
        // armed.
        ASSERT_NE(timer, 0u) << c.what;
        c.act(page);
        EXPECT_EQ(page.controller->GetClickTimer(), 0u) << c.what;
        // Killing a timer does not remove a WM_TIMER already in the queue, so a tick with the old
        // id can still arrive and has to be ignored.
        page.window.SendMessage(WM_TIMER, timer, 0);
        EXPECT_EQ(page.controller->GetEditedText(), nullptr) << c.what;
    }
}

// Both start values of snapping are run, since a release that simply switched snapping on would
// pass with TRUE alone.
TEST(ReportController, TheConfinedPointerIsFreedAndSnappingRestoredOnRelease) {
    for (const BOOL snap : {TRUE, FALSE}) {
        ControllerPage page;
        page.viewport().SetSnapToGrid(snap);
        // The argument is in page units and the result in screen pixels. The result is compared
        // with the rectangle the system itself reports, so both the returned value and the real
        // clip are checked.
        const RECT confined = page.controller->ConfinePointer(CRect(100, 100, 300, 160));
        RECT clip{};
        GetClipCursor(&clip);
        EXPECT_EQ(clip.left, confined.left);
        EXPECT_EQ(clip.bottom, confined.bottom);
        // Within the window on the screen, moved by 2 and grown by 2 more.
        EXPECT_EQ(confined.left, 20 + 100 + 2);
        EXPECT_EQ(confined.top, 30 + 100 + 2);
        // The right edge goes from 300 to 324: 20 for the window's place, 2 for the move and 2 for
        // the growth. The confined area is thus 202 wide for 200 units.
        EXPECT_EQ(confined.right, 20 + 300 + 4);
        EXPECT_EQ(confined.bottom, 30 + 160 + 4);
        EXPECT_TRUE(page.controller->IsPointerConfined());
        EXPECT_FALSE(page.viewport().IsSnapToGrid());
        // The release arrives as a window message, so the controller's own button handling has to
        // free the pointer; the test does not call ReleasePointer.
        page.send(WM_LBUTTONUP, 0, {200, 130});
        EXPECT_FALSE(page.controller->IsPointerConfined());
        EXPECT_EQ(page.viewport().IsSnapToGrid(), snap);
        GetClipCursor(&clip);
        EXPECT_NE(clip.left, confined.left) << "the whole screen again";
        // The stored confinement must be emptied as well as the system's clip, because it is a
        // separate record in the controller.
        const RECT kept = page.controller->GetConfinement();
        EXPECT_TRUE(IsRectEmpty(&kept));
    }
}

// Gives a rectangle a new place and size, and back.
class ReshapeCommand : public CODCommand {
public:
    // The old place is read here and not in Execute, so the command has to be built while the
    // rectangle still stands where Unexecute should put it back.
    ReshapeCommand(CODModel* model, CODRectComponent* rect, CRect to)
        : CODCommand(model, "Reshape"), m_rect(rect), m_to(to), m_from(rect->GetBounds()) {}
    BOOL Execute() override {
        m_rect->SetRect(m_to);
        // The inherited flag follows the rectangle: set once the new place is in force, cleared
        // once the old one is back.
        m_done = true;
        return TRUE;
    }
    BOOL Unexecute() override {
        m_rect->SetRect(m_from);
        m_done = false;
        return TRUE;
    }

private:
    // The command borrows the rectangle and does not delete it, so the component must live as long
    // as the command can still be undone or redone.
    CODRectComponent* m_rect;
    CRect m_to, m_from;
};

// Only a component with neither width nor height counts as collapsed. The first case shrinks the
// box to the point (420, 120) and is undone; the second has width 0 but height 60 and stays.
TEST(ReportController, AnEditThatLeavesTheSelectedComponentWithoutExtentIsUndone) {
    struct Case {
        CRect to;
        bool undone;
    };
    const Case cases[] = {{{420, 120, 420, 120}, true}, {{420, 120, 420, 180}, false}};
    for (const Case& c : cases) {
        ControllerPage page;
        auto* box = static_cast<CODRectComponent*>(page.box);
        // The point lies inside the box at (400, 100, 500, 200), so the click selects it.
        // UndoCollapsedComponent is given that selection and would have nothing to judge without
        // it.
        page.click({450, 150});
        ASSERT_TRUE(page.model.ExecuteCommand(new ReshapeCommand(&page.model, box, c.to)));
        page.controller->UndoCollapsedComponent(page.controller->GetSelection());
        EXPECT_EQ(box->GetBounds() == CRect(400, 100, 500, 200), c.undone) << c.to.bottom;
        // An undone command waits to be redone. A rectangle put back by any other means would
        // restore the bounds but leave nothing to redo.
        EXPECT_EQ(page.model.CanRedo(), c.undone) << "undone through the history";
    }
}

// The box is collapsed before the click, so at the release the selected component has no extent
// although this press edited nothing. The last command is older than the press and has to stay in
// force.
TEST(ReportController, APlainClickNeverUndoesAnOlderEdit) {
    ControllerPage page;
    auto* box = static_cast<CODRectComponent*>(page.box);
    ASSERT_TRUE(page.model.ExecuteCommand(new ReshapeCommand(&page.model, box, CRect(420, 120, 420, 120))));
    page.click({420, 120});
    // This shows that the click did hit the collapsed box. Had it missed, the check on the history
    // below would prove nothing.
    EXPECT_EQ(page.controller->GetSelection().GetSize(), 1);
    EXPECT_FALSE(page.model.CanRedo());
}

TEST(ReportController, DraggingMovesTheSelectionAsAnUndoableCommand) {
    ControllerPage page;
    // The pointer goes 20 to the right and 40 down, so (400, 100, 500, 200) becomes (420, 140,
    // 520, 240).
    page.press({450, 150}, {{470, 190}}, {470, 190});
    EXPECT_EQ(page.box->GetBounds(), CRect(420, 140, 520, 240));
    // One undo has to bring back the start of the drag, not some place along its way.
    ASSERT_TRUE(page.model.Undo());
    EXPECT_EQ(page.box->GetBounds(), CRect(400, 100, 500, 200));
}

// A zoom follows its source frame. If both stood in one move command, the zoom would be shifted by
// its own entry and again by its frame's.
TEST(ReportController, AZoomMovesWithItsFrameNotTwiceAndAloneWhenItsFrameStays) {
    ControllerPage page;
    auto* frame = new CZylReportImage;
    frame->CreateParts(100, 300, 500, 600);
    page.model.InsertComponent(static_cast<CODComponent*>(frame));
    auto* zoom = new CZylReportZoomComponent;
    zoom->SetRect(CRect(200, 400, 240, 440));
    // This link is what makes the zoom travel with the frame; the set handed to MoveComponents
    // says nothing about it.
    zoom->SetSource(frame);
    page.model.InsertComponent(zoom);

    CODComponentSet both;
    both.Add(frame);
    both.Add(zoom);
    // The command is left with the frame alone. The zoom is dropped from the command's set, not
    // from the set passed in, which is why the size of `both` is checked afterwards.
    CODCommand* moved = page.controller->MoveComponents(both, 30, 0);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetComponents().GetSize(), 1);
    EXPECT_EQ(moved->GetComponents().GetAt(0), static_cast<CODComponent*>(frame));
    EXPECT_EQ(both.GetSize(), 2) << "the caller's set stays";

    CODComponentSet alone;
    alone.Add(zoom);
    // The frame is not in this set, so nothing carries the zoom and it has to be moved itself: top
    // 400 becomes 410 and bottom 440 becomes 450.
    CODCommand* zoomMoved = page.controller->MoveComponents(alone, 0, 10);
    ASSERT_NE(zoomMoved, nullptr);
    EXPECT_EQ(zoomMoved->GetComponents().GetAt(0), static_cast<CODComponent*>(zoom));
    EXPECT_EQ(zoom->GetBounds(), CRect(200, 410, 240, 450));
}

TEST(ReportController, NothingScrollsWhileThePointerIsConfined) {
    ControllerPage page;
    page.viewport().SetClientSize({600, 400});
    page.controller->ConfinePointer(CRect(100, 100, 300, 160));
    // The point (2, 2) is right at the corner of a 600 by 400 client area, and the button is held,
    // yet no scrolling may start while the confinement lasts.
    EXPECT_FALSE(page.controller->AutoScroll({2, 2}, MK_LBUTTON));
    // The clip rectangle belongs to the system and not to the page, so it is given back here to
    // keep it from reaching the tests that follow.
    page.controller->ReleasePointer();
}

}  // namespace

// The edit window asks its parent for its ground: a text with a fill
// record gives its fill colour (as the background colour too), one without
// leaves the control its own, and another edit control is not the text's.
TEST(ReportController, TheEditedTextGivesItsFillColourAsTheEditWindowsGround) {
    ControllerPage page;
    page.click({150, 120});
    // Editing is started directly, so this test neither waits for the click delay nor depends on
    // its timer.
    ASSERT_TRUE(page.controller->StartTextEdit(0, {150, 120}));
    HWND edit = page.text->GetEditWindow();
    ASSERT_NE(edit, nullptr);
    HDC dc = GetDC(edit);
    // Sends what an edit control sends its parent before it paints: its device context in wParam
    // and its window in lParam. The answer is a brush handle, and null means that the parent has
    // no ground of its own to give.
    const auto ground = [&](HWND from) {
        return reinterpret_cast<HBRUSH>(page.window.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                                                 reinterpret_cast<LPARAM>(from)));
    };
    // Any fill record the text already carries is removed first, so that the case without one is
    // really met.
    page.text->GetProperties().RemoveProperty(OD_PROP_FILL);
    EXPECT_EQ(ground(edit), nullptr) << "no fill record: the control's own ground";
    auto* fill = new CODFillProperties;
    fill->m_color = RGB(200, 230, 120);
    page.text->AddProperty(fill);
    HBRUSH brush = ground(edit);
    ASSERT_NE(brush, nullptr);
    // A brush handle does not show its colour, so its description is read back from the system.
    LOGBRUSH described{};
    ASSERT_NE(GetObject(brush, sizeof described, &described), 0);
    EXPECT_EQ(described.lbColor, RGB(200, 230, 120));
    // The brush fills the control's ground, while the cells behind the letters use the device
    // context's background colour. Both have to agree or the letters would stand on patches.
    EXPECT_EQ(GetBkColor(dc), RGB(200, 230, 120));
    // The control asks again whenever it paints. A new brush for each answer would pile up system
    // objects, so one brush is kept for as long as the colour stays.
    EXPECT_EQ(ground(edit), brush) << "the same colour keeps its brush";
    // This control has the same parent and sends the same message, so only its window handle tells
    // it from the text's own.
    HWND other = CreateWindow("EDIT", "", WS_CHILD, 0, 0, 50, 20, page.window.m_hWnd, nullptr, nullptr, nullptr);
    EXPECT_EQ(ground(other), nullptr);
    DestroyWindow(other);
    // A device context obtained with GetDC has to be released for the same window.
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
        // FALSE replaces the selection and TRUE adds to it, so with both switches set the text and
        // the box end up selected together.
        if (c.selectText) page.controller->Select(page.text, FALSE);
        if (c.selectBox) page.controller->Select(page.box, TRUE);
        // The page is locked after the selection is made, so the last case differs from the first
        // in the lock alone.
        if (c.lockPage) page.model.GetEditProperties()->SetReadOnly(TRUE);
        page.window.SendMessage(WM_KEYDOWN, VK_F2, 0);
        // Comparing the match with the expected value covers both outcomes: in the refused cases
        // the edited text must not be this one, and the text itself must not be in editing either.
        EXPECT_EQ(page.controller->GetEditedText() == page.text, c.edits) << c.what;
        EXPECT_EQ(page.text->IsEditing(), c.edits) << c.what;
    }
}

// ---- the editing rules: selection, rights, points, zoom sizing, pan, paste ----
namespace {

// A press by the report's selection rules, the state left idle after it.
// The drag the press may begin is given up past the drag rectangle
// (Escape), so that the selection the press made stays as it was made.
BOOL pressAt(ControllerPage& page, POINT at, UINT flags, int press = 1) {
    page.post(WM_MOUSEMOVE, flags | MK_LBUTTON, {at.x + 20, at.y + 20});
    page.window.PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    // The button is reported as held only for the length of the call, matching the MK_LBUTTON in
    // the queued move.
    winSetKeyDown(VK_LBUTTON, true);
    const BOOL taken = page.controller->SelectAtPoint(flags, at, press);
    winSetKeyDown(VK_LBUTTON, false);
    // A press that begins no drag leaves the two queued messages unread. They are drained here so
    // that they do not act on the page later.
    MSG msg;
    while (PeekMessage(&msg, page.window.m_hWnd, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    page.controller->SetState(OD_STATE_IDLE);
    return taken;
}

// Callers set switches on the returned record after it has been added, so the component has to
// hold this very object and not a copy.
CODEditProperties* ownSwitches(CODComponent* component) {
    auto* edit = new CODEditProperties;
    component->AddProperty(edit);
    return edit;
}

// Each case prepares the page, makes one press, and compares both the answer and the whole
// selection with its order, since the last entry is the primary one.
TEST(ReportEditingRules, APressSelectsByTheKeysTheSwitchesAndThePressNumber) {
    struct Case {
        const char* what;
        std::function<void(ControllerPage&)> before;
        POINT at;
        UINT flags;
        int press;
        BOOL taken;
        std::vector<int> selected;  // 0 the text, 1 the box, in selection order
    };
    // The text goes in first and the box second, which makes the box the primary one. Ctrl on the
    // text then has to turn {0, 1} into {1, 0}.
    const auto selectBoth = [](ControllerPage& p) {
        p.controller->Select(p.text, FALSE);
        p.controller->Select(p.box, TRUE);
    };
    const Case cases[] = {
        {"Shift on the only selected empties the selection",
         [](ControllerPage& p) { p.controller->Select(p.box, FALSE); }, {450, 150}, MK_SHIFT, 1, TRUE, {}},
        {"Ctrl on a selected one that is not the last makes it the primary one", selectBoth, {150, 120}, MK_CONTROL,
         1, TRUE, {1, 0}},
        {"a second press on a selected one changes nothing", selectBoth, {150, 120}, 0, 2, TRUE, {0, 1}},
        {"a plain press on another keeps only that one",
         [](ControllerPage& p) { p.controller->Select(p.text, FALSE); }, {450, 150}, 0, 1, TRUE, {1}},
        {"a plain press on a selected one keeps the selection", selectBoth, {450, 150}, 0, 1, TRUE, {0, 1}},
        {"Shift on another adds it",
         [](ControllerPage& p) { p.controller->Select(p.text, FALSE); }, {450, 150}, MK_SHIFT, 1, TRUE, {0, 1}},
        {"a component whose switch forbids selecting is not selected",
         [](ControllerPage& p) { ownSwitches(p.box)->Set(CODEditProperties::CanSelect, FALSE); }, {450, 150}, 0, 2,
         FALSE, {}},
        {"the page's switch forbids selecting",
         [](ControllerPage& p) { p.model.GetEditProperties()->Set(CODEditProperties::CanSelect, FALSE); },
         {450, 150}, 0, 2, FALSE, {}},
        {"the edit flag lifts the page's switch",
         [](ControllerPage& p) {
             // The switch stays off and the edit flag is set on top of it, so the flag has to
             // override the switch and not merely find it on.
             p.model.GetEditProperties()->Set(CODEditProperties::CanSelect, FALSE);
             p.model.SetEditFlag(TRUE);
         },
         {450, 150}, 0, 2, TRUE, {1}},
        {"a locked page still selects",
         [](ControllerPage& p) { p.model.GetEditProperties()->SetReadOnly(TRUE); }, {450, 150}, 0, 2, TRUE, {1}},
    };
    for (const Case& c : cases) {
        ControllerPage page;
        c.before(page);
        EXPECT_EQ(pressAt(page, c.at, c.flags, c.press), c.taken) << c.what;
        const CODComponentSet& selection = page.controller->GetSelection();
        std::vector<int> selected;
        // Whatever is not the text counts as the box. This holds because the page starts with just
        // these two components and no case adds another.
        for (int i = 0; i < selection.GetSize(); ++i) selected.push_back(selection.GetAt(i) == page.text ? 0 : 1);
        EXPECT_EQ(selected, c.selected) << c.what;
    }
}

// Each case tries a move and then a sizing on the same page, and one expected value serves for
// both, so the two rights have to be granted or refused together.
TEST(ReportEditingRules, ALockedOrFixedComponentNeitherMovesNorSizesOutsideATemplate) {
    struct Case {
        const char* what;
        std::function<void(ControllerPage&)> before;
        bool changes;
    };
    const Case cases[] = {
        {"free", [](ControllerPage&) {}, true},
        {"locked", [](ControllerPage& p) { ownSwitches(p.box)->SetReadOnly(TRUE); }, false},
        {"fixed to the template", [](ControllerPage& p) { p.box->SetValue(REP_PROP_TEMPLATE_FIXED, 1); }, false},
        {"fixed, in a template",
         [](ControllerPage& p) {
             // The mark that fixes the box is the same as in the case before; only the report type
             // differs, and it lifts the ban.
             p.box->SetValue(REP_PROP_TEMPLATE_FIXED, 1);
             p.model.SetReportType("Template");
         },
         true},
        {"locked, with the edit flag",
         [](ControllerPage& p) {
             // The box itself is locked here, so the edit flag has to override a component's lock
             // as well as the page's switches.
             ownSwitches(p.box)->SetReadOnly(TRUE);
             p.model.SetEditFlag(TRUE);
         },
         true},
    };
    for (const Case& c : cases) {
        ControllerPage page;
        c.before(page);
        const auto drag = [&](POINT from, POINT to) { page.press(from, {to}, to); };
        drag({450, 150}, {470, 180});  // on the box: selects and moves it
        EXPECT_EQ(page.box->GetBounds() != CRect(400, 100, 500, 200), c.changes) << c.what << ": move";
        // A refused move must still select the box. The sizing below needs the handles of a
        // selected component, and without them the refusal would pass for the wrong reason.
        ASSERT_EQ(page.controller->GetSelection().GetSize(), 1) << c.what;
        // The bounds are read again because a free box has moved by (20, 30) to (420, 130, 520,
        // 230). Its handle is now at (520, 230) and is dragged to (560, 270).
        const CRect before = page.box->GetBounds();
        drag(before.BottomRight(), {before.right + 40, before.bottom + 40});  // the south-east handle
        EXPECT_EQ(page.box->GetBounds() != before, c.changes) << c.what << ": size";
    }
}

TEST(ReportEditingRules, DraggingAPolylinePointMovesItAsOneUndoableStep) {
    ControllerPage page;
    // The middle point (200, 300) is the corner of the line and the one that is dragged.
    auto* line = new CODLineComponent({{100, 300}, {200, 300}, {200, 380}});
    page.model.InsertComponent(line);
    // The click falls halfway along the first segment, so it selects the line without touching one
    // of its points.
    page.click({150, 300});
    ASSERT_EQ(page.controller->GetSelection().GetSize(), 1);
    page.window.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(200, 300));
    EXPECT_EQ(page.controller->GetCursorId(), CZylReportController::kCursorPoint);
    // Neither the insertion nor the hovering has entered the history. With that known, the empty
    // history after a single undo below proves that the drag was one step.
    EXPECT_FALSE(page.model.CanUndo());
    page.send(WM_LBUTTONDOWN, MK_LBUTTON, {200, 300});
    // The press alone enters the state for moving a point. If it were taken for a press on the
    // line, the whole line would move instead.
    EXPECT_EQ(page.controller->GetState(), OD_STATE_MOVE_POINT);
    page.send(WM_MOUSEMOVE, MK_LBUTTON, {240, 330});
    page.send(WM_LBUTTONUP, 0, {240, 330});
    EXPECT_EQ(line->GetPoint(1), CPoint(240, 330));
    ASSERT_TRUE(page.model.Undo());
    EXPECT_EQ(line->GetPoint(1), CPoint(200, 300));
    EXPECT_FALSE(page.model.CanUndo());
    // A locked line shows no point handles' pointer and keeps its points.
    ownSwitches(line)->SetReadOnly(TRUE);
    page.window.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(200, 300));
    EXPECT_NE(page.controller->GetCursorId(), CZylReportController::kCursorPoint);
    // The same drag as before is repeated on the locked line, so the lock is the only reason for
    // the point to stay.
    page.send(WM_LBUTTONDOWN, MK_LBUTTON, {200, 300});
    page.send(WM_MOUSEMOVE, MK_LBUTTON, {240, 330});
    page.send(WM_LBUTTONUP, 0, {240, 330});
    EXPECT_EQ(line->GetPoint(1), CPoint(200, 300));
}

// The new point goes on the segment itself and not under the pointer, so a press slightly beside
// the outline does not bend it.
TEST(ReportEditingRules, CtrlShiftOnASegmentAddsThePointAtTheFootOfThePerpendicular) {
    ControllerPage page;
    auto* outline = new CODPolygonComponent({{100, 250}, {300, 250}, {300, 350}, {100, 350}});
    page.model.InsertComponent(outline);
    // The closing segment runs from the last point (100, 350) to the first.
    page.window.SendMessage(WM_MOUSEMOVE, MK_CONTROL | MK_SHIFT, MAKELPARAM(101, 300));
    EXPECT_EQ(page.controller->GetCursorId(), CZylReportController::kCursorInsertPoint);
    // The pointer is 1 unit to the right of the edge at x = 100. The foot of the perpendicular
    // from (101, 300) is (100, 300).
    page.send(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL | MK_SHIFT, {101, 300});
    page.send(WM_LBUTTONUP, MK_CONTROL | MK_SHIFT, {101, 300});
    // The count is asserted because reading point 4 needs five points to be there.
    ASSERT_EQ(outline->GetPointCount(), 5);
    EXPECT_EQ(outline->GetPoint(4), CPoint(100, 300)) << "after the last point";
    // On the first segment it goes between the first two.
    page.send(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL | MK_SHIFT, {200, 252});
    page.send(WM_LBUTTONUP, MK_CONTROL | MK_SHIFT, {200, 252});
    ASSERT_EQ(outline->GetPointCount(), 6);
    EXPECT_EQ(outline->GetPoint(1), CPoint(200, 250));
    // Ctrl alone over the outline: the outline pointer, no new point.
    page.window.SendMessage(WM_MOUSEMOVE, MK_CONTROL, MAKELPARAM(300, 300));
    EXPECT_EQ(page.controller->GetCursorId(), CZylReportController::kCursorOutline);
}

TEST(ReportEditingRules, SizingADetailZoomKeepsThePointerOnItsSourcePictureAndSnapsAgainAfter) {
    ControllerPage page;
    ZoomPageSetting setting(page.model);
    auto* frame = new CZylReportImage;
    frame->CreateParts(50, 220, 350, 390);
    page.model.InsertComponent(static_cast<CODComponent*>(frame));
    auto* zoom = new CZylReportZoomComponent;
    const CRect picture = frame->GetPicture()->GetBounds();
    // The zoom is 40 by 40 and starts 20 inside the picture part, which leaves its source room on
    // each side of it.
    zoom->SetRect(CRect(picture.left + 20, picture.top + 20, picture.left + 60, picture.top + 60));
    zoom->SetSource(frame);
    page.model.InsertComponent(zoom);
    // Snapping is switched on first, so that both its loss during the drag and its return
    // afterwards can be seen.
    page.viewport().SetSnapToGrid(TRUE);
    page.controller->Select(zoom, FALSE);
    const CRect z = zoom->GetBounds();
    // The bottom right corner of the selected zoom is its sizing handle. The pointer is confined
    // at this press, before any movement.
    page.send(WM_LBUTTONDOWN, MK_LBUTTON, z.BottomRight());
    EXPECT_EQ(page.controller->GetState(), OD_STATE_SIZE);
    EXPECT_EQ(page.controller->GetTrackedZoom(), zoom);
    RECT clip{};
    ASSERT_TRUE(GetClipCursor(&clip));
    // The window's top left on the screen is (20, 30); one unit a pixel.
    EXPECT_EQ(clip.left, picture.left + 20 + 2);
    EXPECT_EQ(clip.top, picture.top + 30 + 2);
    // The offsets are those of ConfinePointer: 20 and 30 for the window's place, plus 2 on the
    // near edges and 4 on the far ones.
    EXPECT_EQ(clip.right, picture.right + 20 + 4);
    EXPECT_EQ(clip.bottom, picture.bottom + 30 + 4);
    EXPECT_FALSE(page.viewport().IsSnapToGrid());
    page.send(WM_MOUSEMOVE, MK_LBUTTON, {z.right + 10, z.bottom + 10});
    page.send(WM_LBUTTONUP, 0, {z.right + 10, z.bottom + 10});
    EXPECT_TRUE(page.viewport().IsSnapToGrid());
    EXPECT_FALSE(page.controller->IsPointerConfined());
    // The tracked zoom is dropped at the release, so the controller keeps no pointer to a
    // component that may later be deleted.
    EXPECT_EQ(page.controller->GetTrackedZoom(), nullptr);
}

// A frame whose picture is given a virtual size: `larger` makes it twice
// the picture part, else it fits.
CZylReportImage* frameWithImage(ControllerPage& page, bool larger) {
    auto* frame = new CZylReportImage;
    frame->CreateParts(50, 220, 350, 390);
    page.model.InsertComponent(static_cast<CODComponent*>(frame));
    CZylReportImageComponent* picture = frame->GetPicture();
    const CRect part = picture->GetBounds();
    // No image is loaded here; the stated size decides whether the part shows all of it. Factor 1
    // fits exactly, while factor 2 gives an image of four times the part's area.
    picture->SetPictureSize(part.Width() * (larger ? 2 : 1), part.Height() * (larger ? 2 : 1), FALSE);
    return frame;
}

TEST(ReportEditingRules, APartlyShownImageArmsThePanToolAndADragPansItAsOneUndoableStep) {
    for (bool larger : {false, true}) {
        ControllerPage page;
        ZoomPageSetting setting(page.model);
        CZylReportImage* frame = frameWithImage(page, larger);
        CZylReportImageComponent* picture = frame->GetPicture();
        const CPoint centre = picture->GetBounds().CenterPoint();
        page.controller->Select(frame, FALSE);
        // The tool needs both the offer and an image larger than its part. The first round has
        // only the offer, and the end of the second has only the image.
        page.controller->SetPanOffer(TRUE);
        // Moving over the picture without a button is what arms the tool; the press that follows
        // acts on the armed state.
        page.window.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, centre.y));
        if (!larger) {
            EXPECT_EQ(page.controller->GetState(), OD_STATE_IDLE) << "an image that fits";
            EXPECT_EQ(page.controller->GetCursorId(), CZylReportController::kCursorComponent);
            continue;
        }
        ASSERT_EQ(page.controller->GetState(), CZylReportController::kStatePanArmed);
        EXPECT_EQ(page.controller->GetCursorId(), CZylReportController::kCursorPanArmed);
        page.send(WM_LBUTTONDOWN, MK_LBUTTON, centre);
        EXPECT_EQ(page.controller->GetState(), CZylReportController::kStatePanPressed);
        page.send(WM_MOUSEMOVE, MK_LBUTTON, {centre.x - 30, centre.y + 20});
        // The pan runs against the pointer: 30 to the left gives +30, and 20 down gives -20.
        EXPECT_EQ(picture->GetPanX(), 30);
        EXPECT_EQ(picture->GetPanY(), -20);
        page.send(WM_LBUTTONUP, 0, {centre.x - 30, centre.y + 20});
        EXPECT_EQ(page.controller->GetState(), OD_STATE_IDLE);
        // The frame is selected and the press lies on it, so without the armed tool this drag
        // would have moved the frame.
        EXPECT_EQ(frame->GetBounds().TopLeft(), CPoint(50, 220)) << "the frame stays";
        ASSERT_TRUE(page.model.Undo());
        EXPECT_EQ(picture->GetPanX(), 0);
        EXPECT_EQ(picture->GetPanY(), 0);
        ASSERT_TRUE(page.model.Redo());
        EXPECT_EQ(picture->GetPanX(), 30);
        // Without the offer the tool stays unarmed.
        page.controller->SetPanOffer(FALSE);
        page.window.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, centre.y));
        EXPECT_EQ(page.controller->GetState(), OD_STATE_IDLE);
    }
}

TEST(ReportEditingRules, APastedDetailZoomIsBoundToThePastedFramesAndConnectors) {
    ControllerPage page;
    ZoomPageSetting setting(page.model);
    auto* source = new CZylReportImage;
    source->CreateParts(50, 220, 650, 700);
    // The qualified call runs the kit model's own insertion and passes over any override in the
    // report's model.
    page.model.CODModel::InsertComponent(static_cast<CODComponent*>(source));
    auto* zoom = new CZylReportZoomComponent;
    const CRect p = source->GetPicture()->GetBounds();
    CODComponentSet created;
    // The call fills `created` with the components that go with the zoom. They are not on the page
    // yet and are inserted one by one below.
    ASSERT_EQ(zoom->CreateFromImage(source, CRect(p.left + 20, p.top + 20, p.left + 80, p.top + 70), created), 1);
    zoom->Create();
    page.model.CODModel::InsertComponent(zoom);
    for (int i = 0; i < created.GetSize(); ++i) page.model.CODModel::InsertComponent(created.GetAt(i));
    // The links are made after all the parts have been inserted, so that each of them can be found
    // on the page.
    zoom->LinkFrames();
    page.controller->Select(source, FALSE);
    page.controller->Select(zoom, TRUE);
    for (int i = 0; i < created.GetSize(); ++i) page.controller->Select(created.GetAt(i), TRUE);
    // Pasted components are appended, so an index from this count on marks a pasted one. The
    // search and the check on the source below rely on that.
    const int before = page.model.GetComponentCount();
    const int copied = page.controller->GetSelection().GetSize();
    // These are the source frame, the zoom and the three components created with it. With fewer
    // selected, the paste could not rebind everything to copies.
    ASSERT_EQ(copied, 5);
    ASSERT_TRUE(page.controller->CopySelection());
    page.controller->OnEditPaste();
    ASSERT_EQ(page.model.GetComponentCount(), before + copied);
    CZylReportZoomComponent* pasted = nullptr;
    for (int i = before; i < page.model.GetComponentCount(); ++i)
        if (auto* z = dynamic_cast<CZylReportZoomComponent*>(page.model.GetComponent(i))) pasted = z;
    ASSERT_NE(pasted, nullptr);
    ASSERT_NE(pasted->GetSource(), nullptr);
    ASSERT_NE(pasted->GetTarget(), nullptr);
    EXPECT_NE(pasted->GetSource(), source);
    EXPECT_NE(pasted->GetTarget(), zoom->GetTarget());
    EXPECT_GE(page.model.IndexOfChild(pasted->GetSource()), before);
    // The links exist twice, as pointers and as ids, and both must name the pasted components. An
    // old id would lead back to the original once the links are looked up by id.
    EXPECT_EQ(pasted->GetSourceId(), pasted->GetSource()->GetId());
    EXPECT_EQ(pasted->GetTargetId(), pasted->GetTarget()->GetId());
    for (int k = 0; k < 2; ++k) {
        ASSERT_NE(pasted->GetConnector(k), nullptr);
        EXPECT_NE(pasted->GetConnector(k), zoom->GetConnector(k));
        EXPECT_EQ(pasted->GetConnectorId(k), pasted->GetConnector(k)->GetId());
        // The link between zoom and connector is kept from both ends, so the connector's own
        // record has to name the new zoom too.
        int named = 0;
        EXPECT_TRUE(pasted->GetConnector(k)->GetValue(REP_PROP_CONNECTOR_ZOOM, named));
        EXPECT_EQ(DWORD(named), pasted->GetId()) << "the connector names the pasted zoom";
    }
    // The originals keep theirs.
    EXPECT_EQ(zoom->GetSource(), source);
    EXPECT_EQ(zoom->GetSourceId(), source->GetId());
}

// A frame pasted into a report that holds its image keeps it; pasted into
// one whose image rows do not hold it, it is cleared, so that it never
// shows another image that happens to carry its id later.
TEST(ReportEditingRules, APastedFrameWhoseImageRowIsGoneIsCleared) {
    constexpr LONG kNone = CZylReportImageComponent::kNoImage;
    LONG imageId = kNone;
    {
        ControllerPage page;
        ZoomPageSetting setting(page.model);
        openNewDocument(page.model, "paste-with-image");
        auto* frame = new CZylReportImage;
        frame->CreateParts(50, 220, 350, 390);
        page.model.InsertComponent(static_cast<CODComponent*>(frame));
        const WORD buffer = imgAlloc(40, 30, 3);
        ASSERT_EQ(frame->GetPicture()->SetFrameBuffer(buffer), 1);
        // The test allocated the buffer and frees it itself. The picture has to manage without it
        // from here on, as its image id is read and copied afterwards.
        imgFree(buffer);
        imageId = frame->GetPicture()->GetImage(FALSE);
        ASSERT_NE(imageId, kNone);
        page.controller->Select(frame, FALSE);
        ASSERT_TRUE(page.controller->CopySelection());
        page.controller->OnEditPaste();
        // The pasted frame is the last component. The check that it differs from the original
        // matters, because a paste that added nothing would leave the original last.
        auto* kept = dynamic_cast<CZylReportImage*>(page.model.GetComponent(page.model.GetComponentCount() - 1));
        ASSERT_TRUE(kept && kept != frame);
        EXPECT_EQ(kept->GetPicture()->GetImage(FALSE), imageId) << "the report holds the image";
        page.model.CloseDatabase();
    }
    ControllerPage page;
    ZoomPageSetting setting(page.model);
    openNewDocument(page.model, "paste-without-image");
    // Nothing is copied on this page: the paste takes the frame that the first page left on the
    // clipboard, whose image id has no row in this report.
    page.controller->OnEditPaste();
    auto* cleared = dynamic_cast<CZylReportImage*>(page.model.GetComponent(page.model.GetComponentCount() - 1));
    ASSERT_NE(cleared, nullptr);
    EXPECT_EQ(cleared->GetPicture()->GetImage(FALSE), kNone);
    page.model.CloseDatabase();
}

// ---- the drawing kit's tools on a report page ----

// A click with the rectangle tool while the grid is shown places one grid
// cell (5 by 3 mm here); with the grid hidden the empty rectangle is taken
// back at once and nothing stays on the page.
TEST(ReportController, ARectangleClickIsOneGridStepWhileTheGridIsShown) {
    for (const BOOL shown : {TRUE, FALSE}) {
        SavedOptions saved;
        // The reference goes to the module's shared options, so the grid set here reaches beyond
        // this one page.
        CZylReportOptions& options = repGetModule().m_options;
        options.GridUnit = OD_MILLIMETER;
        options.GridDistanceX = 5;
        options.GridDistanceY = 3;
        ControllerPage page;
        // Snapping is off so that the rectangle starts exactly at the clicked point (60, 300).
        page.viewport().SetSnapToGrid(FALSE);
        page.viewport().SetGridVisible(shown);
        page.window.SendMessage(WM_COMMAND, ID_OD_DRAW_RECT, 0);
        page.click({60, 300});
        EXPECT_EQ(page.controller->GetState(), OD_STATE_IDLE);
        if (shown) {
            ASSERT_EQ(page.model.GetComponentCount(), 3);
            const auto* rect = dynamic_cast<const CODRectComponent*>(page.model.GetComponent(2));
            ASSERT_TRUE(rect);
            // The page counts in tenths of a millimetre: 5 mm are 50 units and 3 mm are 30, which
            // gives 60 + 50 = 110 and 300 + 30 = 330.
            EXPECT_EQ(rect->GetRect(), CRect(60, 300, 110, 330));
            EXPECT_FALSE(rect->GetName().IsEmpty()) << "a name of its own on the page";
            // The cast gives null when the last command is of another class, so the assertion also
            // checks how the rectangle was inserted.
            const auto* insert = DYNAMIC_DOWNCAST(CZylReportKitCommand14, page.model.GetLastCommand());
            ASSERT_TRUE(insert);
            EXPECT_EQ(insert->GetFlag(), CODInsertCommand::kSelectInserted);
            EXPECT_TRUE(page.controller->IsSelected(rect)) << "the flag selects it";
        } else {
            EXPECT_EQ(page.model.GetComponentCount(), 2);
            ASSERT_TRUE(page.model.CanRedo());
            // The insertion was made and then undone, so it is the next command to redo, and it
            // still holds the empty rectangle it had placed.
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
    // With snapping on, the stored points could differ from the clicked ones and the comparison
    // below would fail.
    page.viewport().SetSnapToGrid(FALSE);
    page.window.SendMessage(WM_COMMAND, ID_OD_DRAW_POLYLINE, 0);
    const std::vector<CPoint> clicked = {{50, 250}, {250, 260}, {150, 350}};
    for (CPoint at : clicked) page.click(at);
    // The right button comes up at a fourth place, (500, 350). With enough points already set it
    // only ends the line, so the count stays at 3.
    page.send(WM_RBUTTONUP, 0, {500, 350});
    ASSERT_EQ(page.model.GetComponentCount(), 3);
    const auto* line = dynamic_cast<const CZylReportLineComponent*>(page.model.GetComponent(2));
    ASSERT_TRUE(line);
    ASSERT_EQ(line->GetPointCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(line->GetPoint(i), clicked[size_t(i)]) << i;
    EXPECT_EQ(page.controller->GetState(), OD_STATE_IDLE);
    EXPECT_TRUE(DYNAMIC_DOWNCAST(CZylReportKitCommand14, page.model.GetLastCommand()));
    // The whole line goes with one undo; its points are not separate steps in the history.
    ASSERT_TRUE(page.model.Undo());
    EXPECT_EQ(page.model.GetComponentCount(), 2);
}

// With one point only, the right button's point ends the line as a
// double click would; a right click on an armed tool inserts nothing.
TEST(ReportController, TheRightButtonWithOnePointTakesItsOwnPointAndOnAnArmedToolEndsIt) {
    ControllerPage page;
    page.viewport().SetSnapToGrid(FALSE);
    page.window.SendMessage(WM_COMMAND, ID_OD_DRAW_POLYLINE, 0);
    // No point has been set yet, so there is nothing to insert and the release only puts the tool
    // away.
    page.send(WM_RBUTTONUP, 0, {50, 250});
    EXPECT_EQ(page.controller->GetState(), OD_STATE_IDLE);
    EXPECT_EQ(page.model.GetComponentCount(), 2);
    // The tool has to be chosen again, because the right click above returned the controller to
    // idle.
    page.window.SendMessage(WM_COMMAND, ID_OD_DRAW_POLYLINE, 0);
    page.click({50, 250});
    // A line needs two points. Only one is set here, so the place of the release becomes the
    // second, unlike in the test before, where it was left out.
    page.send(WM_RBUTTONUP, 0, {250, 250});
    ASSERT_EQ(page.model.GetComponentCount(), 3);
    const auto* line = dynamic_cast<const CODLineComponent*>(page.model.GetComponent(2));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetPointCount(), 2);
    EXPECT_EQ(line->GetPoint(1), CPoint(250, 250));
}

}  // namespace
