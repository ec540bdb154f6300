// Layouts of the main frame, held back while many bars change at once, and
// its normal rectangle.
#include <memory>

#include "fixture_host.h"
#include "fixture_messages.h"
#include "zylmain/mainframe.h"
#include "zylmain/bar_states.h"

namespace {

// The frame starts in normal state at a known rectangle, with one docked bar whose showing and
// hiding gives the layout something to do. The bar is destroyed before the base fixture's
// teardown.
class MainFrameLayout : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        storeMainWindowState(1, RECT{100, 80, 900, 680});
        ASSERT_TRUE(start());
        frame = static_cast<CMainFrame*>(mainWindow());
        bar = std::make_unique<CZylToolBar>();
        ASSERT_TRUE(bar->Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 4711));
        bar->EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(bar.get());
        drainQueue();
    }
    void TearDown() override {
        bar.reset();
        HostFixture::TearDown();
    }
    CMainFrame* frame = nullptr;
    std::unique_ptr<CZylToolBar> bar;
};

TEST_F(MainFrameLayout, NestedLocksLayTheFrameOutOnceAtTheLastUnlock) {
    // Layouts are counted through a message that reaches the MDI client window; the plain
    // RecalcLayout() at the end of the test adds exactly one.
    MessageCounter layouts(frame->m_hWndMDIClient, WM_MDIICONARRANGE);
    {
        CLayoutLock outer;
        {
            CLayoutLock middle;
            CLayoutLock inner;
            frame->ShowControlBar(bar.get(), FALSE, FALSE);
            frame->ShowControlBar(bar.get(), TRUE, FALSE);
        }
        // The two inner locks are gone by now, but the outer one still holds the layout back.
        EXPECT_EQ(layouts.count, 0);
    }
    EXPECT_EQ(layouts.count, 1);
    // Without a change under the lock nothing is laid out.
    { CLayoutLock idle; }
    EXPECT_EQ(layouts.count, 1);
    // An unlock without a lock does nothing.
    mainUnlockLayout();
    // Still laid out at once, so the surplus unlock has not upset the lock count.
    frame->RecalcLayout();
    EXPECT_EQ(layouts.count, 2);
}

TEST_F(MainFrameLayout, AMinimisedFrameIsNotLaidOut) {
    frame->ShowWindow(SW_MINIMIZE);
    // Attached only after minimising, so that messages from that step are not counted.
    MessageCounter layouts(frame->m_hWndMDIClient, WM_MDIICONARRANGE);
    frame->RecalcLayout();
    EXPECT_EQ(layouts.count, 0);
    frame->ShowWindow(SW_RESTORE);
    EXPECT_GE(layouts.count, 1) << "restoring sizes the frame";
}

TEST_F(MainFrameLayout, TheNormalRectangleFollowsTheFrameInNormalStateOnly) {
    EXPECT_EQ(CRect(frame->m_rectNormal), CRect(100, 80, 900, 680));
    // SetWindowPos takes a width and a height: 120 + 700 and 90 + 500 give the right and bottom
    // edges 820 and 590.
    frame->SetWindowPos(nullptr, 120, 90, 700, 500, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(CRect(frame->m_rectNormal), CRect(120, 90, 820, 590));
    RECT normal{};
    EXPECT_TRUE(appGetNormalRect(&normal));
    EXPECT_EQ(CRect(normal), CRect(120, 90, 820, 590));
    frame->ShowWindow(SW_MAXIMIZE);
    EXPECT_EQ(CRect(frame->m_rectNormal), CRect(120, 90, 820, 590));
    frame->ShowWindow(SW_MINIMIZE);
    EXPECT_EQ(CRect(frame->m_rectNormal), CRect(120, 90, 820, 590));
    // The rectangle is optional; with null the call only tells whether there is a main window.
    EXPECT_TRUE(appGetNormalRect(nullptr));
}

TEST_F(MainFrameLayout, WithoutMainWindowTheNormalRectangleIsEmpty) {
    // The bar goes before its frame does. The second reset in TearDown then finds nothing to
    // destroy.
    bar.reset();
    stop();
    // Filled beforehand, so that an empty result proves that the failing call cleared it.
    RECT normal{1, 2, 3, 4};
    EXPECT_FALSE(appGetNormalRect(&normal));
    EXPECT_TRUE(IsRectEmpty(&normal));
}

}  // namespace
