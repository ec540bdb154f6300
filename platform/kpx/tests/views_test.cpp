// Views on the engine's own monitor: the image painted at each zoom and
// scroll point, the overlays and the mouse tools' figures over it, the
// planes and modes that hide them, and the view table's refusals.
#include "display_fixture.h"

#include <algorithm>
#include <vector>

namespace {

using kpxtest::grey;
using kpxtest::Scoped;

class KpxViews : public kpxtest::DisplayTest {
protected:
    // Every pixel of a view's client area as painted, row by row.
    static std::vector<COLORREF> shownPixels(int view, int width, int height)
    {
        HWND window = viewWindow(view);
        UpdateWindow(window);
        HDC dc = GetDC(window);
        std::vector<COLORREF> out;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                out.push_back(GetPixel(dc, x, y));
        ReleaseDC(window, dc);
        return out;
    }
};

// What display pixel (x, y) of a view shows at a zoom with a scroll point:
// the image pixel under it, or the monitor's background beyond the image.
COLORREF expectedRamp(int x, int y, double zoom, POINT scroll, int width, int height)
{
    int ix = 0;
    int iy = 0;
    if (zoom <= 1.0) {
        // The bitmap is the image at the zoom: pixel centres sample it.
        int shownWidth = int(width * zoom + 0.5);
        int shownHeight = int(height * zoom + 0.5);
        int bx = x + int(scroll.x * zoom);
        int by = y + int(scroll.y * zoom);
        if (bx >= shownWidth || by >= shownHeight)
            return RGB(255, 255, 255);
        ix = (2 * bx + 1) * width / (2 * shownWidth);
        iy = (2 * by + 1) * height / (2 * shownHeight);
    } else {
        // A 1:1 bitmap stretched.
        ix = int((x + scroll.x * zoom) / zoom);
        iy = int((y + scroll.y * zoom) / zoom);
        if (ix >= width || iy >= height)
            return RGB(255, 255, 255);
    }
    return grey((ix + iy * width) & 0xFF);
}

TEST_F(KpxViews, TheImageAtEachZoomAndScrollPoint)
{
    Scoped b{imgAlloc(1, 1, 1)};
    kpxtest::makeRamp(b, 40, 30);
    ASSERT_TRUE(viewSetImage(0, b));
    sizeMonitor(90, 70);
    EXPECT_EQ(1, viewGetFocus());
    EXPECT_EQ(b, viewGetImage(1));
    EXPECT_DOUBLE_EQ(1.0, viewGetZoom(1)) << "automatic: fits, at most 1";
    struct Case {
        double zoom;
        POINT scroll;
    };
    const Case cases[] = {
        {1.0, {0, 0}}, {0.5, {0, 0}}, {0.75, {0, 0}}, {2.0, {0, 0}}, {3.0, {0, 0}}, {2.0, {5, 7}}, {3.0, {30, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << " scroll " << c.scroll.x << ", " << c.scroll.y);
        ASSERT_TRUE(viewSetZoom(1, c.zoom));
        ASSERT_TRUE(viewSetScroll(1, c.scroll.x, c.scroll.y, 0));
        DWORD scroll = viewGetScroll(1);
        POINT at{LONG(LOWORD(scroll)), LONG(HIWORD(scroll))};
        std::vector<COLORREF> pixels = shownPixels(1, 90, 70);
        int wrong = 0;
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 90; ++x)
                if (pixels[size_t(y * 90 + x)] != expectedRamp(x, y, c.zoom, at, 40, 30) && ++wrong <= 3)
                    ADD_FAILURE() << "at " << x << ", " << y << ": " << std::hex << pixels[size_t(y * 90 + x)]
                                  << " for " << expectedRamp(x, y, c.zoom, at, 40, 30);
        EXPECT_EQ(0, wrong);
    }
    renderMonitor("ramp_zoom3_scrolled");
}

TEST_F(KpxViews, OverlaysAndToolFiguresOverTheImage)
{
    Scoped b{imgAlloc(1, 1, 3)};
    ASSERT_TRUE(bmpCreate(b, 40, 30, 24, KPX_TYPE_RGB));
    ASSERT_TRUE(bmpClear(b, 0x204060, 0xFFFF));
    ASSERT_TRUE(viewSetImage(1, b));
    sizeMonitor(100, 80);
    ASSERT_TRUE(viewSetZoom(1, 2.0));
    const COLORREF image = RGB(0x20, 0x40, 0x60);
    EXPECT_EQ(image, shown(1, 30, 30));

    HOVRDC dc = ovrGetDC(b, 3, 0);
    ASSERT_NE(nullptr, dc);
    ovrSetColor(dc, 0x80000009);
    ovrSetBrush(dc, 0, 0x8000000A);
    ovrRectangle(dc, 10, 10, 8, 6);  // pixels 10..17 × 10..15: display 20..35 × 20..31
    ovrSetBrush(dc, 1, 0);
    ovrSetColor(dc, 12);
    ovrLine(dc, 0, 25, 39, 25);      // display row 51
    ASSERT_TRUE(ovrDrawView(dc, 0, 1));
    EXPECT_EQ(RGB(255, 0, 0), shown(1, 20, 25)) << "outline";
    EXPECT_EQ(RGB(255, 0, 0), shown(1, 35, 31)) << "outline";
    EXPECT_EQ(RGB(0, 255, 0), shown(1, 28, 26)) << "fill";
    EXPECT_EQ(image, shown(1, 36, 26));
    EXPECT_EQ(image, shown(1, 19, 26));
    EXPECT_EQ(RGB(0, 0, 255), shown(1, 60, 51)) << "line through pixel centres";
    EXPECT_EQ(image, shown(1, 60, 50));
    renderMonitor("overlay_zoom2");

    EXPECT_EQ(0xFFFF, ovlShowPlane(~(1 << 3)));
    EXPECT_EQ(image, shown(1, 28, 26)) << "plane 3 hidden";
    ovlShowPlane(-1);
    EXPECT_EQ(RGB(0, 255, 0), shown(1, 28, 26));
    EXPECT_EQ(47, viewSetMode(1, 1));
    ASSERT_TRUE(viewUpdate(1));
    EXPECT_EQ(image, shown(1, 28, 26)) << "the view draws no overlays";
    viewSetMode(1, 3);
    ASSERT_TRUE(viewUpdate(1));
    ASSERT_TRUE(ovrSetRecordPos(dc, 1));
    ASSERT_TRUE(ovrDrawView(dc, 0, 1));
    EXPECT_EQ(image, shown(1, 60, 51)) << "the line taken back";
    EXPECT_EQ(RGB(0, 255, 0), shown(1, 28, 26));
    ovrReleaseDC(dc);

    // The mouse tools' figures lie over the focused view until cleared.
    ASSERT_TRUE(mouDrawLine(0, 2, 39, 2));
    EXPECT_EQ(ovlGetColorRef(mouGetCursorColor(0)), shown(1, 40, 5));
    ASSERT_TRUE(mouClearObjects());
    EXPECT_EQ(image, shown(1, 40, 5));
}

// Each figure drawn alone over a 60 × 40 image at zoom 2 changes display
// pixels inside its box only (exactly its box where the figure fills it to
// its edges); all of them together make a picture to look at.
TEST_F(KpxViews, EachFigureStaysInsideItsBoxAtZoomTwo)
{
    Scoped b{imgAlloc(1, 1, 3)};
    ASSERT_TRUE(bmpCreate(b, 60, 40, 24, KPX_TYPE_RGB));
    ASSERT_TRUE(bmpClear(b, 0x303030, 0xFFFF));
    ASSERT_TRUE(viewSetImage(1, b));
    sizeMonitor(120, 80);
    ASSERT_TRUE(viewSetZoom(1, 2.0));
    const std::vector<COLORREF> plain = shownPixels(1, 120, 80);

    using Draw = void (*)(HOVRDC);
    struct Case {
        const char* name;
        Draw draw;
        RECT box;    // display pixels, inclusive
        bool exact;  // the figure reaches every edge of its box
    };
    const Case cases[] = {
        {"line", [](HOVRDC dc) { ovrLine(dc, 5, 5, 20, 10); }, {11, 11, 41, 21}, true},
        {"rectangle", [](HOVRDC dc) { ovrRectangle(dc, 10, 10, 8, 6); }, {20, 20, 35, 31}, true},
        {"ellipse", [](HOVRDC dc) { ovrEllipse(dc, 10, 10, 8, 6); }, {20, 20, 35, 31}, false},
        {"cross scaled by the zoom", [](HOVRDC dc) { ovrMarker(dc, 30, 20, 1, 3, 1); }, {55, 35, 67, 47}, true},
        {"square of fixed size", [](HOVRDC dc) { ovrMarker(dc, 30, 20, 0x103, 3, 1); }, {58, 38, 64, 44}, true},
        {"star", [](HOVRDC dc) { ovrMarker(dc, 30, 20, 0x105, 3, 1); }, {58, 38, 64, 44}, true},
        {"polygon", [](HOVRDC dc) {
             POINT p[3] = {{40, 5}, {55, 5}, {48, 15}};
             ovrPolygon(dc, p, 3);
         }, {81, 11, 111, 31}, true},
        {"text", [](HOVRDC dc) { ovrTextOut(dc, 2, 30, "Ab"); }, {4, 60, 119, 79}, false},
        {"arrow", [](HOVRDC dc) { ovrLineArrow(dc, 5, 30, 25, 30, 5); }, {11, 51, 51, 71}, false},
        {"angle", [](HOVRDC dc) {
             ovrDrawAngle(0, dc, 30, 30, 50, 30, 30, 10, 8, 0x8000000E, 0x8000000B, 0, 4);
         }, {61, 21, 101, 61}, false},
        {"rotated ellipse", [](HOVRDC dc) {
             const double centre[2] = {40.0, 20.0};
             ovrDrawArbitraryEllipse(dc, centre, 10.0, 5.0, 0.5, 1.0, 1.0);
         }, {59, 17, 103, 65}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ovlDelete(b, -1));
        HOVRDC dc = ovrGetDC(b, 1, 0);
        ASSERT_NE(nullptr, dc);
        ovrSetColor(dc, 0x8000000B);
        c.draw(dc);
        ASSERT_TRUE(ovrDrawView(dc, 0, 1));
        ovrReleaseDC(dc);
        std::vector<COLORREF> pixels = shownPixels(1, 120, 80);
        RECT changed{120, 80, -1, -1};
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 120; ++x)
                if (pixels[size_t(y * 120 + x)] != plain[size_t(y * 120 + x)]) {
                    changed.left = std::min<LONG>(changed.left, x);
                    changed.top = std::min<LONG>(changed.top, y);
                    changed.right = std::max<LONG>(changed.right, x);
                    changed.bottom = std::max<LONG>(changed.bottom, y);
                }
        ASSERT_GE(changed.right, 0) << "nothing drawn";
        if (c.exact) {
            EXPECT_EQ(c.box.left, changed.left);
            EXPECT_EQ(c.box.top, changed.top);
            EXPECT_EQ(c.box.right, changed.right);
            EXPECT_EQ(c.box.bottom, changed.bottom);
        } else {
            EXPECT_GE(changed.left, c.box.left);
            EXPECT_GE(changed.top, c.box.top);
            EXPECT_LE(changed.right, c.box.right);
            EXPECT_LE(changed.bottom, c.box.bottom);
        }
    }
    // Everything at once, for a look.
    HOVRDC dc = ovrGetDC(b, 1, 0);
    ovrSetColor(dc, 0x8000000B);
    for (const Case& c : cases)
        c.draw(dc);
    ovrDrawView(dc, 0, 1);
    ovrReleaseDC(dc);
    renderMonitor("every_figure_zoom2");
}

// What a viewport window of the viewport library tells the engine, here
// with the engine's own view 1: the paint notice draws the overlays on the
// DC it names (phase 3 only), the scroll notice moves the scroll point.
TEST_F(KpxViews, NoticesOfViewportWindows)
{
    Scoped b{imgAlloc(20, 20, 1)};
    ASSERT_TRUE(viewSetImage(1, b));
    ASSERT_TRUE(viewSetZoom(1, 2.0));
    HOVRDC overlay = ovrGetDC(b, 5, 0);
    ovrSetColor(overlay, 12);
    ovrLine(overlay, 0, 3, 19, 3);  // display row 7
    ovrReleaseDC(overlay);

    HDC dc = CreateCompatibleDC(nullptr);
    HDC screen = GetDC(nullptr);
    HBITMAP canvas = CreateCompatibleBitmap(screen, 40, 40);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, canvas);
    RECT all{0, 0, 40, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    KPXPAINTRECORD record{};
    record.size = 68;
    record.phase = 4;
    record.dc = dc;
    record.client = RECT{0, 0, 39, 39};
    record.image = RECT{0, 0, 29, 39};
    record.buffer = b;
    record.view = 1;
    record.zoom = 2.0;
    EXPECT_EQ(1, dspNotifyMVP(5, 0, LPARAM(&record)));
    EXPECT_EQ(RGB(0, 0, 0), GetPixel(dc, 10, 7)) << "phase 4 draws nothing";
    record.phase = 3;
    EXPECT_EQ(1, dspNotifyMVP(5, 0, LPARAM(&record)));
    EXPECT_EQ(RGB(0, 0, 255), GetPixel(dc, 10, 7));
    EXPECT_EQ(RGB(0, 0, 255), GetPixel(dc, 29, 7));
    EXPECT_EQ(RGB(0, 0, 0), GetPixel(dc, 30, 7)) << "clipped to the image area";
    record.size = 40;
    EXPECT_EQ(0, dspNotifyMVP(5, 0, LPARAM(&record))) << "a record too short";
    EXPECT_EQ(0, dspNotifyMVP(5, 0, 0));
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);

    EXPECT_EQ(1, dspNotifyMVP(7, 1, 5 | 6 << 16));
    EXPECT_EQ(DWORD(5 | 6 << 16), viewGetScroll(1));
    EXPECT_EQ(0, dspNotifyMVP(7, 4, 0)) << "no view 4";
    EXPECT_EQ(1, dspNotifyMVP(4, 3, 1));
    EXPECT_EQ(0, dspNotifyMVP(3, 0, 0)) << "no viewport library here";
    EXPECT_EQ(0, dspNotifyMVP(99, 0, 0));
}

// Pixels written into an image reach its views when they are brought up
// to date: at once, or when the display is idle while that mode is on.
TEST_F(KpxViews, ChangedImagesShownWhenBroughtUpToDate)
{
    ASSERT_TRUE(monSetGrid(1, 3, 1));
    Scoped b{imgAlloc(1, 1, 1)};
    kpxtest::makeRamp(b, 16, 16);
    ASSERT_TRUE(viewSetImage(1, b));
    ASSERT_TRUE(viewSetImage(3, b));
    auto write = [&](DWORD value) { ASSERT_TRUE(bmpClear(b, value, 0xFFFF)); };

    write(200);
    EXPECT_EQ(kpxtest::grey(3), shown(1, 3, 0)) << "not yet brought up to date";
    ASSERT_TRUE(bmpInvalidateView(b, KPX_INVALIDATE_IMAGE, 0));
    ASSERT_TRUE(bmpUpdateView(b));
    EXPECT_EQ(kpxtest::grey(200), shown(1, 3, 0));
    EXPECT_EQ(kpxtest::grey(200), shown(3, 3, 0)) << "every view of the image";

    write(150);
    ASSERT_TRUE(viewInvalidate(0, KPX_INVALIDATE_IMAGE, 0));
    EXPECT_EQ(1, dspSetUpdateMode(KPX_UPDATE_IDLE, FALSE)) << "on at start";
    ASSERT_TRUE(dspUpdateIdle());
    EXPECT_EQ(kpxtest::grey(200), shown(1, 3, 0)) << "idle updates are off";
    EXPECT_EQ(0, dspSetUpdateMode(KPX_UPDATE_IDLE, TRUE));
    ASSERT_TRUE(dspUpdateIdle());
    EXPECT_EQ(kpxtest::grey(150), shown(1, 3, 0));

    write(100);
    ASSERT_TRUE(bmpToDisplay(b));
    EXPECT_EQ(kpxtest::grey(100), shown(3, 3, 0));
    Scoped empty{imgAlloc(1, 1, 1)};
    bmpFree(empty);
    EXPECT_FALSE(bmpToDisplay(empty));

    // The next view with an image after a view, wrapping round.
    EXPECT_EQ(3, viewGetNextImageViewport(1, 1));
    EXPECT_EQ(0, viewGetNextImageViewport(1, 3)) << "not the start again";
    EXPECT_EQ(1, viewGetNextImageViewport(2, 3));
    EXPECT_EQ(0, viewGetNextImageViewport(4, 1));
}

TEST_F(KpxViews, RefusalsOfTheViewTable)
{
    EXPECT_EQ(0, viewGetFocus()) << "no view before one is needed";
    EXPECT_FALSE(viewIsValid(1));
    EXPECT_EQ(WORD(0xFFFF), viewGetImage(1));
    EXPECT_EQ(0.0, viewGetZoom(1));
    EXPECT_EQ(WORD(0xFFFF), dspGet());
    Scoped b{imgAlloc(8, 8, 1)};
    EXPECT_FALSE(viewSetImage(1, 255)) << "bad buffer";
    ASSERT_TRUE(viewSetImage(1, b));
    EXPECT_FALSE(viewSetImage(2, b)) << "one view in the grid";
    EXPECT_FALSE(viewSetZoom(1, -1.0));
    EXPECT_FALSE(viewSetZoom(2, 1.0));
    EXPECT_FALSE(viewSetFocus(5));
    EXPECT_TRUE(viewSetZoom(1, 100.0));
    EXPECT_DOUBLE_EQ(64.0, viewGetZoom(1)) << "limited";
    EXPECT_TRUE(viewSetZoom(1, 1.23456));
    EXPECT_DOUBLE_EQ(1.235, viewGetZoom(1)) << "rounded to 3 decimals";
    EXPECT_EQ(0, viewGetProp(1, KPX_VIEW_AUTOMATIC_ZOOM, 0));
    EXPECT_TRUE(viewSetZoom(1, 0.0));
    EXPECT_EQ(1, viewGetProp(1, KPX_VIEW_AUTOMATIC_ZOOM, 0));
    EXPECT_EQ(b, dspGet());
    // Freed image: the view stays, showing nothing.
    imgFree(b);
    EXPECT_TRUE(viewUpdate(1));
    EXPECT_EQ(b, viewGetImage(1));
}

}  // namespace
