// The main frame comes back with its stored place, size and mode.
#include <orvtest/orvtest.h>
#include <zylutil/profile.h>

#include "fixture_host.h"
#include "windowmodes_internal.h"
#include "zylmain/mainframe.h"
#include "zylmain/windowmodes.h"
#include "zylmain/workspaces.h"

namespace {

class MainFrameState : public HostFixture {
protected:
    CMainFrame* frame() const { return static_cast<CMainFrame*>(mainWindow()); }
    CRect windowRect() const {
        CRect r;
        mainWindow()->GetWindowRect(&r);
        return r;
    }
};

const RECT kStored{100, 80, 900, 680};

// The first fields after the name are the input: whether a state is stored, its flags and the
// host's show command. The last three are the mode expected after the start. In the flags, 1
// stands for normal, 4 for maximised and 8 for full screen, which takes effect only together with
// 4.
struct StateCase {
    const char* name;
    bool stored;
    DWORD flags;
    int show;
    bool maximized;
    bool minimized;
    bool fullScreen;
};

TEST_F(MainFrameState, ShowCommandAndStoredFlagsDecideTheMode) {
    // With nothing stored the frame starts maximised. A minimised show command wins over a stored
    // maximised state, and a maximised one wins over a stored normal state.
    const StateCase cases[] = {
        {"nothing stored", false, 0, SW_SHOWNORMAL, true, false, false},
        {"normal", true, 1, SW_SHOWNORMAL, false, false, false},
        {"stored maximised", true, 4, SW_SHOWNORMAL, true, false, false},
        {"host asks maximised", true, 1, SW_SHOWMAXIMIZED, true, false, false},
        {"host asks minimised", true, 4, SW_SHOWMINIMIZED, false, true, false},
        {"host asks minimised, nothing stored", false, 0, SW_SHOWMINIMIZED, false, true, false},
        {"full screen needs maximised", true, 1 | 8, SW_SHOWNORMAL, false, false, false},
        {"full screen", true, 4 | 8, SW_SHOWNORMAL, true, false, true},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored) storeMainWindowState(c.flags, kStored);
        ASSERT_TRUE(start(c.show));
        EXPECT_EQ(mainWindow()->IsZoomed() != FALSE, c.maximized);
        EXPECT_EQ(mainWindow()->IsIconic() != FALSE, c.minimized);
        EXPECT_EQ(appIsFullScreen() != FALSE, c.fullScreen);
        EXPECT_FALSE(zylmain::fullScreenRequestedAtStart()) << "the request was used up";
        if (c.stored && !c.fullScreen) {
            EXPECT_EQ(CRect(frame()->m_rectNormal), CRect(kStored));
        }
        // The window itself has the stored rectangle only in normal state; maximised or minimised,
        // just m_rectNormal can show it.
        if (c.stored && !c.maximized && !c.minimized) {
            EXPECT_EQ(windowRect(), CRect(kStored));
        }
        stop();
        // A null key removes the whole section. Otherwise the sixth case, which stores nothing,
        // would find the flags of the one before.
        appWriteProfileString("AppState", nullptr, nullptr, 1);
    }
}

TEST_F(MainFrameState, AMinimisedStartIsNeverTurnedIntoMaximised) {
    storeMainWindowState(4, kStored);
    ASSERT_TRUE(start(SW_SHOWMINIMIZED));
    // The show command must come through unchanged, and the style bit shows that the window was
    // not created maximised underneath.
    EXPECT_EQ(host->m_nCmdShow, SW_SHOWMINIMIZED);
    EXPECT_FALSE(mainWindow()->GetStyle() & WS_MAXIMIZE);
    stop();
    ASSERT_TRUE(start(SW_SHOWMINNOACTIVE));
    EXPECT_EQ(host->m_nCmdShow, SW_SHOWMINNOACTIVE);
}

TEST_F(MainFrameState, AMaximisedStartKeepsTheStoredNormalRectangleForRestoring) {
    storeMainWindowState(4, kStored);
    ASSERT_TRUE(start());
    ASSERT_TRUE(mainWindow()->IsZoomed());
    // Restoring is what reveals the normal rectangle, which stays hidden while the frame is
    // maximised.
    mainWindow()->ShowWindow(SW_RESTORE);
    EXPECT_EQ(windowRect(), CRect(kStored));
}

TEST_F(MainFrameState, ActivateMaximizedCountsOnlyWithoutWorkspace) {
    storeMainWindowState(1, kStored);
    // The stored state says normal, so only this setting can make the first start maximised. It
    // stays set for the second start, where the workspace is the only difference.
    appWriteProfileInt("GUI", "ActivateMaximized", 1, 1);
    ASSERT_TRUE(start());
    EXPECT_TRUE(mainWindow()->IsZoomed());
    stop();

    // A workspace that stores a normal window wins over the setting.
    const std::string workspace = (orvtest::tempDir() / "normal.wos").string();
    storeMainWindowState(1, kStored, nullptr, workspace.c_str());
    appSetActiveWorkSpace(workspace.c_str(), FALSE);
    ASSERT_TRUE(start());
    EXPECT_FALSE(mainWindow()->IsZoomed());
    EXPECT_EQ(windowRect(), CRect(kStored));
    // Ends the use of the workspace, so that it does not stay active beyond this test.
    appSetActiveWorkSpace(nullptr, FALSE);
}

TEST_F(MainFrameState, TheRectangleFollowsTheWorkAreaItWasStoredOn) {
    const RECT work = workArea();
    // Stored on a screen half as large: the rectangle doubles.
    const RECT half{work.left, work.top, work.left + (work.right - work.left) / 2,
                    work.top + (work.bottom - work.top) / 2};
    storeMainWindowState(1, RECT{50, 40, 250, 190}, &half);
    ASSERT_TRUE(start());
    // The factors come from the halved area as it really is, because halving an odd size rounds
    // down: 1023 / 511 is slightly more than 2. With an exact factor of 2, (50, 40, 250, 190)
    // becomes (100, 80, 500, 380). The casts drop fractions.
    const double sx = double(work.right - work.left) / (half.right - half.left);
    const double sy = double(work.bottom - work.top) / (half.bottom - half.top);
    EXPECT_EQ(windowRect(), CRect(LONG(50 * sx), LONG(40 * sy), LONG(250 * sx), LONG(190 * sy)));
}

TEST_F(MainFrameState, AStoredRectangleOffTheScreenIsBroughtIntoView) {
    const RECT work = workArea();
    // The rectangle starts 500 pixels beyond the right edge and is 1300 - 500 = 800 wide. Only its
    // position may change, not its width.
    storeMainWindowState(1, RECT{work.right + 500, 100, work.right + 1300, 700});
    ASSERT_TRUE(start());
    const CRect r = windowRect();
    EXPECT_EQ(r.Width(), 800);
    // At least a tenth of the work area stays in view.
    EXPECT_EQ(r.left, work.right - (work.right - work.left) / 10);
}

TEST_F(MainFrameState, TopMostAtStartWaitsForItsBar) {
    // Flag 16 asks for top-most mode on top of the normal state. This fixture creates no bar, so
    // the request cannot be met, yet it must be used up and the frame must keep its stored
    // rectangle.
    storeMainWindowState(1 | 16, kStored);
    ASSERT_TRUE(start());
    // Without the top-most bar the mode cannot be entered.
    EXPECT_FALSE(appIsTopMost());
    EXPECT_FALSE(zylmain::topMostRequestedAtStart());
    EXPECT_EQ(windowRect(), CRect(kStored));
}

}  // namespace
