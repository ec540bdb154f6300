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

}  // namespace kpxtest
