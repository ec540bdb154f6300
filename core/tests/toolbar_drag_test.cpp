// Dragging buttons with Alt held, driven by posted mouse messages: moved
// within a bar, copied (Ctrl) into another bar, dropped outside every bar,
// the drops refused with a beep, the last image button kept, and the
// separators put in order afterwards.
#include <gtest/gtest.h>

#include "fixture_bars.h"

namespace {

class ToolbarDrag : public BarsFixture {
protected:
    void TearDown() override {
        winSetKeyDown(VK_MENU, false);
        winSetKeyDown(VK_CONTROL, false);
        BarsFixture::TearDown();
    }

    // The centre of a button in screen coordinates.
    static CPoint centreOf(CZylToolBar* bar, int index) {
        CRect item;
        bar->GetItemRect(index, &item);
        bar->ClientToScreen(&item);
        return item.CenterPoint();
    }

    // Drags the button at `index` of `bar` by `moveBy` (screen pixels) with
    // Alt (and Ctrl when copying) held: the moves and the release are
    // posted, the press runs the drag.
    void drag(CZylToolBar* bar, int index, CSize moveBy, bool copy = false) {
        winSetKeyDown(VK_MENU, true);
        winSetKeyDown(VK_CONTROL, copy);
        CPoint start = centreOf(bar, index);
        CPoint end = start + moveBy;
        bar->ScreenToClient(&start);
        bar->ScreenToClient(&end);
        ::PostMessage(bar->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(end.x, end.y));
        ::PostMessage(bar->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(end.x, end.y));
        bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(start.x, start.y));
        winSetKeyDown(VK_MENU, false);
        winSetKeyDown(VK_CONTROL, false);
        settle();
    }

    // The move that brings a button of `from` onto button `index` of `to`.
    static CSize onto(CZylToolBar* from, int fromIndex, CZylToolBar* to, int index) {
        return centreOf(to, index) - centreOf(from, fromIndex);
    }

    // Raised bars: no separator at either end, never two in a row.
    static void expectNormalSeparators(CZylToolBar* bar) {
        const std::vector<int> commands = commandsOf(bar);
        ASSERT_FALSE(commands.empty());
        EXPECT_NE(commands.front(), 0);
        EXPECT_NE(commands.back(), 0);
        for (size_t i = 1; i < commands.size(); ++i) EXPECT_FALSE(commands[i] == 0 && commands[i - 1] == 0);
    }
};

TEST_F(ToolbarDrag, AButtonMovesWithinItsBar) {
    CZylToolBar* bar = addBar(7301, AFX_IDW_DOCKBAR_TOP, 4, ZYLBAR_CUSTOMIZE | ZYLBAR_SAVESTATE);
    // The first button onto the third: it goes after it.
    drag(bar, 0, onto(bar, 0, bar, 2));
    EXPECT_EQ(commandsOf(bar), (std::vector<int>{40002, 40003, 40001, 40004}));
    expectNormalSeparators(bar);
    // Slightly right onto itself: a separator comes before it.
    drag(bar, 2, CSize(3, 0));
    EXPECT_EQ(commandsOf(bar), (std::vector<int>{40002, 40003, 0, 40001, 40004}));
}

TEST_F(ToolbarDrag, CtrlCopiesIntoAnotherBarAndTheImageComesAlong) {
    CZylToolBar* source = addBar(7301, AFX_IDW_DOCKBAR_TOP, 3, ZYLBAR_CUSTOMIZE | ZYLBAR_SAVESTATE);
    CZylToolBar* target = addBar(7302, AFX_IDW_DOCKBAR_BOTTOM, 0, ZYLBAR_CUSTOMIZE | ZYLBAR_SAVESTATE);
    const tagZYLBUTTONINFO records[] = {buttonRecord(1002, 0, 40101), buttonRecord(1002, 1, 40102)};
    ASSERT_TRUE(target->SetButtonsOfToolBar(records, 2));
    drag(source, 1, onto(source, 1, target, 0), true);
    EXPECT_EQ(commandsOf(source), (std::vector<int>{40001, 40002, 40003}));
    EXPECT_EQ(commandsOf(target), (std::vector<int>{40101, 40002, 40102}));
    // The copy shows image 1 of bitmap 1001, placed after 1002's images.
    CZylButtons snapshot(target);
    EXPECT_EQ(snapshot.GetInfo()[1].nBitmapID, 1001u);
    EXPECT_EQ(snapshot.GetInfo()[1].button.iBitmap, 1);
    // A move takes it out of the source.
    drag(source, 0, onto(source, 0, target, 2));
    EXPECT_EQ(commandsOf(source), (std::vector<int>{40002, 40003}));
    EXPECT_EQ(commandsOf(target), (std::vector<int>{40101, 40002, 40102, 40001}));
}

TEST_F(ToolbarDrag, DroppedOutsideEveryBarTheButtonGoes) {
    CZylToolBar* bar = addBar(7301, AFX_IDW_DOCKBAR_TOP, 3, ZYLBAR_CUSTOMIZE | ZYLBAR_SAVESTATE);
    drag(bar, 1, CSize(0, 300));
    EXPECT_EQ(commandsOf(bar), (std::vector<int>{40001, 40003}));
    // Copying out of the bar changes nothing.
    drag(bar, 1, CSize(0, 300), true);
    EXPECT_EQ(commandsOf(bar), (std::vector<int>{40001, 40003}));
}

TEST_F(ToolbarDrag, TheLastImageButtonStays) {
    CZylToolBar* bar = addBar(7301, AFX_IDW_DOCKBAR_TOP, 1, ZYLBAR_CUSTOMIZE | ZYLBAR_SAVESTATE);
    answers.push_back(IDOK);
    drag(bar, 0, CSize(0, 300));
    EXPECT_EQ(commandsOf(bar), (std::vector<int>{40001}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Please note: a button bar must contain at least one button.");
    // A bar the user may not change refuses every move without a word.
    CZylToolBar* fixed = addBar(7302, AFX_IDW_DOCKBAR_TOP, 2, ZYLBAR_SAVESTATE);
    drag(fixed, 0, CSize(0, 300));
    EXPECT_EQ(commandsOf(fixed), (std::vector<int>{40001, 40002}));
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(ToolbarDrag, RefusedDropsBeep) {
    CZylToolBar* source = addBar(7301, AFX_IDW_DOCKBAR_TOP, 3, ZYLBAR_CUSTOMIZE | ZYLBAR_SAVESTATE);
    CZylToolBar* brother = addBar(7301, AFX_IDW_DOCKBAR_BOTTOM, 2, ZYLBAR_CUSTOMIZE | ZYLBAR_SAVESTATE);
    CZylToolBar* large = addBar(7303, AFX_IDW_DOCKBAR_LEFT, 0, ZYLBAR_CUSTOMIZE | ZYLBAR_SAVESTATE);
    large->SetSizes(kLargeButton, kLargeImage);
    const tagZYLBUTTONINFO own[] = {buttonRecord(1001, 3, 40201)};
    ASSERT_TRUE(large->SetButtonsOfToolBar(own, 1));
    CZylToolBar* holder = addBar(7304, AFX_IDW_DOCKBAR_RIGHT, 2, ZYLBAR_CUSTOMIZE | ZYLBAR_SAVESTATE);
    const tagZYLBUTTONINFO smallOnly[] = {buttonRecord(1003, 0, 40301), buttonRecord(1001, 2, 40302)};
    ASSERT_TRUE(source->SetButtonsOfToolBar(smallOnly, 2));
    settle();

    struct Refusal {
        const char* name;
        int index;
        CZylToolBar* target;
    };
    const Refusal refusals[] = {
        {"a brother bar", 1, brother},
        {"no variant of the target's image size", 0, large},
        {"the command is there already", 1, holder},
    };
    holder->SendMessage(TB_SETCMDID, 0, 40302);
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        const UINT beeps = winBeepCount();
        const std::vector<int> before = commandsOf(r.target);
        drag(source, r.index, onto(source, r.index, r.target, 0));
        EXPECT_EQ(winBeepCount(), beeps + 1);
        EXPECT_EQ(commandsOf(source), (std::vector<int>{40301, 40302}));
        EXPECT_EQ(commandsOf(r.target), before);
    }
    // A bar whose buttons cannot be dragged out neither drags nor moves.
    source->SetFlags(source->GetFlags() | ZYLBAR_NODRAGOUT);
    CRect place;
    source->GetWindowRect(&place);
    drag(source, 0, CSize(0, 300));
    EXPECT_EQ(commandsOf(source), (std::vector<int>{40301, 40302}));
    CRect after;
    source->GetWindowRect(&after);
    EXPECT_EQ(after, place);
}

TEST_F(ToolbarDrag, SeparatorsFollowTheBarsStyle) {
    CZylToolBar* bar = addBar(7301, AFX_IDW_DOCKBAR_TOP, 0, ZYLBAR_CUSTOMIZE | ZYLBAR_SAVESTATE);
    tagZYLBUTTONINFO hosted = separatorRecord(60);
    hosted.button.idCommand = 40999;
    const tagZYLBUTTONINFO records[] = {separatorRecord(), buttonRecord(1001, 0, 40001), separatorRecord(),
                                        separatorRecord(), buttonRecord(1001, 1, 40002), hosted,
                                        buttonRecord(1001, 2, 40003), separatorRecord()};
    ASSERT_TRUE(bar->SetButtonsOfToolBar(records, 8));
    EXPECT_TRUE(bar->NormalizeSeparators());
    // Raised: a separator on each side of the hosted control.
    EXPECT_EQ(commandsOf(bar), (std::vector<int>{40001, 0, 40002, 0, 40999, 0, 40003}));
    EXPECT_FALSE(bar->NormalizeSeparators());
    // Flat: none next to the hosted control.
    bar->ModifyStyle(0, TBSTYLE_FLAT);
    EXPECT_TRUE(bar->NormalizeSeparators());
    EXPECT_EQ(commandsOf(bar), (std::vector<int>{40001, 0, 40002, 40999, 40003}));
}

}  // namespace
