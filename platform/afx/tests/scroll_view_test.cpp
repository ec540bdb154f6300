// Scrolling views: scroll sizes and bars, positions, the scroll-bar
// messages, and the device context origin the view prepares for drawing.
#include <gtest/gtest.h>

#include <string>

#include "afx/controls.h"
#include "afx/exception.h"
#include "afx/gdi.h"
#include "afx/view.h"

namespace {

// Draws nothing, since the tests read positions, bars and context settings rather than pixels.
class ScrollingView : public CScrollView {
public:
    void OnDraw(CDC*) override {}
};

// Gives each test a 300 by 200 view onto 1000 by 800 pixels, with a child window inside it as
// marker. Scrolling moves the view's children along with its contents, so the marker's place shows
// the real shift, independently of the position the view reports.
class ScrollViews : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 600, 500, nullptr,
                                    nullptr));
        view = new ScrollingView;  // deletes itself with its window
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_VISIBLE, CRect(0, 0, 300, 200), &parent, AFX_IDW_PANE_FIRST));
        ASSERT_TRUE(marker.Create("Static", "marker", WS_VISIBLE, CRect(10, 20, 60, 40), view, 1));
        view->SetScrollSizes(MM_TEXT, CSize(1000, 800));
    }

    // Where the marker child is, in the view's client co-ordinates.
    CPoint markerAt() const {
        CRect r;
        // The window rectangle comes in screen co-ordinates and has to be converted: a marker made
        // at (10, 20) is found at (-40, -40) once the view has scrolled by (50, 60).
        marker.GetWindowRect(&r);
        view->ScreenToClient(&r);
        return r.TopLeft();
    }
    CRect client() const {
        CRect r;
        view->GetClientRect(&r);
        return r;
    }

    CWnd parent;
    ScrollingView* view = nullptr;
    CWnd marker;
};

TEST_F(ScrollViews, ScrollSizesSetTheBars) {
    EXPECT_TRUE(view->GetStyle() & WS_HSCROLL);
    EXPECT_TRUE(view->GetStyle() & WS_VSCROLL);
    for (int bar : {SB_HORZ, SB_VERT}) {
        SCROLLINFO si{};
        view->GetScrollInfo(bar, &si, SIF_RANGE | SIF_PAGE);
        EXPECT_EQ(si.nMin, 0);
        // nMax is inclusive, so 1000 pixels run from 0 to 999. With the client width as the page,
        // the last reachable position is 999 - page + 1, which is the total less the client size,
        // as GetScrollLimit reports below.
        EXPECT_EQ(si.nMax, bar == SB_HORZ ? 999 : 799);
        EXPECT_EQ(int(si.nPage), bar == SB_HORZ ? client().Width() : client().Height());
    }
    int mode = 0;
    SIZE total, page, line;
    // SetUp gave no page or line size, so these are the view's defaults, each derived from the
    // size above it.
    view->GetDeviceScrollSizes(mode, total, page, line);
    EXPECT_EQ(mode, MM_TEXT);
    EXPECT_EQ(CSize(total), CSize(1000, 800));
    EXPECT_EQ(CSize(page), CSize(100, 80));  // a tenth of the total
    EXPECT_EQ(CSize(line), CSize(10, 8));    // a tenth of the page
    EXPECT_EQ(view->GetScrollLimit(SB_VERT), 800 - client().Height());

    // Room for everything: no bars, back at the top, the contents with it.
    view->ScrollToPosition(CPoint(100, 50));
    EXPECT_EQ(markerAt(), CPoint(-90, -30));
    view->MoveWindow(0, 0, 1200, 1000);
    EXPECT_FALSE(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL));
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
    EXPECT_EQ(markerAt(), CPoint(10, 20));
}

TEST_F(ScrollViews, ScrollToPositionMovesTheContentsWithinTheLimits) {
    view->ScrollToPosition(CPoint(50, 60));
    EXPECT_EQ(view->GetScrollPosition(), CPoint(50, 60));
    EXPECT_EQ(markerAt(), CPoint(-40, -40));
    // Out of range in both directions: 5000 is cut to the horizontal limit and -5 is raised to 0.
    // The marker must agree with the clamped position, not with the requested one.
    view->ScrollToPosition(CPoint(5000, -5));
    CPoint limit(view->GetScrollLimit(SB_HORZ), 0);
    EXPECT_EQ(view->GetScrollPosition(), limit);
    EXPECT_EQ(markerAt(), CPoint(10, 20) - CSize(limit.x, limit.y));
}

TEST_F(ScrollViews, ScrollBarMessagesScrollByLinesPagesAndThumb) {
    int vLimit = view->GetScrollLimit(SB_VERT);
    int hLimit = view->GetScrollLimit(SB_HORZ);
    // Each row scrolls to from, sends one message and expects to. The default steps apply: a line
    // is 10 across and 8 down, a page 100 across and 80 down. A page up from 100 gives 20, but
    // from 30 it would give -50 and so stops at 0. The horizontal rows use the vertical code
    // names, which have the same values as SB_LINERIGHT, SB_PAGELEFT and SB_RIGHT.
    struct Case {
        UINT message;
        UINT code;
        UINT thumb;
        CPoint from;
        CPoint to;
    } cases[] = {
        {WM_VSCROLL, SB_LINEDOWN, 0, {0, 100}, {0, 108}},
        {WM_VSCROLL, SB_LINEUP, 0, {0, 100}, {0, 92}},
        {WM_VSCROLL, SB_PAGEDOWN, 0, {0, 100}, {0, 180}},
        {WM_VSCROLL, SB_PAGEUP, 0, {0, 100}, {0, 20}},
        {WM_VSCROLL, SB_PAGEUP, 0, {0, 30}, {0, 0}},
        {WM_VSCROLL, SB_TOP, 0, {0, 100}, {0, 0}},
        {WM_VSCROLL, SB_BOTTOM, 0, {0, 100}, {0, vLimit}},
        {WM_VSCROLL, SB_LINEDOWN, 0, {0, vLimit}, {0, vLimit}},
        {WM_VSCROLL, SB_THUMBTRACK, 333, {0, 100}, {0, 333}},
        {WM_VSCROLL, SB_ENDSCROLL, 0, {0, 100}, {0, 100}},
        {WM_HSCROLL, SB_LINEDOWN, 0, {100, 100}, {110, 100}},
        {WM_HSCROLL, SB_PAGEUP, 0, {100, 100}, {0, 100}},
        {WM_HSCROLL, SB_BOTTOM, 0, {0, 0}, {hLimit, 0}},
        {WM_HSCROLL, SB_THUMBPOSITION, 250, {0, 0}, {250, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.message == WM_VSCROLL ? "vertical " : "horizontal ") + std::to_string(c.code));
        view->ScrollToPosition(c.from);
        // A start outside the scroll range would be clamped, and the row would then test another
        // step than it states.
        ASSERT_EQ(view->GetScrollPosition(), c.from);
        // The thumb position travels in the high word of wParam, the code in the low word. The
        // zero lParam marks the message as coming from the window's own bar.
        view->SendMessage(c.message, MAKEWPARAM(c.code, c.thumb), 0);
        EXPECT_EQ(view->GetScrollPosition(), c.to);
        EXPECT_EQ(markerAt(), CPoint(10, 20) - CSize(c.to.x, c.to.y));
    }

    // A scroll-bar control among the view's children does not scroll it.
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_VISIBLE | SBS_VERT, CRect(0, 0, 16, 100), view, 2));
    view->ScrollToPosition(CPoint(0, 100));
    // Page Down makes the control notify its parent with WM_VSCROLL too, but with the control's
    // window in lParam. That is how the view can tell it from its own bar.
    bar.SendMessage(WM_KEYDOWN, VK_NEXT);
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 100));
}

TEST_F(ScrollViews, PreparedContextDrawsAtTheScrolledOrigin) {
    view->ScrollToPosition(CPoint(40, 70));
    CClientDC dc(view);
    // A new client context has its origin at the client corner, so the scroll offset has to be
    // applied by this call before drawing. Logical (100, 100) then falls on device (100 - 40, 100
    // - 70) = (60, 30).
    view->OnPrepareDC(&dc);
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(-40, -70));
    CPoint p(100, 100);
    dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(60, 30));
}

TEST_F(ScrollViews, MetricSizesAreConvertedToPixels) {
    // A context on no window covers the screen, whose resolution gives the expected pixel sizes,
    // so the test holds at any DPI.
    CClientDC screen(nullptr);
    int dpiX = screen.GetDeviceCaps(LOGPIXELSX);
    int dpiY = screen.GetDeviceCaps(LOGPIXELSY);
    // Ten inches each way, in tenths of a millimetre.
    view->SetScrollSizes(MM_LOMETRIC, CSize(2540, 2540));
    int mode = 0;
    SIZE total, page, line;
    view->GetDeviceScrollSizes(mode, total, page, line);
    EXPECT_EQ(mode, MM_LOMETRIC);
    EXPECT_EQ(CSize(total), CSize(10 * dpiX, 10 * dpiY));
    // The total size stays in logical units, while the device sizes above are in pixels.
    EXPECT_EQ(view->GetTotalSize(), CSize(2540, 2540));

    // Two inches down: y grows upward in this mode.
    view->ScrollToPosition(CPoint(0, -508));
    // 508 tenths of a millimetre are two inches, 192 pixels at 96 DPI. The device position counts
    // downward and is positive, while the logical one keeps its minus sign.
    EXPECT_EQ(view->GetDeviceScrollPosition(), CPoint(0, 2 * dpiY));
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, -508));

    CClientDC dc(view);
    view->OnPrepareDC(&dc);
    EXPECT_EQ(dc.GetMapMode(), MM_LOMETRIC);
    // One inch right and three down is one inch below the window's top.
    CPoint p(254, -762);
    dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(dpiX, dpiY));

    // Modes that scale by their own extents are not for scrolling views.
    bool refused = false;
    try {
        view->SetScrollSizes(MM_ANISOTROPIC, CSize(10, 10));
    } catch (CNotSupportedException* e) {
        // The exception is thrown as a pointer, so the handler has to release it with Delete. The
        // flag makes the test fail when nothing is thrown.
        refused = true;
        e->Delete();
    }
    EXPECT_TRUE(refused);
}

}  // namespace
