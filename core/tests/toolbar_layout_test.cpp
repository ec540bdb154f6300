// The row layout of the tool bars: buttons measured one by one, rows
// wrapped at plain separators or after buttons (never at hosted controls
// or hidden buttons), wrapped separators as gaps between rows, sizing to a
// height, the room an empty bar keeps and the commit that moves hosted
// controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <afx/controls.h>

#include "fixture_bars.h"

namespace {

// The protected layout steps, as derived bars reach them.
class LayoutBar : public CZylToolBar {
public:
    using CToolBar::CalcSize;
    using CToolBar::SizeToolBar;
    using CToolBar::WrapToolBar;
    using CZylToolBar::CalcLayout;
    using CZylToolBar::_GetButton;
};

// One button of a case: 'b' button (25 wide), 'd' drop-down button (39),
// 's' plain separator, 'h' hosted control (a separator with a command id),
// with its width for the last two; hidden when marked.
struct Item {
    char kind;
    int width = 0;
    bool hidden = false;
};

struct LayoutCase {
    const char* name;
    std::vector<Item> items;
    bool flat;
    int wrapWidth;
    int rows;
    std::vector<int> wrapped;  // buttons that end a row
    CSize size;                // CalcSize of the wrapped buttons
};

class ToolbarLayout : public BarsFixture {
protected:
    LayoutBar* makeBar(const std::vector<Item>& items, bool flat) {
        auto bar = std::make_unique<LayoutBar>();
        EXPECT_TRUE(bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC, 1500));
        bar->SetSizes(kSmallButton, kSmallImage);
        if (flat) bar->ModifyStyle(0, TBSTYLE_FLAT);
        int command = 41000;
        for (const Item& item : items) {
            TBBUTTON b{};
            b.fsState = BYTE(TBSTATE_ENABLED | (item.hidden ? TBSTATE_HIDDEN : 0));
            b.iString = -1;
            b.iBitmap = -1;
            if (item.kind == 'b' || item.kind == 'd') {
                b.idCommand = command++;
                b.fsStyle = item.kind == 'd' ? TBSTYLE_DROPDOWN : TBSTYLE_BUTTON;
            } else {
                b.fsStyle = TBSTYLE_SEP;
                b.iBitmap = item.width;
                if (item.kind == 'h') b.idCommand = command++;
            }
            bar->SendMessage(TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&b));
        }
        LayoutBar* raw = bar.get();
        bars.emplace_back(std::move(bar));
        return raw;
    }

    std::vector<TBBUTTON> buttonsOf(LayoutBar* bar) {
        std::vector<TBBUTTON> buttons(size_t(bar->GetCount()));
        for (int i = 0; i < bar->GetCount(); ++i) bar->_GetButton(i, &buttons[size_t(i)]);
        return buttons;
    }

    static std::vector<int> wrapMarks(const std::vector<TBBUTTON>& buttons) {
        std::vector<int> marks;
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i].fsState & TBSTATE_WRAP) marks.push_back(int(i));
        return marks;
    }
};

TEST_F(ToolbarLayout, RowsWrapAtTheirOwnWidths) {
    const LayoutCase cases[] = {
        {"mixed widths in one row", {{'b'}, {'d'}, {'s', 8}, {'b'}}, false, 32767, 1, {}, {97, 23}},
        {"hidden buttons take no room", {{'b'}, {'b', 0, true}, {'b'}}, false, 32767, 1, {}, {50, 23}},
        {"a raised row breaks at its separator, 2/3 of it the gap",
         {{'b'}, {'b'}, {'s', 8}, {'b'}, {'b'}}, false, 60, 2, {2}, {50, 23 + 5 + 23}},
        {"a flat row's gap is the separator's whole width",
         {{'b'}, {'b'}, {'s', 8}, {'b'}, {'b'}}, true, 60, 2, {2}, {50, 23 + 8 + 23}},
        {"a gap is never higher than a button", {{'b'}, {'s', 60}, {'b'}}, false, 50, 2, {1}, {25, 23 + 23 + 23}},
        {"without a separator the row ends after a button",
         {{'b'}, {'b'}, {'b'}}, false, 60, 2, {1}, {50, 46}},
        {"no mark on a hosted control", {{'b'}, {'h', 50}, {'b'}}, false, 60, 2, {0}, {75, 46}},
        {"no break point: the row grows", {{'h', 40}, {'h', 40}}, false, 50, 1, {}, {80, 23}},
        {"no mark on a hidden button", {{'b'}, {'b'}, {'b', 0, true}, {'b'}}, false, 60, 2, {1}, {50, 46}},
        {"an empty bar", {}, false, 100, 1, {}, {0, 0}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutBar* bar = makeBar(c.items, c.flat);
        std::vector<TBBUTTON> buttons = buttonsOf(bar);
        EXPECT_EQ(bar->WrapToolBar(buttons.data(), int(buttons.size()), c.wrapWidth), c.rows);
        EXPECT_EQ(wrapMarks(buttons), c.wrapped);
        const CSize size = bar->CalcSize(buttons.data(), int(buttons.size()));
        EXPECT_EQ(size.cx, c.size.cx);
        EXPECT_EQ(size.cy, c.size.cy);
        bars.pop_back();
    }
}

TEST_F(ToolbarLayout, SizingToAHeightFindsTheNarrowestLayout) {
    LayoutBar* bar = makeBar({{'b'}, {'b'}, {'b'}, {'b'}}, false);
    std::vector<TBBUTTON> buttons = buttonsOf(bar);
    // Two rows of two buttons fit 46 pixels.
    bar->SizeToolBar(buttons.data(), int(buttons.size()), 46, TRUE);
    CSize size = bar->CalcSize(buttons.data(), int(buttons.size()));
    EXPECT_EQ(size, CSize(50, 46));
    // A length below one row gives the lowest layout: one row.
    bar->SizeToolBar(buttons.data(), int(buttons.size()), 10, TRUE);
    EXPECT_EQ(bar->CalcSize(buttons.data(), int(buttons.size())), CSize(100, 23));
    // Sized to a width, the layout is as narrow as its rows allow: the
    // rows of 80 pixels fit in 50.
    bar->SizeToolBar(buttons.data(), int(buttons.size()), 80, FALSE);
    EXPECT_EQ(bar->CalcSize(buttons.data(), int(buttons.size())), CSize(50, 46));
}

TEST_F(ToolbarLayout, AnEmptyBarKeepsRoomForOneButton) {
    LayoutBar* bar = makeBar({}, false);
    const CSize size = bar->CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK);
    EXPECT_GE(size.cx, kSmallButton.cx);
    EXPECT_GE(size.cy, kSmallButton.cy);
    LayoutBar* full = makeBar({{'b'}}, false);
    EXPECT_LT(full->CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK).cx, size.cx + kSmallButton.cx);
}

TEST_F(ToolbarLayout, TheModesChooseTheWrapWidth) {
    LayoutBar* bar = makeBar({{'b'}, {'b'}, {'b'}, {'b'}}, false);
    bar->SetBarStyle(bar->GetBarStyle() | CBRS_SIZE_DYNAMIC);
    CRect inside(0, 0, 0, 0);
    bar->CalcInsideRect(inside, TRUE);
    const int borders = -inside.Width();
    const int bordersHigh = -inside.Height();
    // Docked on a side: one row; on the left or right: one column.
    EXPECT_EQ(bar->CalcLayout(LM_HORZ | LM_HORZDOCK), CSize(100 + borders, 23 + bordersHigh));
    CRect vertical(0, 0, 0, 0);
    bar->CalcInsideRect(vertical, FALSE);
    EXPECT_EQ(bar->CalcLayout(LM_VERTDOCK), CSize(25 - vertical.Width(), 92 - vertical.Height()));
    // The most recently used width, and a given length.
    bar->m_nMRUWidth = 60;
    EXPECT_EQ(bar->CalcLayout(LM_MRUWIDTH).cx, 50 - vertical.Width());
    // A length: its rows, as narrow as they allow.
    EXPECT_EQ(bar->CalcLayout(LM_HORZ, 75 + borders).cx, 50 + borders);
}

TEST_F(ToolbarLayout, TheCommitMovesHostedControlsWithTheirButtons) {
    LayoutBar* bar = makeBar({{'b'}, {'b'}, {'h', 60}, {'b'}}, false);
    const int hostedId = 41002;
    CEdit edit;
    CRect item;
    bar->GetItemRect(2, &item);
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, item, bar, UINT(hostedId)));
    // Docked on a vertical side: the rows as narrow as the control allows,
    // and the control takes no mark, so the button after it stays on its
    // row: the control starts the second row.
    bar->CalcLayout(LM_VERTDOCK | LM_COMMIT);
    std::vector<TBBUTTON> buttons = buttonsOf(bar);
    EXPECT_EQ(wrapMarks(buttons), (std::vector<int>{1}));
    CRect moved, place;
    bar->GetItemRect(2, &moved);
    edit.GetWindowRect(&place);
    bar->ScreenToClient(&place);
    EXPECT_EQ(place.TopLeft(), moved.TopLeft());
    edit.DestroyWindow();
}

}  // namespace
