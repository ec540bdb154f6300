// The viewport: its mapping between logical units and pixels, and the
// picture it draws (desk, page, components, border, rulers), checked on
// the pixels of a bitmap.
#include <gtest/gtest.h>

#include "drawkit/drawkit.h"

#include <orvtest/dib_canvas.h>

namespace {

using Bitmap = orvtest::DibCanvas;

// Follows a viewport from plain arithmetic to finished pixels. Coordinates are converted and
// snapped without any window, then a page is drawn straight into a bitmap, and last a viewport
// attached to a window paints with and without its off-screen buffer. The drawing tests use 10
// logical units per pixel, so a sampled pixel times ten, less any ruler width, gives the place on
// the page.
TEST(Viewport, LogicalUnitsAndPixelsFollowExtentsMagnificationInsetsAndScrolling) {
    CODViewport viewport;
    viewport.SetExtentX(2100, 210);
    viewport.SetExtentY(2970, 297);
    struct Case {
        int percent;
        RECT insets;
        POINT scroll;
        POINT origin;
        POINT logical, device;
    };
    // The pixel is (logical - origin) / 10 * percent / 100 + inset - scroll. In the fourth row x
    // is 1000 / 10 + 17 - 30 = 87 and y is 500 / 10 + 17 - 40 = 27; in the last, the origin -100
    // moves logical 0 to pixel 10.
    const Case cases[] = {
        {100, {0, 0, 0, 0}, {0, 0}, {0, 0}, {1000, 500}, {100, 50}},
        {200, {0, 0, 0, 0}, {0, 0}, {0, 0}, {1000, 500}, {200, 100}},
        {50, {17, 17, 0, 0}, {0, 0}, {0, 0}, {1000, 500}, {67, 42}},
        {100, {17, 17, 0, 0}, {30, 40}, {0, 0}, {1000, 500}, {87, 27}},
        {100, {0, 0, 0, 0}, {0, 0}, {-100, -200}, {0, 0}, {10, 20}},
    };
    for (const Case& c : cases) {
        // One viewport serves all rows, so each row sets all four values and nothing carries over
        // from the row before.
        viewport.SetMagnification(c.percent, c.percent);
        viewport.SetInsets(c.insets);
        viewport.SetScrollPosition(c.scroll);
        viewport.SetVirtualOrigin(c.origin);
        const POINT device = viewport.LogicalToDevice(c.logical);
        EXPECT_EQ(device.x, c.device.x) << c.percent;
        EXPECT_EQ(device.y, c.device.y) << c.percent;
        const POINT back = viewport.DeviceToLogical(device);
        // The way back may be off by one pixel's worth of logical units: 5 at 200 %, 10 at 100 %,
        // 20 at 50 %.
        EXPECT_NEAR(back.x, c.logical.x, 100.0 / c.percent * 10) << c.percent;
        EXPECT_NEAR(back.y, c.logical.y, 100.0 / c.percent * 10) << c.percent;

        // A context prepared by the viewport maps the same way.
        Bitmap bitmap(8, 8);
        viewport.PrepareDC(bitmap.dc);
        POINT mapped = c.logical;
        LPtoDP(bitmap.dc, &mapped, 1);
        EXPECT_NEAR(mapped.x, c.device.x, 1) << c.percent;
        EXPECT_NEAR(mapped.y, c.device.y, 1) << c.percent;
    }
    POINT magnification{};
    // Scale factors are the inverse of the magnification: 100 / 0.8 = 125 and 100 / 4 = 25.
    viewport.SetScaleFactors(0.8f, 4.0f);
    viewport.GetMagnification(&magnification);
    EXPECT_EQ(magnification.x, 125);
    EXPECT_EQ(magnification.y, 25);
}

TEST(Viewport, SnappingGoesToTheNearestGridCrossingOnlyWhileSwitchedOn) {
    CODViewport viewport;
    // The spacings come to 50 and 20 logical units. 74 lies just below the midpoint 75 and goes
    // down to 50, while 31 lies just above 30 and goes up to 40.
    viewport.SetGridSpacing(CODMeasure(5, OD_MILLIMETER), CODMeasure(2, OD_MILLIMETER));
    EXPECT_EQ(viewport.SnapToGrid({74, 31}).x, 74);
    viewport.SetSnapToGrid(TRUE);
    const POINT snapped = viewport.SnapToGrid({74, 31});
    EXPECT_EQ(snapped.x, 50);
    EXPECT_EQ(snapped.y, 40);
    // The grid starts at the virtual origin, so the crossings in x are 3, 53, 103, and 74 is
    // nearest to 53.
    viewport.SetVirtualOrigin({3, 0});
    EXPECT_EQ(viewport.SnapToGrid({74, 9}).x, 53);
}

TEST(Viewport, DrawingShowsDeskPageComponentsRulersAndCornerBox) {
    CODModel model;
    model.SetPageExtent(CSize(1000, 800));
    auto* block = new CODRectComponent(CRect(200, 200, 400, 300));
    auto* fill = new CODFillProperties;
    fill->m_color = RGB(255, 0, 0);
    block->AddProperty(fill);
    model.InsertComponent(block);

    CODViewport viewport;
    viewport.SetModel(&model);
    viewport.SetExtentX(1000, 100);
    viewport.SetExtentY(800, 80);
    viewport.SetClientSize({200, 160});
    viewport.UpdatePageExtent();
    viewport.ShowRulers(TRUE, TRUE);
    // Everything on the page shifts right and down by the ruler's width, so the samples add n. The
    // page covers 100 by 80 pixels from there and the block 20 to 40 by 20 to 30. The desk sample
    // at n + 120 stays inside the bitmap's 160 rows only while n is below 40.
    const int n = viewport.GetRulerPixels();
    ASSERT_GT(n, 10);
    Bitmap bitmap(200, 160);
    viewport.Draw(bitmap.dc);

    const COLORREF desk = GetSysColor(COLOR_APPWORKSPACE);
    EXPECT_EQ(bitmap.at(n + 150, n + 120), desk);                 // beyond the page
    EXPECT_EQ(bitmap.at(n + 10, n + 10), RGB(255, 255, 255));     // the page
    EXPECT_EQ(bitmap.at(n + 30, n + 25), RGB(255, 0, 0));         // the component
    EXPECT_EQ(bitmap.at(n + 99, n + 40), RGB(64, 64, 64));        // the page's outline
    EXPECT_EQ(bitmap.at(n + 50, 2), viewport.GetHorizontalRuler().GetColour());  // above, the ruler
    EXPECT_EQ(bitmap.at(2, n + 60), viewport.GetVerticalRuler().GetColour());
    EXPECT_EQ(bitmap.at(n / 2, n / 2), RGB(192, 192, 192));       // the corner box

    // Without rulers the page starts at the window's corner.
    viewport.ShowRulers(FALSE, FALSE);
    viewport.Draw(bitmap.dc);
    EXPECT_EQ(bitmap.at(30, 25), RGB(255, 0, 0));
    EXPECT_EQ(bitmap.at(5, 5), RGB(255, 255, 255));
}

TEST(Viewport, PaintingCopiesTheOffScreenPictureIntoTheWindow) {
    HWND window = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 120, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    CODModel model;
    model.SetPageExtent(CSize(500, 500));
    CODViewport viewport;
    viewport.Attach(window);
    viewport.SetModel(&model);
    viewport.SetExtentX(500, 50);
    viewport.SetExtentY(500, 50);
    viewport.UpdatePageExtent();
    // No client size is set here; it comes from the attached window, whose popup style has no
    // border to take off the 120 pixels.
    EXPECT_EQ(viewport.GetClientSize().cx, 120);
    EXPECT_FALSE(viewport.HasBuffer());
    Bitmap target(120, 100);
    // An empty rectangle still paints the picture, as the samples on page and desk show. The
    // buffer comes into being with this first paint.
    viewport.Paint(target.dc, RECT{0, 0, 0, 0});
    EXPECT_TRUE(viewport.HasBuffer());
    EXPECT_EQ(target.at(10, 10), RGB(255, 255, 255));
    EXPECT_EQ(target.at(100, 80), GetSysColor(COLOR_APPWORKSPACE));
    // A change of the model is painted at once.
    auto* block = new CODRectComponent(CRect(50, 50, 150, 150));
    auto* fill = new CODFillProperties;
    fill->m_color = RGB(0, 0, 255);
    block->AddProperty(fill);
    model.InsertComponent(block);
    model.UpdateComponent(block);
    viewport.Paint(target.dc, RECT{0, 0, 0, 0});
    // The block covers pixels 5 to 15, so the same point that was white page before must now be
    // blue.
    EXPECT_EQ(target.at(10, 10), RGB(0, 0, 255));
    // Without buffering the bitmap goes and the picture stays the same.
    viewport.SetBuffered(FALSE);
    EXPECT_FALSE(viewport.HasBuffer());
    // A fresh bitmap makes sure that the pixels come from this unbuffered paint and not from the
    // earlier ones.
    Bitmap direct(120, 100);
    viewport.Paint(direct.dc, RECT{0, 0, 0, 0});
    EXPECT_EQ(direct.at(10, 10), RGB(0, 0, 255));
    EXPECT_EQ(direct.at(30, 30), RGB(255, 255, 255));
    EXPECT_EQ(direct.at(100, 80), GetSysColor(COLOR_APPWORKSPACE));
    DestroyWindow(window);
}

}  // namespace
