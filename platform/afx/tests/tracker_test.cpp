// Rectangle tracker: hit tests and its own tracking loop driven by posted
// mouse messages.
#include <gtest/gtest.h>

#include "afx/tracker.h"

#include <functional>

namespace {

// Messages are posted, not sent, so that they wait in the queue until Track's own loop fetches
// them. A test therefore queues the whole gesture first and then calls Track.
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
    // The drag starts at (100, 75) and the button goes up at (120, 90), so the rectangle moves by
    // (20, 15). The release point decides, not the last move at (110, 80).
    w.post(WM_MOUSEMOVE, 110, 80);
    w.post(WM_LBUTTONUP, 120, 90);
    EXPECT_TRUE(t.Track(&w.wnd, CPoint(100, 75)));
    EXPECT_TRUE(t.m_rect == CRect(70, 65, 170, 115));

    // From (168, 113) to (180, 125) is 12 each way, added to the right and bottom edges alone.
    w.post(WM_LBUTTONUP, 180, 125);
    EXPECT_TRUE(t.Track(&w.wnd, CPoint(168, 113)));  // the bottom-right handle
    EXPECT_TRUE(t.m_rect == CRect(70, 65, 182, 127));

    // The right button cancels: Track returns false and the rectangle stays as it was, despite the
    // move before it.
    w.post(WM_MOUSEMOVE, 10, 10);
    w.post(WM_RBUTTONDOWN, 10, 10);
    EXPECT_FALSE(t.Track(&w.wnd, CPoint(100, 90)));
    EXPECT_TRUE(t.m_rect == CRect(70, 65, 182, 127));

    CRect whole;
    // The true rectangle includes the border outside m_rect, here 7 pixels a side: 70 - 7 = 63 and
    // 182 + 7 = 189.
    t.GetTrueRect(&whole);
    EXPECT_TRUE(whole == CRect(63, 58, 189, 134));
}

// Runs `check` once the tracking loop dispatches its first timer message.
std::function<void()> g_whileTracking;
void CALLBACK runWhileTracking(HWND, UINT, UINT_PTR id, DWORD) {
    // Stopping the timer first makes the check run once.
    KillTimer(nullptr, id);
    if (g_whileTracking) g_whileTracking();
}

TEST(RectTracker, TheMovingRectangleShowsAsAnInvertedFrame) {
    TrackerWindow w;
    w.wnd.ShowWindow(SW_SHOW);
    HDC dc = ::GetDC(w.wnd.m_hWnd);
    const RECT all{0, 0, 300, 300};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    // The top edge of the moved rectangle (60, 55, 160, 105): every other
    // pixel inverted.
    const auto darkOnTopEdge = [dc] {
        int dark = 0;
        for (int x = 60; x < 70; ++x) dark += ::GetPixel(dc, x, 55) == RGB(0, 0, 0);
        return dark;
    };
    int whileMoving = -1;
    // Reads the edge while the frame is on screen, then posts the button-up that lets Track
    // return. Posting it beforehand would end the loop before the timer fired.
    g_whileTracking = [&] {
        whileMoving = darkOnTopEdge();
        w.post(WM_LBUTTONUP, 110, 80);
    };
    CRectTracker t(CRect(50, 50, 150, 100), CRectTracker::dottedLine);
    w.post(WM_MOUSEMOVE, 110, 80);
    ::SetTimer(nullptr, 0, 10, &runWhileTracking);
    EXPECT_TRUE(t.Track(&w.wnd, CPoint(100, 75)));
    // The function holds references to this test's locals and must not outlive them.
    g_whileTracking = nullptr;
    EXPECT_TRUE(t.m_rect == CRect(60, 55, 160, 105));
    EXPECT_EQ(whileMoving, 5) << "half the pixels of the edge";
    // Inverting the same pixels again restores the white background.
    EXPECT_EQ(darkOnTopEdge(), 0) << "erased when tracking ends";
    EXPECT_EQ(::GetPixel(dc, 50, 50), RGB(255, 255, 255)) << "the start frame is erased too";
    ::ReleaseDC(w.wnd.m_hWnd, dc);
}

}  // namespace
