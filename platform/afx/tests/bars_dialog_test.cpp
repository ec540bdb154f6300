// Dialog bars: made from a dialog template, sized by it, docked and
// floating; their controls are updated at idle and their commands reach the
// bar's own handlers first, then the frame.
#include <vector>

#include "bars_fixture.h"
#include "dialog_template.h"

namespace {

using namespace barstest;

constexpr UINT kBarId = 0xE830;
enum : UINT {
    ID_RUN = 0x8201,    // the frame runs it and enables it by m_runEnabled
    ID_LOOP = 0x8202,   // a check box the frame checks by m_loop
    ID_SPEED = 0x8203,  // an edit field nobody handles
    ID_RESET = 0x8204,  // the bar handles it itself
};
constexpr short kWidth = 160, kHeight = 20;  // dialog units

afxtest::DialogTemplate barTemplate() {
    afxtest::DialogTemplate t(WS_CHILD, kWidth, kHeight, "");
    t.item(afxtest::kButton, WORD(ID_RUN), BS_PUSHBUTTON, 4, 4, 30, 12, "Run")
        .item(afxtest::kButton, WORD(ID_LOOP), BS_AUTOCHECKBOX, 40, 4, 40, 12, "Loop")
        .item(afxtest::kEdit, WORD(ID_SPEED), WS_BORDER, 84, 4, 30, 12)
        .item(afxtest::kStatic, 0xFFFF, SS_LEFT, 118, 6, 40, 10, "fps")
        .item(afxtest::kButton, WORD(ID_RESET), BS_PUSHBUTTON, 120, 4, 30, 12, "Reset");
    return t;
}

class RecordBar : public CDialogBar {
public:
    int m_resets = 0;
    void OnReset() { ++m_resets; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(RecordBar, CDialogBar)
    ON_COMMAND(ID_RESET, &RecordBar::OnReset)
END_MESSAGE_MAP()

class DialogBarFrame : public BarFrame {
public:
    RecordBar m_dialogBar;
    afxtest::DialogTemplate m_template = barTemplate();
    BOOL m_runEnabled = FALSE;
    int m_loop = 1;
    std::vector<UINT> m_commands;

    BOOL Build(DWORD barStyle) {
        if (!BarFrame::Build(barStyle)) return FALSE;
        if (!m_dialogBar.CreateIndirect(this, m_template.bytes(), CBRS_BOTTOM | CBRS_GRIPPER, kBarId)) return FALSE;
        m_dialogBar.EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&m_dialogBar, AFX_IDW_DOCKBAR_BOTTOM);
        return TRUE;
    }
    void OnRun() { m_commands.push_back(ID_RUN); }
    void OnReset() { m_commands.push_back(ID_RESET); }
    void OnUpdateRun(CCmdUI* ui) { ui->Enable(m_runEnabled); }
    void OnUpdateLoop(CCmdUI* ui) { ui->SetCheck(m_loop); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(DialogBarFrame, BarFrame)
    ON_COMMAND(ID_RUN, &DialogBarFrame::OnRun)
    ON_COMMAND(ID_RESET, &DialogBarFrame::OnReset)
    ON_UPDATE_COMMAND_UI(ID_RUN, &DialogBarFrame::OnUpdateRun)
    ON_UPDATE_COMMAND_UI(ID_LOOP, &DialogBarFrame::OnUpdateLoop)
END_MESSAGE_MAP()

class BarsDialog : public BarsFixture {
protected:
    void SetUp() override {
        BarsFixture::SetUp();
        frame = NewFrame<DialogBarFrame>();
    }
    CWnd& Item(UINT id) { return *frame->m_dialogBar.GetDlgItem(int(id)); }
    DialogBarFrame* frame = nullptr;
};

TEST_F(BarsDialog, SizedByItsTemplateAndDockedOnASide) {
    RecordBar& bar = frame->m_dialogBar;
    CRect designed(0, 0, kWidth, kHeight);
    ASSERT_TRUE(::MapDialogRect(bar.m_hWnd, &designed));
    // Docked at the bottom, above the status bar: the client area is the
    // template's, the gripper and the top border line lie outside it.
    EXPECT_EQ(bar.m_pDockBar->GetDlgCtrlID(), AFX_IDW_DOCKBAR_BOTTOM);
    CRect client;
    bar.GetClientRect(&client);
    EXPECT_EQ(client.Size(), designed.Size());
    CRect window, status;
    bar.GetWindowRect(&window);
    frame->m_status.GetWindowRect(&status);
    EXPECT_EQ(window.Size(), bar.CalcFixedLayout(FALSE, TRUE));
    EXPECT_EQ(window.bottom, status.top);
    // The controls keep their template places inside the client area.
    CRect run(4, 4, 34, 16);
    ::MapDialogRect(bar.m_hWnd, &run);
    CRect placed;
    Item(ID_RUN).GetWindowRect(&placed);
    bar.ScreenToClient(&placed);
    EXPECT_TRUE(placed == run) << text(placed) << " designed " << text(run);

    // Floating, its frame fits around it.
    frame->FloatControlBar(&bar, CPoint(200, 200));
    ASSERT_TRUE(bar.IsFloating());
    CRect inside;
    bar.m_pDockBar->GetParent()->GetClientRect(&inside);
    bar.GetClientRect(&client);
    EXPECT_EQ(client.Size(), designed.Size());
    bar.GetWindowRect(&window);
    EXPECT_EQ(inside.Size(), window.Size());

    // Without a template of that name there is no bar.
    CDialogBar missing;
    EXPECT_FALSE(missing.Create(frame, "NoSuchTemplate", CBRS_TOP, kBarId + 1));
    EXPECT_EQ(missing.m_hWnd, nullptr);
}

TEST_F(BarsDialog, ControlsFollowTheUpdateHandlersAtIdle) {
    struct Step {
        BOOL runEnabled;
        int loop;
    };
    for (const Step s : {Step{FALSE, 1}, Step{TRUE, 0}}) {
        frame->m_runEnabled = s.runEnabled;
        frame->m_loop = s.loop;
        Idle();
        EXPECT_EQ(Item(ID_RUN).IsWindowEnabled(), s.runEnabled);
        EXPECT_EQ(int(Item(ID_LOOP).SendMessage(BM_GETCHECK)), s.loop);
        EXPECT_FALSE(Item(ID_SPEED).IsWindowEnabled());  // no handler
        EXPECT_TRUE(Item(ID_RESET).IsWindowEnabled());   // the bar's own
        EXPECT_TRUE(Item(0xFFFF).IsWindowEnabled());     // no command
    }
}

TEST_F(BarsDialog, CommandsReachTheBarFirstThenTheFrame) {
    RecordBar& bar = frame->m_dialogBar;
    frame->m_runEnabled = TRUE;
    Idle();
    for (BOOL floating : {FALSE, TRUE}) {
        if (floating) frame->FloatControlBar(&bar, CPoint(200, 200));
        frame->m_commands.clear();
        bar.m_resets = 0;
        Item(ID_RUN).SendMessage(BM_CLICK);
        Item(ID_RESET).SendMessage(BM_CLICK);
        EXPECT_EQ(frame->m_commands, std::vector<UINT>{ID_RUN}) << "floating " << floating;
        EXPECT_EQ(bar.m_resets, 1) << "floating " << floating;
    }
    // A disabled control sends nothing.
    frame->m_runEnabled = FALSE;
    Idle();
    frame->m_commands.clear();
    Item(ID_RUN).SendMessage(BM_CLICK);
    EXPECT_TRUE(frame->m_commands.empty());
}

}  // namespace
