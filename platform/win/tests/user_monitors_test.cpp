// Monitors: the one screen as the primary monitor, found from points,
// rectangles and windows, with its rectangle and work area.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Checks that points, rectangles and windows lead to the right monitor, that the reported
// rectangles agree with the system's own figures, and that bad arguments are refused. Expected
// values are read at run time, so the screen may have different sizes, but there must be exactly
// one monitor with its origin at 0,0. Each test fetches the primary handle itself and shares no
// state with the others.
RECT screenRect() { return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

void expectRect(const RECT& actual, const RECT& expected) {
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

}  // namespace

TEST(UserMonitors, PointsAndRectanglesFindTheScreenOrFollowTheFlags) {
    const HMONITOR primary = MonitorFromPoint({0, 0}, MONITOR_DEFAULTTONULL);
    ASSERT_NE(primary, nullptr);
    const RECT screen = screenRect();
    // The right and bottom edges are exclusive: on a screen 1024 wide the last column is 1023.
    const POINT lastPixel{screen.right - 1, screen.bottom - 1};
    const POINT rightOfScreen{screen.right + 10, 5};
    // Only ten columns lie on the screen, which is enough to count as meeting it.
    const RECT overlapping{screen.right - 10, 10, screen.right + 300, 200};
    const RECT parked{25000, 0, 25640, 480};  // off screen, as top-most mode parks the frame
    // Has no area, yet counts as lying at 40,40.
    const RECT emptyOnScreen{40, 40, 40, 40};

    // Each case fixes the place and leaves the flag open, so the loop can ask the same question
    // under all three flags.
    struct Case {
        const char* what;
        bool onScreen;
        std::function<HMONITOR(DWORD)> find;
    };
    const Case cases[] = {
        {"last pixel", true, [&](DWORD f) { return MonitorFromPoint(lastPixel, f); }},
        {"point right of the screen", false, [&](DWORD f) { return MonitorFromPoint(rightOfScreen, f); }},
        {"rectangle meeting the screen", true, [&](DWORD f) { return MonitorFromRect(&overlapping, f); }},
        {"rectangle off screen", false, [&](DWORD f) { return MonitorFromRect(&parked, f); }},
        {"empty rectangle on screen", true, [&](DWORD f) { return MonitorFromRect(&emptyOnScreen, f); }},
        {"no rectangle", false, [&](DWORD f) { return MonitorFromRect(nullptr, f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only this flag tells on screen from off; with a single monitor the other two give the
        // primary in every case, even for a null rectangle.
        EXPECT_EQ(c.find(MONITOR_DEFAULTTONULL), c.onScreen ? primary : nullptr);
        EXPECT_EQ(c.find(MONITOR_DEFAULTTOPRIMARY), primary);
        EXPECT_EQ(c.find(MONITOR_DEFAULTTONEAREST), primary);
    }
}

TEST(UserMonitors, WindowsAreFoundWhereTheyAre) {
    HWND window = CreateWindowEx(0, "STATIC", "Frame", WS_POPUP, 100, 100, 400, 300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    const HMONITOR primary = MonitorFromWindow(window, MONITOR_DEFAULTTONULL);
    EXPECT_NE(primary, nullptr);

    // Parked far to the right, as top-most mode does with the main frame.
    SetWindowPos(window, nullptr, 25000, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The 400-pixel-wide window now spans 25000 to 25400, past the screen's right edge.
    EXPECT_EQ(MonitorFromWindow(window, MONITOR_DEFAULTTONULL), nullptr);
    EXPECT_EQ(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), primary);

    DestroyWindow(window);
    // A destroyed handle finds no monitor by itself, so the flag alone decides the answer.
    EXPECT_EQ(MonitorFromWindow(window, MONITOR_DEFAULTTONULL), nullptr);
    EXPECT_EQ(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), primary);
}

TEST(UserMonitors, InfoGivesTheScreenAndTheWorkArea) {
    const HMONITOR primary = MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
    RECT workArea;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &workArea, 0));

    MONITORINFO info{};
    // The size must be set before the call, as it tells which of the two records was passed;
    // MONITORINFOEX is larger by the device name.
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfo(primary, &info));
    expectRect(info.rcMonitor, screenRect());
    expectRect(info.rcWork, workArea);
    EXPECT_EQ(info.dwFlags, static_cast<DWORD>(MONITORINFOF_PRIMARY));

    MONITORINFOEX ex{};
    ex.cbSize = sizeof ex;
    ASSERT_TRUE(GetMonitorInfo(primary, &ex));
    expectRect(ex.rcMonitor, screenRect());
    EXPECT_EQ(std::string(ex.szDevice), "\\\\.\\DISPLAY1");
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
}

TEST(UserMonitors, InfoRefusesUnknownMonitorsAndWrongRecords) {
    const HMONITOR primary = MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    // Four bytes short, so it matches neither record. The last error is reset first to show that
    // the code comes from this call.
    info.cbSize = sizeof info - 4;
    SetLastError(0);
    EXPECT_FALSE(GetMonitorInfo(primary, &info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    info.cbSize = sizeof info;
    EXPECT_FALSE(GetMonitorInfo(nullptr, &info));
    EXPECT_FALSE(GetMonitorInfo(primary, nullptr));
    // The record started zeroed, so a rectangle written by a refused call would show as not empty.
    EXPECT_TRUE(IsRectEmpty(&info.rcMonitor));  // untouched by the refused calls
}
