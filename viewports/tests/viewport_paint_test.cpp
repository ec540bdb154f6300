// Painting a viewport: a paint of part of the window draws there what a
// paint of the whole window shows, at zoom 1, reduced and stretched, on one
// thread and on eight, and leaves the rest of the window as it was.
#include "viewport_fixture.h"

#include <win/row_bands.h>

#include <vector>

using namespace mvptest;

namespace viewport_paint_test {

COLORREF greyAt(int x, int y) {
    const BYTE v = BYTE((x + 2 * y) & 0xFF);
    return RGB(v, v, v);
}

// The image pixel that window pixel (x, y) of a client area filled by the
// image shows at a zoom, unscrolled: a reduced display bitmap samples pixel
// centres; enlarged, the pixels the window holds at the zoom, rounded, are
// stretched over it.
COLORREF shownAt(int x, int y, double zoom, const RECT& client) {
    if (zoom >= 1.0) {
        const int across = int(client.right / zoom + 0.5), down = int(client.bottom / zoom + 0.5);
        return greyAt(x * across / client.right, y * down / client.bottom);
    }
    const int step = int(1.0 / zoom + 0.5);
    return greyAt(x * step + step / 2, y * step + step / 2);
}

TEST_F(ViewportTest, APaintOfPartOfTheWindowDrawsTheImageThereOnly) {
    struct Step {
        const char* name;
        double zoom;
        RECT invalid;
    };
    // Two paints at each zoom: the second one after the first left its
    // offscreen picture behind.
    const Step steps[] = {{"zoom 1", 1.0, {10, 10, 30, 20}},       {"zoom 1, elsewhere", 1.0, {50, 25, 90, 60}},
                          {"zoom 4", 4.0, {40, 8, 70, 33}},        {"zoom 4, elsewhere", 4.0, {3, 50, 21, 77}},
                          {"zoom 0.25", 0.25, {5, 6, 61, 47}},     {"zoom 0.25, elsewhere", 0.25, {33, 1, 99, 79}}};
    makeShownImage(1, 1200, 900);
    // The copies are split into bands of rows on up to eight threads: one
    // thread and eight give the same pixels.
    for (unsigned threads : {1u, 8u}) {
        const unsigned before = winbands::setMostThreads(threads);
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << step.name << ", " << threads << " threads");
            viewSetZoom(1, step.zoom, 0.0);
            drainMessages();
            RECT client;
            GetClientRect(viewport, &client);
            ASSERT_GE(client.right, 100);
            ASSERT_GE(client.bottom, 80);
            // What a paint of the whole window shows.
            InvalidateRect(viewport, nullptr, FALSE);
            UpdateWindow(viewport);
            HDC window = GetDC(viewport);
            std::vector<COLORREF> whole;
            int wrong = 0;
            for (int y = 0; y < 80; ++y) {
                for (int x = 0; x < 100; ++x) {
                    whole.push_back(GetPixel(window, x, y));
                    const COLORREF want = shownAt(x, y, step.zoom, client);
                    if (whole.back() != want && ++wrong <= 3)
                        ADD_FAILURE() << "whole window, pixel " << x << "," << y << ": " << std::hex << whole.back()
                                      << " instead of " << want;
                }
            }
            // The window's pixels are made black, then a part of it is painted.
            ASSERT_TRUE(PatBlt(window, 0, 0, client.right, client.bottom, BLACKNESS));
            InvalidateRect(viewport, &step.invalid, FALSE);
            UpdateWindow(viewport);
            for (int y = 0; y < 80; ++y) {
                for (int x = 0; x < 100; ++x) {
                    const POINT p{x, y};
                    const COLORREF want = PtInRect(&step.invalid, p) ? whole[size_t(y * 100 + x)] : RGB(0, 0, 0);
                    const COLORREF got = GetPixel(window, x, y);
                    if (got != want && ++wrong <= 3)
                        ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << got << " instead of " << want;
                }
            }
            EXPECT_EQ(wrong, 0);
            ReleaseDC(viewport, window);
        }
        winbands::setMostThreads(before);
    }
}

}  // namespace viewport_paint_test
