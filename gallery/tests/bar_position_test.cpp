// The manager bar in a main frame: where it is as tbGetPos tells it, and
// tbSetPos moving, floating, hiding and showing it.
#include <gtest/gtest.h>

#include <afx/bars.h>
#include <afx/frame.h>
#include <afx/winapp.h>

#include "hosa/hooks.h"
#include "zylgal/gallery.h"
#include "zylgal/requests.h"
#include "zylmain/bar_states.h"

namespace {

// The application core's part: a bar shown or hidden in its frame.
constexpr UINT kShowControlBarEvent = 14011;
// The record arrives as the LPARAM itself, and its frame does the showing or hiding.
LRESULT CALLBACK showControlBar(LPARAM argument) {
    auto* record = reinterpret_cast<tagMHSHOWCONTROLBAR*>(argument);
    record->pFrame->ShowControlBar(record->pBar, record->bShow, record->bDelay);
    return TRUE;
}

class BarPosition : public ::testing::Test {
protected:
    // The hook is in place before the gallery starts, so bar changes can reach the frame. The
    // final layout pass gives the docked bar its place before a test reads it.
    void SetUp() override {
        menuInitHook(kShowControlBarEvent, &showControlBar);
        frame_ = new CFrameWnd;
        ASSERT_TRUE(frame_->Create(nullptr, "Orvantix", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1000, 800)));
        app_.m_pMainWnd = frame_;
        tbgInitGalleryDLL(11, 0, 0);
        ASSERT_NE(tbgNewGalleryDoc(), nullptr);
        frame_->RecalcLayout();
    }
    // The gallery ends while the frame still exists. DestroyWindow also deletes the CFrameWnd, so
    // there is no delete here.
    void TearDown() override {
        tbgExitGalleryDLL();
        app_.m_pMainWnd = nullptr;
        frame_->DestroyWindow();
        menuExitHook(kShowControlBarEvent);
    }
    CWinApp app_{"gallery test"};
    CFrameWnd* frame_ = nullptr;
};

}  // namespace

// Bit 8 means visible; the low bits say where the bar is, 1 being docked left.
TEST_F(BarPosition, DockedLeftAndVisibleAtStart) { EXPECT_EQ(tbGetPos(0), 8u | 1u); }

TEST_F(BarPosition, MovesHidesAndShows) {
    // tbSetPos answers the position before the call, so each answer here is the state the previous
    // step left.
    EXPECT_EQ(tbSetPos(0, 8 | 2), 8u | 1u);
    EXPECT_EQ(tbGetPos(0), 8u | 2u) << "docked right";
    EXPECT_EQ(tbSetPos(0, 2), 8u | 2u);
    EXPECT_EQ(tbGetPos(0), 2u) << "only the visible bit changed: hidden where it is";
    EXPECT_FALSE(IsWindowVisible(tbgNewGalleryDoc()));
    tbSetPos(0, 8 | 4);
    EXPECT_EQ(tbGetPos(0), 8u | 4u) << "floating and shown";
    tbSetPos(0, 8 | 1);
    EXPECT_EQ(tbGetPos(0), 8u | 1u);
}

TEST_F(BarPosition, DockedTheBarFillsTheHeightOfItsRow) {
    // FromHandlePermanent finds just windows that already have a C++ object, so a null here means
    // the handle is not the bar's own.
    CControlBar* bar = static_cast<CControlBar*>(CWnd::FromHandlePermanent(tbgNewGalleryDoc()));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->m_pDockBar, nullptr);
    RECT dock;
    GetWindowRect(bar->m_pDockBar->m_hWnd, &dock);
    // The length -1 asks for the docked size rather than one being dragged. With a dock bar 700
    // high the expected height is 704.
    const CSize size = bar->CalcDynamicLayout(-1, LM_VERTDOCK);
    EXPECT_EQ(size.cy, (dock.bottom - dock.top) + 4) << "the free height and 4";
    EXPECT_GE(size.cx, 230);
    const CSize stretched = bar->CalcDynamicLayout(-1, LM_VERTDOCK | LM_STRETCH);
    EXPECT_EQ(stretched.cy, 32767);
}

// A plain TEST without the fixture, so no gallery was started.
TEST(BarPositionWithoutManager, AnswersZero) {
    EXPECT_EQ(tbGetPos(0), 0u);
    EXPECT_EQ(tbSetPos(0, 9), 0u);
}
