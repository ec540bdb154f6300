// System colours changed for the process: the colour, its stock brush, and
// the notice every top-level window gets.
#include <windows.h>

#include <gtest/gtest.h>

namespace {

// Changes one system colour and follows it to GetSysColor, to the system brush and to two windows,
// whose shared procedure counts the notices in g_notices. The windows must exist before the change
// and the counter is zeroed just ahead of it. The old colour is put back at the end because it
// belongs to the process, not to the test.
int g_notices = 0;

LRESULT CALLBACK countNotices(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SYSCOLORCHANGE) ++g_notices;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST(SystemColours, ChangedColoursReachBrushesAndWindows) {
    WNDCLASS cls{};
    cls.lpfnWndProc = &countNotices;
    cls.lpszClassName = "SysColourListener";
    RegisterClass(&cls);
    HWND one = CreateWindowEx(0, "SysColourListener", nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND two = CreateWindowEx(0, "SysColourListener", nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    const COLORREF original = GetSysColor(COLOR_BTNFACE);
    const int element = COLOR_BTNFACE;
    const COLORREF changed = RGB(1, 2, 3);
    g_notices = 0;
    ASSERT_TRUE(SetSysColors(1, &element, &changed));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), changed);
    LOGBRUSH brush{};
    ASSERT_TRUE(GetObject(GetSysColorBrush(COLOR_BTNFACE), sizeof brush, &brush));
    EXPECT_EQ(brush.lbColor, changed);
    // One notice for each window. They are counted without a message loop, so they must arrive
    // before SetSysColors returns.
    EXPECT_EQ(g_notices, 2);
    ASSERT_TRUE(SetSysColors(1, &element, &original));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), original);
    EXPECT_FALSE(SetSysColors(1, nullptr, &original));
    DestroyWindow(one);
    DestroyWindow(two);
}

}  // namespace
