// Zoom: the split into bitmap scale and stretch, the fit zoom, the results
// of mvpSetZoom, scroll steps and the whole-pixel frame rule.
#include "viewport_fixture.h"

#include <kpx/monitors.h>

namespace mvptest {

TEST_F(ViewportTest, ZoomSplitsIntoScaleAndStretch) {
    makeGreyImage(1, 64, 48);
    struct ZoomCase {
        double zoom;
        double scale, stretch;
        LONG width;  // displayed
    };
    // Scale times stretch gives the zoom: up to 1 the bitmap scale carries it all, above 1 the
    // scale stays at 1 and the stretch takes the rest. The displayed width follows the product, so
    // 64 pixels at 2.5 show as 160.
    const ZoomCase cases[] = {{4.0, 1.0, 4.0, 256}, {0.5, 0.5, 1.0, 32}, {1.0, 1.0, 1.0, 64}, {2.5, 1.0, 2.5, 160}};
    for (const ZoomCase& c : cases) {
        double zoom = c.zoom;
        ASSERT_TRUE(mvpSetPropertyLong(1, MVP_LPROP_ZOOM, &zoom));
        double scale = 0, stretch = 0, got = 0;
        mvpGetPropertyLong(1, MVP_LPROP_SCALE, &scale);
        mvpGetPropertyLong(1, MVP_LPROP_STRETCH, &stretch);
        mvpGetPropertyLong(1, MVP_LPROP_ZOOM, &got);
        EXPECT_EQ(scale, c.scale) << c.zoom;
        EXPECT_EQ(stretch, c.stretch) << c.zoom;
        EXPECT_EQ(got, c.zoom);
        EXPECT_EQ(mvpGetProperty(1, MVP_PROP_WIDTH), c.width) << c.zoom;
    }
    // With stretch mode off the bitmap itself is scaled.
    mvpSetProperty(0, MVP_PROP_STRETCHMODE, 0);
    double four = 4.0;
    mvpSetPropertyLong(1, MVP_LPROP_ZOOM, &four);
    double scale = 0;
    mvpGetPropertyLong(1, MVP_LPROP_SCALE, &scale);
    EXPECT_EQ(scale, 4.0);
}

TEST_F(ViewportTest, SetZoomResults) {
    makeGreyImage(1, 64, 48);
    viewSetProp(1, KPX_VIEW_AUTOMATIC_ZOOM, 0);
    EXPECT_FALSE(mvpSetZoom(1, -0.5));
    struct Step {
        double zoom;
        BOOL result;  // the display bitmap must be rebuilt
    };
    // From 1.0: enlarging only stretches; reducing rescales the bitmap; back
    // to 1 from below rebuilds it.
    const Step steps[] = {{0.5, 1}, {0.5, 0}, {1.0, 1}, {2.0, 0}, {0.25, 1}, {4.0, 1}};
    // The order of the steps matters, since each result depends on the zoom before it. The bitmap
    // scale goes from 1 to 0.5, 0.5, 1, 1, 0.25 and 1, and the result is 1 just where that scale
    // changes.
    for (const Step& s : steps) EXPECT_EQ(mvpSetZoom(1, s.zoom), s.result) << s.zoom;
    EXPECT_EQ(mvpGetZoom(1), 4.0);
}

TEST_F(ViewportTest, FitZoomOfALargeImageInATwoByTwoGrid) {
    ASSERT_TRUE(monSetGrid(1, 2, 2));
    for (WORD b = 1; b <= 4; ++b) makeGreyImage(b, 1600, 1200);
    HWND second = mvpGetWindowIndex(2);
    SetWindowPos(second, nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
    // Both sides give the same ratio: 400 / 1600 and 300 / 1200 are 0.25.
    EXPECT_EQ(mvpCalculateAdjustZoom(2, FALSE), 0.25);
    makeGreyImage(5, 100, 50);
    // Window 2 now shows the 100 by 50 image, which would fit at 4 by width and 6 by height; the
    // result is held at 1.
    mvpSetLinkIndex(2, 5);
    EXPECT_EQ(mvpCalculateAdjustZoom(2, FALSE), 1.0);  // never enlarges
}

TEST_F(ViewportTest, CentreStaysInPlaceAndTheLeftEdgeStaysInView) {
    makeGreyImage(1, 400, 300);
    sizeFrame(300, 260);
    tagMDIIMG* record = mvpGetViewport(1);
    double two = 2.0, four = 4.0;
    mvpSetPropertyLong(1, MVP_LPROP_ZOOM, &two);
    record->scrollX = 0;
    mvpSetPropertyLong(1, MVP_LPROP_ZOOM, &four);
    // Keeping the centre alone would move the scroll from 0 to hx here; a view at the left edge
    // stays there instead.
    EXPECT_EQ(record->scrollX, 0);
    record->scrollX = 600;
    RECT client;
    GetClientRect(viewport, &client);
    LONG hx = client.right / 2;
    mvpSetPropertyLong(1, MVP_LPROP_ZOOM, &two);
    // (600 + hx) / 4 is the image column at the window's centre. With hx at 150 that is 187.5,
    // which lies at 375 at zoom 2, so the scroll becomes 225.
    EXPECT_EQ(record->scrollX, LONG((600 + hx) / 4.0 * 2.0) - hx);
    LONG kept = record->scrollX;
    mvpSetPropertyLong(1, MVP_LPROP_ZOOM, &two);  // the same zoom again
    EXPECT_EQ(record->scrollX, kept);
}

TEST_F(ViewportTest, ScrollStepsFollowTheStretch) {
    makeGreyImage(1, 400, 300);
    sizeFrame(300, 260);
    ASSERT_TRUE(viewSetZoom(1, 4.0));  // the engine applies it to the viewport
    RECT client;
    GetClientRect(viewport, &client);
    SendMessage(viewport, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    tagMDIIMG* record = mvpGetViewport(1);
    ASSERT_GT(record->scrollLimitX, 0);
    struct Scroll {
        UINT code;
        LONG expected;
    };
    record->scrollX = 1;
    // At zoom 4 a line is one image pixel, 4 window pixels, and a page is 200. The steps build on
    // each other: 1 - 4 is held at 0, then 4, 204 and back to 4.
    const Scroll steps[] = {{SB_LINEUP, 0}, {SB_LINEUP, 0}, {SB_LINEDOWN, 4}, {SB_PAGEDOWN, 204}, {SB_PAGEUP, 4}};
    for (const Scroll& s : steps) {
        SendMessage(viewport, WM_HSCROLL, s.code, 0);
        EXPECT_EQ(record->scrollX, s.expected) << s.code;
    }
    // The engine's scroll point follows the bar in image pixels.
    EXPECT_EQ(LOWORD(viewGetScroll(1)), 1);
}

TEST_F(ViewportTest, SingleModeFrameKeepsWholeZoomedPixels) {
    makeGreyImage(1, 400, 300);
    ASSERT_TRUE(viewSetZoom(1, 3.0));
    SetWindowPos(frame, nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER);
    RECT r;
    GetWindowRect(frame, &r);
    EXPECT_EQ(r.right - r.left, 501);  // (trunc(500 / 3) + 1) × 3
    // 400 / 3 truncates to 133, so the height becomes 134 × 3 = 402.
    EXPECT_EQ(r.bottom - r.top, int((int(400 / 3.0) + 1) * 3.0));
}

}  // namespace mvptest
