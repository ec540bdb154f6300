#pragma once
// A curve control in a parent window of its own that records the control's
// notifications, and mouse input posted to the control in curve units: the
// control's client area is 258 pixels square, so its drawing rectangle
// (1, 1, 256, 256) takes one pixel a unit and curve point (x, y) lies at
// client point (x + 1, 256 - y).
#include <gtest/gtest.h>
#include <windows.h>

#include <utility>
#include <vector>

#include "curve_handler.h"
#include "library.h"

class CurveControlFixture : public ::testing::Test {
protected:
    static constexpr int kSide = 258;
    static constexpr int kId = 77;
    static constexpr char kParentClass[] = "CurveControlTestParent";

    void SetUp() override
    {
        // Registered while the library is loaded; tests of the library's
        // entry take it away and back.
        pixutil::registerCurveControlClass(pixutil::moduleInstance());
        WNDCLASS parentClass{};
        parentClass.lpfnWndProc = &recordCommands;
        parentClass.lpszClassName = kParentClass;
        ::RegisterClass(&parentClass);
        parent = ::CreateWindow(kParentClass, "curves", WS_POPUP | WS_VISIBLE, 40, 30, 320, 300, nullptr, nullptr,
                                nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
        CreateControl();
        notifications.clear();
    }

    void TearDown() override
    {
        ::ClipCursor(nullptr);
        ::DestroyWindow(parent);
        pump();
    }

    void CreateControl()
    {
        control = ::CreateWindow(pixutil::kCurveControlClass, "", WS_CHILD | WS_VISIBLE, 10, 10, kSide, kSide, parent,
                                 reinterpret_cast<HMENU>(INT_PTR(kId)), nullptr, nullptr);
        ASSERT_NE(control, nullptr);
    }
    void DestroyControl() { ::DestroyWindow(control); }

    // The button pressed, the mouse moved, the button let go at curve point
    // (x, y), the cursor there as the mouse puts it; each handled before
    // the call returns.
    void press(int x, int y, WPARAM keys = 0) { post(WM_LBUTTONDOWN, MK_LBUTTON | keys, x, y); }
    void move(int x, int y) { post(WM_MOUSEMOVE, MK_LBUTTON, x, y); }
    void release(int x, int y) { post(WM_LBUTTONUP, 0, x, y); }

    static void pump()
    {
        MSG message{};
        while (::PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&message);
    }

    // Runs the message loop until the control told something.
    void waitForNotification()
    {
        MSG message{};
        while (notifications.empty() && ::GetMessage(&message, nullptr, 0, 0) > 0) ::DispatchMessage(&message);
    }

    HWND parent = nullptr;
    HWND control = nullptr;
    static inline std::vector<std::pair<WPARAM, LPARAM>> notifications;

private:
    void post(UINT message, WPARAM keys, int x, int y)
    {
        POINT screen{x + 1, 256 - y};
        ::ClientToScreen(control, &screen);
        ::SetCursorPos(screen.x, screen.y);
        ::PostMessage(control, message, keys, MAKELPARAM(x + 1, 256 - y));
        pump();
    }

    static LRESULT CALLBACK recordCommands(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_COMMAND) notifications.emplace_back(wParam, lParam);
        return ::DefWindowProc(window, message, wParam, lParam);
    }
};
