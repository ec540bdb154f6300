// The default handlers of the show-bar and dock-state events, and the
// tool bar registry with its switches.
#include <afx/bars.h>
#include <zylutil/monitors.h>

#include "fixture_topmost.h"
#include "zylmain/windowmodes.h"

namespace {

// Drives the bars through the static functions of the bar class and the matching plain functions,
// then looks at the window, the flags and the owner's callback. The event tests use a frame with
// one top-most bar, while the registry tests create bars of their own. Several switches and
// pointers belong to the class rather than to a bar, so a test that changes them sets them back
// for those that follow.
class BarEvents : public TopMostFixture {
protected:
    static DWORD lastChange[3];
    // Has to be static to serve as a plain function pointer, which is why it records into static
    // storage.
    static DWORD CALLBACK onChange(DWORD code, CZylToolBar* changed, DWORD data) {
        lastChange[0] = code;
        lastChange[1] = changed->GetBarID();
        lastChange[2] = data;
        return 0;
    }
};
DWORD BarEvents::lastChange[3];

TEST_F(BarEvents, ShowingAndHidingABarTellsItsOwner) {
    // The callback gets code 3 for both showing and hiding; the last value tells them apart, 0 for
    // hidden and 1 for shown.
    bar->m_pfnChange = &BarEvents::onChange;
    EXPECT_TRUE(CZylToolBar::ShowBar(frame, bar.get(), FALSE, FALSE));
    EXPECT_FALSE(bar->IsWindowVisible());
    EXPECT_EQ(lastChange[0], 3u);
    EXPECT_EQ(lastChange[1], 7212u);
    EXPECT_EQ(lastChange[2], 0u);
    EXPECT_TRUE(CZylToolBar::ShowBar(frame, bar.get(), TRUE, TRUE));
    EXPECT_TRUE(bar->IsWindowVisible());
    EXPECT_EQ(lastChange[2], 1u);
    // Without a frame the bar's own window is shown and hidden.
    EXPECT_TRUE(CZylToolBar::ShowBar(nullptr, bar.get(), FALSE, FALSE));
    EXPECT_FALSE(bar->IsWindowVisible());
    // A missing bar is answered with FALSE, even when a frame is given.
    EXPECT_FALSE(CZylToolBar::ShowBar(frame, nullptr, TRUE, FALSE));
}

TEST_F(BarEvents, BarShowWorksOnTheBarsWindow) {
    EXPECT_TRUE(barShow(bar->m_hWnd, FALSE));
    EXPECT_FALSE(bar->IsWindowVisible());
    EXPECT_EQ(bar->GetFlags() & ZYLBAR_WANTVISIBLE, 0u) << "the wanted visibility is only kept while starting";
    EXPECT_TRUE(barShow(bar->m_hWnd, TRUE));
    EXPECT_TRUE(bar->IsWindowVisible());
    EXPECT_FALSE(barShow(frame->m_hWnd, TRUE)) << "not a bar";

    CPtrList starting;
    // A list set here is what marks the starting phase; with it, showing and hiding also set and
    // clear the wanted visibility in the flags.
    CZylToolBar::m_plistFloatingBarsToShow = &starting;
    barShow(bar->m_hWnd, TRUE);
    EXPECT_TRUE(bar->GetFlags() & ZYLBAR_WANTVISIBLE);
    barShow(bar->m_hWnd, FALSE);
    EXPECT_FALSE(bar->GetFlags() & ZYLBAR_WANTVISIBLE);
    // The list is a local of this test, so the class must not keep pointing to it after the test
    // ends.
    CZylToolBar::m_plistFloatingBarsToShow = nullptr;
}

TEST_F(BarEvents, AFloatingBarShownOffTheScreenIsBroughtBack) {
    const RECT work = workArea();
    frame->FloatControlBar(bar.get(), CPoint(work.right + 400, work.bottom + 300));
    ASSERT_TRUE(bar->IsFloating());
    // Hidden first, so that the next call really shows the bar and its place is corrected.
    CZylToolBar::ShowBar(frame, bar.get(), FALSE, FALSE);
    EXPECT_TRUE(CZylToolBar::ShowBar(frame, bar.get(), TRUE, FALSE));
    // A floating bar sits in a frame of its own, and it is that frame's place that is corrected.
    CRect place;
    ::GetWindowRect(floatingFrame(), &place);
    // The icon's size of it lies in the work area.
    EXPECT_EQ(place.left, work.right - ::GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(place.top, work.bottom - ::GetSystemMetrics(SM_CYICON));

    // Switched off (only the value 1 switches it on), the bar stays where it is.
    EXPECT_TRUE(barEnablePlacementCorrection(2));
    // The function answers the setting before. The call with 2 answered TRUE and switched the
    // correction off, so this one answers FALSE.
    EXPECT_FALSE(barEnablePlacementCorrection(FALSE));
    frame->FloatControlBar(bar.get(), CPoint(work.right + 400, work.bottom + 300));
    CZylToolBar::ShowBar(frame, bar.get(), TRUE, FALSE);
    ::GetWindowRect(floatingFrame(), &place);
    EXPECT_EQ(place.left, work.right + 400);
    // Switches the correction on again for the other tests; the FALSE confirms that it was off
    // until now.
    EXPECT_FALSE(barEnablePlacementCorrection(TRUE));
}

TEST_F(BarEvents, ADockStateIsAppliedThroughTheEvent) {
    record(MH_SETDOCKSTATE);
    CDockState hidden;
    frame->GetDockState(hidden);
    // Changes just the entry of the top-most bar in the copied state; the others are applied as
    // they were read.
    for (int i = 0; i < hidden.GetCount(); ++i)
        if (hidden.GetBarInfo(i)->m_nBarID == 7212) hidden.GetBarInfo(i)->m_bVisible = FALSE;
    EXPECT_TRUE(SetDockState(frame, hidden));
    EXPECT_FALSE(bar->IsWindowVisible());
    ASSERT_EQ(calls.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix; the rest of the recorded text is free.
    EXPECT_EQ(calls[0].rfind("event 14010 ", 0), 0u);
}

TEST_F(BarEvents, TheTopMostBarsNewFloatingFrameIsGuardedToo) {
    ASSERT_TRUE(appShowTopMost(1, 0));
    CDockState state;
    frame->GetDockState(state);
    EXPECT_TRUE(SetDockState(frame, state));
    // Fetched after the dock state was applied, because that can put the bar into a new floating
    // frame. The close sent to it must be refused like one sent to the first frame.
    HWND floating = floatingFrame();
    ASSERT_NE(floating, nullptr);
    ::SendMessage(floating, WM_CLOSE, 0, 0);
    EXPECT_TRUE(::IsWindowVisible(floating));
    EXPECT_TRUE(appIsTopMost());
}

class ToolBarRegistry : public HostFixture {};

TEST_F(ToolBarRegistry, BarsAreListedFromConstructionToDestruction) {
    const INT_PTR before = CZylToolBar::m_ToolBarList.GetCount();
    {
        // The constructor alone enters a bar in the list, in order of construction, so the second
        // one is the tail. The inner block ends their lives before the count is compared again.
        CZylToolBar first, second;
        ASSERT_EQ(CZylToolBar::m_ToolBarList.GetCount(), before + 2);
        EXPECT_EQ(CZylToolBar::m_ToolBarList.GetTail(), &second);
        EXPECT_EQ(CZylToolBar::GetBarByBarID(4711), nullptr) << "no window yet";
        ASSERT_TRUE(start());
        ASSERT_TRUE(second.Create(mainWindow(), WS_CHILD | CBRS_TOP, 4711));
        EXPECT_EQ(CZylToolBar::GetBarByBarID(4711), &second);
        EXPECT_EQ(CZylToolBar::GetBarByWindow(second.m_hWnd), &second);
        // Neither 0 nor 0xFFFFFFFF finds a bar, even with bars in the list.
        EXPECT_EQ(CZylToolBar::GetBarByBarID(0), nullptr);
        EXPECT_EQ(CZylToolBar::GetBarByBarID(0xFFFFFFFF), nullptr);
    }
    EXPECT_EQ(CZylToolBar::m_ToolBarList.GetCount(), before);
}

// The companion flag brings the saving flag with it. SetFlags answers the flags before the call,
// so the third line sees both although only one was passed in.
TEST_F(ToolBarRegistry, SavingTheStateTogetherWithItsCompanionFlag) {
    CZylToolBar bar;
    EXPECT_EQ(bar.SetFlags(ZYLBAR_SAVESTATE2), 0u);
    EXPECT_EQ(bar.GetFlags(), DWORD(ZYLBAR_SAVESTATE | ZYLBAR_SAVESTATE2));
    EXPECT_EQ(bar.SetFlags(ZYLBAR_CUSTOMIZE), DWORD(ZYLBAR_SAVESTATE | ZYLBAR_SAVESTATE2));
}

TEST_F(ToolBarRegistry, ALoadAskedForWhileLoadingIsOffComesWhenItIsOn) {
    const BOOL before = CZylToolBar::EnableLoadState(FALSE);
    CZylToolBar::m_bLoadStateCalled = FALSE;
    // Answers TRUE although nothing is loaded yet; the request is just remembered in the flag
    // checked next.
    EXPECT_TRUE(CZylToolBar::LoadBarStates(nullptr, 0, nullptr));
    EXPECT_TRUE(CZylToolBar::m_bLoadStateCalled);
    // Switching loading on carries out the remembered request and clears it. The FALSE is the
    // setting before, not a failure.
    EXPECT_FALSE(CZylToolBar::EnableLoadState(TRUE));
    EXPECT_FALSE(CZylToolBar::m_bLoadStateCalled) << "the load ran";
    // Saving while switched off does nothing and succeeds.
    CZylToolBar::EnableSaveState(TRUE);
    EXPECT_TRUE(CZylToolBar::EnableSaveState(FALSE));
    EXPECT_TRUE(CZylToolBar::SaveBarStates(nullptr, nullptr));
    CZylToolBar::EnableSaveState(TRUE);
    // Both switches are shared by all bars, so saving is turned on again and loading gets the
    // value it had at the start.
    CZylToolBar::EnableLoadState(before);
}

}  // namespace
