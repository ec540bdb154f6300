#pragma once
// Helpers of the display tests: a fresh monitor for each test, the view
// windows, and pixels read back from them.
#include "kpx_fixture.h"
#include "view_table.h"

#include <kpx/display.h>
#include <kpx/monitors.h>
#include <kpx/mouse.h>
#include <kpx/overlays.h>
#include <kpx/views.h>

#include <windows.h>

#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include <string>

namespace kpxtest {

// Closes the engine's own monitor window before and after each test and
// puts the display's settings back.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override { resetDisplay(); }
    void TearDown() override { resetDisplay(); }

    static void resetDisplay()
    {
        if (HWND monitor = kpx::ownMonitorWindow())
            DestroyWindow(monitor);
        dspSetAnimateLUT(FALSE);
        dspSetAutoContrast(FALSE);
        dspSetMapLut16(nullptr, 0);
        ovlShowPlane(0xFFFF);
        mouSetContext(0);
        mouSetCallBack(nullptr);
        mouSetArbitraryRectCB(nullptr);
        mouSetRectLimits(0, 0, 0, 0);
        mouClearObjects();
        monSetProp(1, 3, 0);
        monSetProp(1, 9, 0);
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    // The window of a view (null without one).
    static HWND viewWindow(int view)
    {
        kpx::Monitor& m = kpx::theMonitor();
        tagMDIIMG* record = m.host != nullptr ? m.host->record(view) : nullptr;
        return record != nullptr ? record->window : nullptr;
    }

    // A view window's client size.
    static SIZE clientSize(int view)
    {
        RECT r{};
        GetClientRect(viewWindow(view), &r);
        return SIZE{r.right, r.bottom};
    }

    // A pixel of a view window as painted.
    static COLORREF shown(int view, int x, int y)
    {
        HWND window = viewWindow(view);
        UpdateWindow(window);
        HDC dc = GetDC(window);
        COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(window, dc);
        return c;
    }

    // Sizes the monitor window so that a single view's client area is
    // width × height.
    static void sizeMonitor(int width, int height)
    {
        HWND monitor = kpx::ownMonitorWindow();
        RECT client{};
        RECT outer{};
        GetClientRect(monitor, &client);
        GetWindowRect(monitor, &outer);
        int extraWidth = (outer.right - outer.left) - client.right;
        int extraHeight = (outer.bottom - outer.top) - client.bottom;
        SetWindowPos(monitor, nullptr, 0, 0, width + extraWidth, height + extraHeight, SWP_NOMOVE | SWP_NOZORDER);
    }

    // Renders the monitor window to a PNG in the test's folder (kept when
    // ORVANTIX_KEEP_TEST_FILES is set) and answers its path.
    static std::string renderMonitor(const std::string& name)
    {
        std::string path = (orvtest::tempDir() / (name + ".png")).string();
        EXPECT_TRUE(winRenderWindowToImage(kpx::ownMonitorWindow(), path.c_str()));
        return path;
    }
};

// A grey ramp image (pixel value x + y × width, modulo 256).
inline void makeRamp(WORD buffer, int width, int height)
{
    ASSERT_TRUE(bmpCreate(buffer, width, height, 8, KPX_TYPE_MONO));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bmpWritePixel(buffer, x, y, DWORD((x + y * width) & 0xFF), 1);
}

inline COLORREF grey(int v)
{
    return RGB(v, v, v);
}

// A 64 × 48 ramp shown in the focused view 1 at zoom 2 in a 200 × 160 view
// (display pixel 2x + 1 lies over image pixel x), for the mouse tools.
class MouseViewTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        makeRamp(image, 64, 48);
        ASSERT_TRUE(viewSetImage(1, image));
        sizeMonitor(200, 160);
        ASSERT_TRUE(viewSetZoom(1, 2.0));
        ASSERT_TRUE(viewSetFocus(1));
    }

    // Posts a mouse message at the display point over image pixel (x, y).
    void post(UINT message, int x, int y, WPARAM keys = 0)
    {
        PostMessage(viewWindow(1), message, keys, MAKELPARAM(2 * x + 1, 2 * y + 1));
    }

    Scoped image{imgAlloc(1, 1, 1)};
};

}  // namespace kpxtest
