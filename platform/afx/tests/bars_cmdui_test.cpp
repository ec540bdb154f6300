// Idle updates of bar items: tool-bar buttons and status-bar panes follow
// the update handlers of the command routing after the application's idle
// processing; a button whose command nobody handles is disabled.
#include <vector>

#include "afx/controls.h"
#include "bars_fixture.h"

namespace {

using namespace barstest;

// kButtons: what the frame does for each of them.
enum : UINT {
    ID_ENABLED = 0x8001,   // update handler enables it
    ID_SWITCHED = 0x8002,  // update handler enables it while m_enable
    ID_CHECKED = 0x8003,   // update handler checks it by m_check (0, 1, 2)
    ID_UNHANDLED = 0x8004, // no handler at all
    ID_COMMAND = 0x8005,   // a command handler, no update handler
    ID_PANE = 0x8100,      // status pane: text and enabled state from a handler
};

class UpdateFrame : public BarFrame {
public:
    BOOL m_enable = FALSE;
    int m_check = 1;
    CString m_paneText = "Ready";
    BOOL m_paneEnabled = TRUE;
    std::vector<UINT> m_commands;

    void OnUpdateEnabled(CCmdUI* ui) { ui->Enable(TRUE); }
    void OnUpdateSwitched(CCmdUI* ui) { ui->Enable(m_enable); }
    void OnUpdateChecked(CCmdUI* ui) { ui->SetCheck(m_check); }
    void OnUpdatePane(CCmdUI* ui) {
        ui->SetText(m_paneText);
        ui->Enable(m_paneEnabled);
    }
    void OnCommandRange(UINT id) { m_commands.push_back(id); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(UpdateFrame, BarFrame)
    ON_UPDATE_COMMAND_UI(ID_ENABLED, &UpdateFrame::OnUpdateEnabled)
    ON_UPDATE_COMMAND_UI(ID_SWITCHED, &UpdateFrame::OnUpdateSwitched)
    ON_UPDATE_COMMAND_UI(ID_CHECKED, &UpdateFrame::OnUpdateChecked)
    ON_UPDATE_COMMAND_UI(ID_PANE, &UpdateFrame::OnUpdatePane)
    ON_COMMAND_RANGE(ID_ENABLED, ID_CHECKED, &UpdateFrame::OnCommandRange)
    ON_COMMAND_RANGE(ID_COMMAND, ID_COMMAND, &UpdateFrame::OnCommandRange)
END_MESSAGE_MAP()

// What the tool-bar control shows for a button.
struct ButtonState {
    BOOL enabled;
    BOOL checked;
    BOOL indeterminate;
};

class BarsCmdUI : public BarsFixture {
protected:
    void SetUp() override {
        BarsFixture::SetUp();
        frame = NewFrame<UpdateFrame>();
        // The handlers' first answers must differ from the fresh buttons'.
        CToolBarCtrl& ctrl = bar().GetToolBarCtrl();
        ASSERT_TRUE(ctrl.IsButtonEnabled(ID_SWITCHED));
        ASSERT_TRUE(ctrl.IsButtonEnabled(ID_UNHANDLED));
        ASSERT_FALSE(ctrl.IsButtonChecked(ID_CHECKED));
    }
    CToolBar& bar() { return frame->m_bars[0]; }
    ButtonState State(UINT id) {
        CToolBarCtrl& ctrl = bar().GetToolBarCtrl();
        return {ctrl.IsButtonEnabled(id), ctrl.IsButtonChecked(id),
                BOOL((ctrl.GetState(id) & TBSTATE_INDETERMINATE) != 0)};
    }
    // Presses and releases the mouse on a button of the first bar.
    void Click(UINT id) {
        CRect r;
        bar().GetItemRect(bar().CommandToIndex(id), &r);
        bar().PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y));
        bar().PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(r.CenterPoint().x, r.CenterPoint().y));
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
    }
    UpdateFrame* frame = nullptr;
};

TEST_F(BarsCmdUI, ToolBarButtonsFollowTheUpdateHandlersAtIdle) {
    struct Step {
        BOOL enable;
        int check;
        ButtonState enabled, switched, checked, unhandled, command;
    };
    const Step steps[] = {
        {FALSE, 1, {1, 0, 0}, {0, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 0, 0}},
        {TRUE, 2, {1, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 0}, {1, 0, 0}},
        {FALSE, 0, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}},
    };
    auto expectState = [this](UINT id, ButtonState want, int step) {
        ButtonState now = State(id);
        EXPECT_EQ(now.enabled, want.enabled) << "button " << std::hex << id << " step " << step;
        EXPECT_EQ(now.checked, want.checked) << "button " << std::hex << id << " step " << step;
        EXPECT_EQ(now.indeterminate, want.indeterminate) << "button " << std::hex << id << " step " << step;
    };
    int n = 0;
    for (const Step& s : steps) {
        frame->m_enable = s.enable;
        frame->m_check = s.check;
        Idle();
        expectState(ID_ENABLED, s.enabled, n);
        expectState(ID_SWITCHED, s.switched, n);
        expectState(ID_CHECKED, s.checked, n);
        expectState(ID_UNHANDLED, s.unhandled, n);
        expectState(ID_COMMAND, s.command, n);
        ++n;
    }
    // Every docked bar is updated, the floating one too.
    frame->FloatControlBar(&frame->m_bars[5], CPoint(400, 300));
    Idle();
    for (CToolBar& other : frame->m_bars)
        EXPECT_FALSE(other.GetToolBarCtrl().IsButtonEnabled(ID_UNHANDLED)) << other.GetDlgCtrlID();
}

TEST_F(BarsCmdUI, ButtonClicksReachTheFrameOnlyWhenEnabled) {
    frame->m_enable = FALSE;
    Idle();
    Click(ID_SWITCHED);
    Click(ID_UNHANDLED);
    Click(ID_COMMAND);
    Click(ID_ENABLED);
    EXPECT_EQ(frame->m_commands, (std::vector<UINT>{ID_COMMAND, ID_ENABLED}));
}

TEST_F(BarsCmdUI, StatusPanesTakeTextAndStateFromTheirHandler) {
    CStatusBar& status = frame->m_status;
    const int pane = status.CommandToIndex(ID_PANE);
    ASSERT_EQ(pane, 1);
    Idle();
    EXPECT_EQ(status.GetPaneText(pane), "Ready");
    EXPECT_FALSE(status.GetPaneStyle(pane) & SBPS_DISABLED);
    char shown[64] = {};
    status.SendMessage(SB_GETTEXT, WPARAM(pane), reinterpret_cast<LPARAM>(shown));
    EXPECT_STREQ(shown, "Ready");

    // A disabled pane keeps its text but shows none.
    frame->m_paneText = "Busy";
    frame->m_paneEnabled = FALSE;
    Idle();
    EXPECT_EQ(status.GetPaneText(pane), "Busy");
    EXPECT_TRUE(status.GetPaneStyle(pane) & SBPS_DISABLED);
    status.SendMessage(SB_GETTEXT, WPARAM(pane), reinterpret_cast<LPARAM>(shown));
    EXPECT_STREQ(shown, "");
    // The stretching first pane (no command) is left alone.
    EXPECT_FALSE(status.GetPaneStyle(0) & SBPS_DISABLED);
}

TEST_F(BarsCmdUI, ToolBarControlWrapsTheBarsOwnWindow) {
    CToolBar& toolBar = bar();
    CToolBarCtrl& ctrl = toolBar.GetToolBarCtrl();
    EXPECT_EQ(ctrl.m_hWnd, toolBar.m_hWnd);
    EXPECT_EQ(&toolBar.GetToolBarCtrl(), &ctrl);
    // The bar stays the window's object: its messages still reach it.
    EXPECT_EQ(CWnd::FromHandlePermanent(toolBar.m_hWnd), &toolBar);
    EXPECT_EQ(ctrl.GetButtonCount(), 6);
    EXPECT_EQ(ctrl.CommandToIndex(ID_CHECKED), 3);
    EXPECT_TRUE(ctrl.EnableButton(ID_ENABLED, FALSE));
    EXPECT_TRUE(toolBar.GetButtonStyle(0) & TBBS_DISABLED);
    EXPECT_TRUE(ctrl.CheckButton(ID_CHECKED));
    EXPECT_TRUE(toolBar.GetButtonStyle(3) & TBBS_CHECKED);
    TBBUTTON button{};
    EXPECT_TRUE(ctrl.GetButton(1, &button));
    EXPECT_EQ(button.idCommand, int(ID_SWITCHED));
}

}  // namespace
