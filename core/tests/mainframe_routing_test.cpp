// The main frame's command routing, status texts, owner-drawn items, bar
// menu command and size limits.
#include <cstring>
#include <memory>

#include <afx/bars.h>
#include <hosa/commands.h>

#include "fixture_host.h"
#include "zylmain/mainframe.h"
#include "zylmain/windowmodes.h"

namespace {

class MainFrameRouting : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(start());
        frame = static_cast<CMainFrame*>(mainWindow());
        // Forgets what was recorded during the start, so that the tests see just the calls they
        // cause.
        calls.clear();
    }
    CMainFrame* frame = nullptr;
};

// The hook is a plain function without a context argument, so its handle and its finding are kept
// in globals.
HHOSAHOOK commandHook = nullptr;
BOOL commandWasRunning = FALSE;
LRESULT CALLBACK onFrameworkCommand(LPARAM id) {
    tagHOSACMD info{};
    // Asked from inside the hook, because the question is whether the host knows the command while
    // it runs. The return value carries the answer. Passing the call on lets it reach the
    // application, which the test also checks.
    commandWasRunning = HOSAGetOnCommandInfo(UINT(id), &info);
    return menuCallNextHook(commandHook, id);
}

TEST_F(MainFrameRouting, CommandsRunThroughTheHostToTheApplication) {
    commandHook = menuSetHook(MH_MFCCOMMAND, &onFrameworkCommand);
    commandWasRunning = FALSE;
    // A zero high word and a zero lParam make this look like a menu choice. The recorded call
    // names the id in decimal, 57601.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(0xE101, 0), 0);
    EXPECT_TRUE(commandWasRunning) << "the host knew the command was running";
    EXPECT_EQ(calls, std::vector<std::string>{"frameworkCommand " + std::to_string(0xE101)});
}

TEST_F(MainFrameRouting, ADisabledCommandStopsAtTheFrame) {
    HOSAEnableCommand(0xE101, FALSE);
    // TRUE means the command counts as handled, so routing ends here although the application was
    // not called.
    EXPECT_TRUE(frame->OnCmdMsg(0xE101, CN_COMMAND, nullptr, nullptr));
    EXPECT_TRUE(calls.empty());
}

// A module's string callback: the description of its one command.
LRESULT CALLBACK moduleTexts(tagHOSASTRREQ* request) {
    // Anything other than a text request for this command gets 0. For the right one, params[2] is
    // the caller's buffer and params[3] its size.
    if (request->nRequest != HOSA_REQ_TEXT || request->params[1] != 2) return 0;
    std::strncpy(reinterpret_cast<char*>(request->params[2]), "Opens an image\nOpen", request->params[3]);
    return 1;
}

TEST_F(MainFrameRouting, StatusTextsComeFromTheHostFirst) {
    const tagHOSAFUNC row{30001, 0, 0, 3000, 77, nullptr};
    ASSERT_TRUE(HOSARegisterFuncs(&moduleTexts, &row, 1, 0));
    CString text("stale");
    frame->GetMessageString(30001, text);
    // Only the part before the line break is used as the status text; the "Open" after it is
    // dropped.
    EXPECT_EQ(text, "Opens an image");
}

TEST_F(MainFrameRouting, StatusTextsFallBackToTheFrameworksString) {
    CString text("stale");
    frame->GetMessageString(2003, text);  // the core's own string table
    EXPECT_EQ(text, "Opening workspace '%s'.");
    // An id without any string must empty the text, not leave the one from the previous call.
    frame->GetMessageString(0x7777, text);
    EXPECT_EQ(text, "");
}

TEST_F(MainFrameRouting, TheStatusBarsOwnerDrawnPanesAreStatics) {
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = AFX_IDW_STATUS_BAR;
    // SendMessage returns after the frame has handled the message, so its change to the local
    // struct can be checked directly. Only the status bar's id is changed; the item with id 4000
    // keeps its type.
    frame->SendMessage(WM_DRAWITEM, AFX_IDW_STATUS_BAR, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(item.CtlType, UINT(ODT_STATIC));
    item.CtlType = ODT_BUTTON;
    item.CtlID = 4000;
    frame->SendMessage(WM_DRAWITEM, 4000, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(item.CtlType, UINT(ODT_BUTTON));
}

TEST_F(MainFrameRouting, TheToolBarMenuCommandFallsBackToTheFramework) {
    CToolBar bar;
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR));
    bar.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&bar);
    CheckRecorder ui;
    ui.m_nID = AFX_IDW_TOOLBAR;
    // The update pass reports the visible bar as checked, and the command then hides it. The cast
    // is needed because CN_UPDATE_COMMAND_UI is an unsigned -1 while OnCmdMsg takes an int.
    EXPECT_TRUE(frame->OnCmdMsg(AFX_IDW_TOOLBAR, int(CN_UPDATE_COMMAND_UI), &ui, nullptr));
    EXPECT_EQ(ui.checked, 1);
    EXPECT_TRUE(frame->OnCmdMsg(AFX_IDW_TOOLBAR, CN_COMMAND, nullptr, nullptr));
    EXPECT_FALSE(bar.IsWindowVisible());
    bar.DestroyWindow();
}

TEST_F(MainFrameRouting, SizeLimitsFollowFullScreenMode) {
    MINMAXINFO normal{};
    frame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&normal));
    // The call returns FALSE here although it enters the mode, so the next line asks for the mode
    // itself.
    ASSERT_FALSE(appShowFullScreen(1, 0));
    ASSERT_TRUE(appIsFullScreen());
    CRect screen;
    frame->GetWindowRect(&screen);
    MINMAXINFO limits{};
    frame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    // In full-screen mode the maximised size and the smallest and largest tracking sizes all equal
    // the window's own size, which leaves no room for resizing.
    const POINT size{screen.Width(), screen.Height()};
    EXPECT_EQ(limits.ptMaxSize.x, size.x);
    EXPECT_EQ(limits.ptMaxSize.y, size.y);
    EXPECT_EQ(limits.ptMinTrackSize.x, size.x);
    EXPECT_EQ(limits.ptMinTrackSize.y, size.y);
    EXPECT_EQ(limits.ptMaxTrackSize.x, size.x);
    EXPECT_EQ(limits.ptMaxTrackSize.y, size.y);
    // Adjusting an empty rectangle yields just the border, caption and menu sizes, with left and
    // top negative. A 4-pixel border gives left = -4, so the maximised window starts that far
    // outside the screen.
    RECT margins{0, 0, 0, 0};
    ::AdjustWindowRectEx(&margins, frame->GetStyle(), TRUE, frame->GetExStyle());
    EXPECT_EQ(limits.ptMaxPosition.x, margins.left);
    EXPECT_EQ(limits.ptMaxPosition.y, margins.top);
    appShowFullScreen(0, 0);
    MINMAXINFO after{};
    frame->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&after));
    // Leaving the mode must bring back the limit measured before it was entered.
    EXPECT_EQ(after.ptMaxTrackSize.x, normal.ptMaxTrackSize.x);
}

}  // namespace
