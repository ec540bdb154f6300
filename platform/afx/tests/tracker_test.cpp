// Rectangle tracker: hit tests and its own tracking loop driven by posted
// mouse messages.
#include <gtest/gtest.h>

#include "afx/tracker.h"

namespace {

struct TrackerWindow {
    CWnd wnd;
    TrackerWindow() {
        EXPECT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "Tracker", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, nullptr,
                                 nullptr));
    }
    ~TrackerWindow() { wnd.DestroyWindow(); }
    void post(UINT message, int x, int y) { wnd.PostMessage(message, 0, MAKELPARAM(x, y)); }
};

TEST(RectTracker, HitTestFindsHandlesAndTheMiddle) {
    CRectTracker t(CRect(50, 50, 150, 100), CRectTracker::solidLine | CRectTracker::resizeInside);
    EXPECT_EQ(t.HitTest(CPoint(51, 51)), CRectTracker::hitTopLeft);
    EXPECT_EQ(t.HitTest(CPoint(148, 98)), CRectTracker::hitBottomRight);
    EXPECT_EQ(t.HitTest(CPoint(100, 75)), CRectTracker::hitMiddle);
    EXPECT_EQ(t.HitTest(CPoint(10, 10)), CRectTracker::hitNothing);
}

TEST(RectTracker, TrackMovesSizesAndCancels) {
    TrackerWindow w;
    CRectTracker t(CRect(50, 50, 150, 100), CRectTracker::hatchedBorder | CRectTracker::resizeInside);
    w.post(WM_MOUSEMOVE, 110, 80);
    w.post(WM_LBUTTONUP, 120, 90);
    EXPECT_TRUE(t.Track(&w.wnd, CPoint(100, 75)));
    EXPECT_TRUE(t.m_rect == CRect(70, 65, 170, 115));

    w.post(WM_LBUTTONUP, 180, 125);
    EXPECT_TRUE(t.Track(&w.wnd, CPoint(168, 113)));  // the bottom-right handle
    EXPECT_TRUE(t.m_rect == CRect(70, 65, 182, 127));

    w.post(WM_MOUSEMOVE, 10, 10);
    w.post(WM_RBUTTONDOWN, 10, 10);
    EXPECT_FALSE(t.Track(&w.wnd, CPoint(100, 90)));
    EXPECT_TRUE(t.m_rect == CRect(70, 65, 182, 127));

    CRect whole;
    t.GetTrueRect(&whole);
    EXPECT_TRUE(whole == CRect(63, 58, 189, 134));
}

}  // namespace
