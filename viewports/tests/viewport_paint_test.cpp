// Painting a viewport: a paint of part of the window draws there what a
// paint of the whole window shows, at zoom 1 and stretched, and leaves the
// rest of the window as it was.
#include "viewport_fixture.h"

#include <vector>

using namespace mvptest;

namespace viewport_paint_test {

COLORREF greyAt(int x, int y) {
    const BYTE v = BYTE((x + 2 * y) & 0xFF);
    return RGB(v, v, v);
}

TEST_F(ViewportTest, APaintOfPartOfTheWindowDrawsTheImageThereOnly) {
    struct Step {
        const char* name;
        double zoom;
        RECT invalid;
    };
    // Two paints at each zoom: the second one after the first left its
    // offscreen picture behind.
    const Step steps[] = {{"zoom 1", 1.0, {10, 10, 30, 20}},
                          {"zoom 1, elsewhere", 1.0, {50, 25, 90, 60}},
                          {"zoom 4", 4.0, {40, 8, 70, 33}},
                          {"zoom 4, elsewhere", 4.0, {3, 50, 21, 77}}};
    makeShownImage(1, 200, 150);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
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
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x) whole.push_back(GetPixel(window, x, y));
        if (step.zoom == 1.0) {
            EXPECT_EQ(whole[0], greyAt(0, 0));
            EXPECT_EQ(whole[size_t(79 * 100 + 99)], greyAt(99, 79));
        }
        // The window's pixels are made black, then a part of it is painted.
        ASSERT_TRUE(PatBlt(window, 0, 0, client.right, client.bottom, BLACKNESS));
        InvalidateRect(viewport, &step.invalid, FALSE);
        UpdateWindow(viewport);
        int wrong = 0;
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
}

}  // namespace viewport_paint_test
