// Top-most mode: the main frame parked off screen and always on top, the
// top-most bar floating in view.
#include <hosa/host.h>

#include "fixture_topmost.h"
#include "zylmain/windowmodes.h"

namespace {

// Switches top-most mode on and off and follows the frame, which is moved far off screen, and the
// bar, which floats in its place. The function answers whether it changed the mode, so a repeated
// request gives FALSE. Other tests try to get rid of the bar while the mode is on, by hiding,
// closing, double clicks or destruction, and check whether the mode holds, ends or can still be
// left. The last fixture runs without the mode being allowed.
class TopMost : public TopMostFixture {};

tagMHTOPMOST topMostSeen[4];
int topMostCount = 0;
HHOSAHOOK topMostHook = nullptr;
// Copies the record, as the pointer is used only during the call. The count goes on past the
// array's four entries, so surplus calls are noticed without writing beyond it, and the next hook
// still gets its turn.
LRESULT CALLBACK onTopMost(LPARAM record) {
    if (topMostCount < 4) topMostSeen[topMostCount] = *reinterpret_cast<const tagMHTOPMOST*>(record);
    ++topMostCount;
    return menuCallNextHook(topMostHook, record);
}

TEST_F(TopMost, EnteringParksTheFrameAndFloatsTheBar) {
    // The counter is global and may hold calls from an earlier test.
    topMostCount = 0;
    topMostHook = menuSetHook(MH_TOPMOST, &onTopMost);
    ASSERT_FALSE(appIsTopMost());
    EXPECT_TRUE(appShowTopMost(1, 0));
    EXPECT_TRUE(appIsTopMost());
    // The frame is moved, not hidden or resized, so its size must still be the normal one.
    EXPECT_EQ(windowRect().TopLeft(), CPoint(25000, 25000));
    EXPECT_EQ(windowRect().Size(), CRect(kNormal).Size());
    EXPECT_TRUE(frame->GetExStyle() & WS_EX_TOPMOST);
    EXPECT_TRUE(bar->IsFloating());
    EXPECT_TRUE(bar->IsWindowVisible());
    EXPECT_EQ(bar->GetFlags() & ZYLBAR_CUSTOMIZE, 0u) << "no customising in top-most mode";
    ASSERT_EQ(topMostCount, 1);
    EXPECT_EQ(topMostSeen[0].bEntering, 1u);
    EXPECT_EQ(topMostSeen[0].hBar, bar->m_hWnd);
    // Hooks read the record through a raw pointer, so a change of its layout has to be noticed.
    EXPECT_EQ(sizeof(tagMHTOPMOST), 88u);
    // The frame's place while it is parked is the one it had.
    RECT normal{};
    // The window itself now lies at 25000, so callers that want its real place must get the
    // remembered rectangle.
    EXPECT_TRUE(appGetNormalRect(&normal));
    EXPECT_EQ(CRect(normal), CRect(kNormal));

    EXPECT_FALSE(appShowTopMost(1, 0)) << "already on";
    EXPECT_TRUE(appShowTopMost(0, 0));
    EXPECT_FALSE(appIsTopMost());
    EXPECT_EQ(windowRect(), CRect(kNormal));
    EXPECT_FALSE(frame->GetExStyle() & WS_EX_TOPMOST);
    // The customising flag taken away on entering is given back on leaving.
    EXPECT_EQ(bar->GetFlags() & ZYLBAR_CUSTOMIZE, DWORD(ZYLBAR_CUSTOMIZE));
    ASSERT_EQ(topMostCount, 2);
    EXPECT_EQ(topMostSeen[1].bEntering, 0u);
    EXPECT_EQ(topMostSeen[1].hBar, bar->m_hWnd);
    EXPECT_EQ(CRect(frame->m_rectNormal), CRect(kNormal));
}

TEST_F(TopMost, ToggleFollowsTheState) {
    EXPECT_TRUE(appShowTopMost(-1, 0));
    EXPECT_TRUE(appIsTopMost());
    EXPECT_TRUE(appShowTopMost(-1, 0));
    EXPECT_FALSE(appIsTopMost());
}

TEST_F(TopMost, AMaximisedFrameComesBackMaximised) {
    frame->ShowWindow(SW_MAXIMIZE);
    ASSERT_TRUE(appShowTopMost(1, 0));
    EXPECT_TRUE(appShowTopMost(0, 0));
    EXPECT_TRUE(frame->IsZoomed());
}

TEST_F(TopMost, TheBarCannotBeHiddenWhileTheModeIsOn) {
    ASSERT_TRUE(appShowTopMost(1, 0));
    // The refusal is seen in the answer and in the window, and the mode is still on.
    EXPECT_FALSE(CZylToolBar::ShowBar(frame, bar.get(), FALSE, FALSE));
    EXPECT_TRUE(bar->IsWindowVisible());
    EXPECT_TRUE(appIsTopMost());
    // Its floating frame does not close either.
    HWND floating = floatingFrame();
    ASSERT_NE(floating, nullptr);
    ::SendMessage(floating, WM_CLOSE, 0, 0);
    EXPECT_TRUE(::IsWindowVisible(floating));
    EXPECT_TRUE(appIsTopMost());
    // Double clicks do not dock the bar.
    bar->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_TRUE(bar->IsFloating());
}

// Hiding the floating frame directly, in contrast to a close message, ends the mode and brings the
// main frame back. Otherwise neither the bar nor the parked frame could be seen.
TEST_F(TopMost, HidingTheFloatingFrameLeavesTheMode) {
    ASSERT_TRUE(appShowTopMost(1, 0));
    HWND floating = floatingFrame();
    ASSERT_NE(floating, nullptr);
    ::ShowWindow(floating, SW_HIDE);
    EXPECT_FALSE(appIsTopMost());
    EXPECT_EQ(windowRect(), CRect(kNormal));
}

// A bar docked to the parked frame would be off screen with it, so showing the bar makes it float.
TEST_F(TopMost, ADockedBarShownInTheModeFloats) {
    ASSERT_TRUE(appShowTopMost(1, 0));
    CZylToolBar other;
    ASSERT_TRUE(other.Create(frame, WS_CHILD | CBRS_TOP, 4712));
    other.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&other);
    EXPECT_TRUE(CZylToolBar::ShowBar(frame, &other, TRUE, FALSE));
    EXPECT_TRUE(other.IsFloating());
    // The handle is taken while the bar still sits in that frame; after the bar is destroyed there
    // is no way to it through the bar.
    HWND otherFrame = other.m_pDockBar->GetParent()->m_hWnd;
    appShowTopMost(0, 0);
    other.DestroyWindow();
    ::DestroyWindow(otherFrame);
}

TEST_F(TopMost, FullScreenWaitsWhileTheModeIsOn) {
    ASSERT_TRUE(appShowTopMost(1, 0));
    // FALSE would also be the answer for a successful entry, so the state is asked for separately.
    EXPECT_FALSE(appShowFullScreen(1, 0));
    EXPECT_FALSE(appIsFullScreen());
}

// Without its bar the mode is refused before the frame is changed, as the missing top-most style
// shows.
TEST_F(TopMost, TheBarIsNeededToEnter) {
    bar->DestroyWindow();
    EXPECT_FALSE(appShowTopMost(1, 0));
    EXPECT_FALSE(appIsTopMost());
    EXPECT_FALSE(frame->GetExStyle() & WS_EX_TOPMOST);
}

TEST_F(TopMost, LeavingWorksEvenWhenTheBarIsGone) {
    ASSERT_TRUE(appShowTopMost(1, 0));
    // The frame's handle is fetched before the bar object goes, so that the window can be
    // destroyed after it.
    HWND floating = floatingFrame();
    bar.reset();
    ::DestroyWindow(floating);
    // Losing the bar does not end the mode by itself. Entering again changes nothing, but leaving
    // needs no bar and puts the frame back.
    EXPECT_TRUE(appIsTopMost());
    EXPECT_FALSE(appShowTopMost(1, 0));
    EXPECT_TRUE(appShowTopMost(0, 0));
    EXPECT_FALSE(appIsTopMost());
    EXPECT_EQ(windowRect(), CRect(kNormal));
}

class TopMostNotAllowed : public HostFixture {};

// When the mode is not allowed, the query reports the window's own top-most style, here set
// directly through the system. A request to leave is refused too.
TEST_F(TopMostNotAllowed, TheModeFollowsTheWindowsOwnStyle) {
    hosa::setModuleState(129, 0);
    ASSERT_TRUE(start());
    EXPECT_FALSE(appShowTopMost(1, 0));
    EXPECT_FALSE(appIsTopMost());
    ::SetWindowPos(mainWindow()->m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_TRUE(appIsTopMost());
    EXPECT_FALSE(appShowTopMost(0, 0));
}

// The host is deliberately not started here, so each call has to cope with a missing main window
// and answer FALSE.
TEST_F(TopMostNotAllowed, WithoutAMainWindowNothingHappens) {
    EXPECT_FALSE(appShowTopMost(1, 0));
    EXPECT_FALSE(appIsTopMost());
    EXPECT_FALSE(appShowFullScreen(1, 0));
    EXPECT_FALSE(appShowCaption(FALSE, TRUE));
    EXPECT_FALSE(appIsCaptionVisible());
}

}  // namespace
