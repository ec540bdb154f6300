// Full-screen mode: the frame covers a whole monitor with its frame and
// caption outside; and caption mode.
#include <hosa/host.h>
#include <zylutil/monitors.h>

#include "core_internal.h"
#include "fixture_host.h"
#include "zylmain/mainframe.h"
#include "zylmain/windowmodes.h"

namespace {

// Starts the host with a stored window place, switches full-screen and caption mode, and compares
// the real window rectangle with one computed from the monitor and the frame's styles. The
// full-screen function answers the state before the call, so FALSE on entering is normal, and a
// refusal shows only when the mode is asked for afterwards. The rectangle from before the mode is
// kept in the frame and must survive each way out.
class FullScreen : public HostFixture {
protected:
    // The place is stored before the start, because the main window takes it over while it is
    // created.
    void SetUp() override {
        HostFixture::SetUp();
        storeMainWindowState(1, kNormal);
        ASSERT_TRUE(start());
    }
    CRect windowRect() const {
        CRect r;
        mainWindow()->GetWindowRect(&r);
        return r;
    }
    // The monitor's rectangle with the frame's margins outside it.
    CRect expectedScreen() const {
        // Adjusting an empty rectangle yields the bare margins, left and top negative, with room
        // for a menu. For a monitor of 0,0,1920,1080 and margins of -8,-51,8,8 the result is
        // -8,-51,1928,1089; the bottom includes one extra pixel.
        MONITORINFO info{};
        info.cbSize = sizeof info;
        mdsGetMonitorInfo(mdsMonitorFromWindow(mainWindow()->m_hWnd, MONITOR_DEFAULTTOPRIMARY), &info);
        RECT margins{0, 0, 0, 0};
        ::AdjustWindowRectEx(&margins, mainWindow()->GetStyle(), TRUE, mainWindow()->GetExStyle());
        const RECT& m = info.rcMonitor;
        return CRect(m.left + margins.left, m.top + margins.top, m.right + margins.right,
                     m.bottom + margins.bottom + 1);
    }
    static constexpr RECT kNormal{100, 80, 900, 680};
};

TEST_F(FullScreen, EnteringCoversTheMonitorAndLeavingComesBack) {
    EXPECT_FALSE(appShowFullScreen(1, 0)) << "answers the state before";
    EXPECT_TRUE(appIsFullScreen());
    EXPECT_EQ(windowRect(), expectedScreen());
    EXPECT_EQ(CRect(zylmain::fullScreenRect()), expectedScreen());
    EXPECT_TRUE(zylmain::fullScreenActive());
    // While the window covers the monitor, the frame still holds the normal rectangle to return
    // to.
    EXPECT_EQ(CRect(static_cast<CMainFrame*>(mainWindow())->m_rectNormal), CRect(kNormal));

    EXPECT_TRUE(appShowFullScreen(1, 0)) << "no change";
    EXPECT_TRUE(appShowFullScreen(0, 0));
    EXPECT_FALSE(appIsFullScreen());
    EXPECT_FALSE(zylmain::fullScreenActive());
    EXPECT_EQ(windowRect(), CRect(kNormal));
    EXPECT_FALSE(mainWindow()->IsZoomed());
    EXPECT_FALSE(appShowFullScreen(0, 0));
}

TEST_F(FullScreen, AMaximisedFrameComesBackMaximised) {
    mainWindow()->ShowWindow(SW_MAXIMIZE);
    ASSERT_TRUE(mainWindow()->IsZoomed());
    const CRect maximized = windowRect();
    appShowFullScreen(1, 0);
    EXPECT_EQ(windowRect(), expectedScreen());
    appShowFullScreen(0, 0);
    EXPECT_TRUE(mainWindow()->IsZoomed());
    EXPECT_EQ(windowRect(), maximized);
    // Restoring after the round trip proves that the normal place was not overwritten by the
    // maximised or the full-screen one.
    mainWindow()->ShowWindow(SW_RESTORE);
    EXPECT_EQ(windowRect(), CRect(kNormal));
}

// With -1 the call reverses the mode; the answer is still the state before.
TEST_F(FullScreen, ToggleFollowsTheState) {
    EXPECT_FALSE(appShowFullScreen(-1, 0));
    EXPECT_TRUE(appIsFullScreen());
    EXPECT_TRUE(appShowFullScreen(-1, 0));
    EXPECT_FALSE(appIsFullScreen());
}

TEST_F(FullScreen, TheHostCanForbidTheMode) {
    // With this module state at 0 the request is refused and the window does not move.
    hosa::setModuleState(128, 0);
    EXPECT_FALSE(appShowFullScreen(1, 0));
    EXPECT_FALSE(appIsFullScreen());
    EXPECT_EQ(windowRect(), CRect(kNormal));
}

TEST_F(FullScreen, AMinimisedFrameDoesNotEnter) {
    mainWindow()->ShowWindow(SW_MINIMIZE);
    EXPECT_FALSE(appShowFullScreen(1, 0));
    EXPECT_FALSE(appIsFullScreen());
}

TEST_F(FullScreen, ResizingTheFrameByHandLeavesTheMode) {
    appShowFullScreen(1, 0);
    // The size given here is not kept: it merely ends the mode, and the remembered rectangle
    // replaces it.
    mainWindow()->SetWindowPos(nullptr, 10, 10, 500, 400, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_FALSE(appIsFullScreen());
    // The remembered rectangle comes back, and it is the normal one again.
    EXPECT_EQ(windowRect(), CRect(kNormal));
    EXPECT_EQ(CRect(static_cast<CMainFrame*>(mainWindow())->m_rectNormal), CRect(kNormal));
}

TEST_F(FullScreen, TheCaptionCanBeHiddenAndShown) {
    EXPECT_TRUE(appIsCaptionVisible());
    // Unlike full-screen mode, the answer is not the state before: it is TRUE for hiding, for
    // hiding again and for showing. The sizing border goes and comes with the caption.
    EXPECT_TRUE(appShowCaption(FALSE, FALSE));
    EXPECT_FALSE(appIsCaptionVisible());
    EXPECT_FALSE(mainWindow()->GetStyle() & WS_THICKFRAME);
    EXPECT_EQ(windowRect(), CRect(kNormal)) << "the frame keeps its place and size";
    EXPECT_TRUE(appShowCaption(FALSE, TRUE)) << "already hidden: nothing changes";
    EXPECT_FALSE(mainWindow()->GetStyle() & WS_THICKFRAME);
    EXPECT_TRUE(appShowCaption(TRUE, TRUE));
    EXPECT_TRUE(appIsCaptionVisible());
    EXPECT_TRUE(mainWindow()->GetStyle() & WS_THICKFRAME);
}

}  // namespace
