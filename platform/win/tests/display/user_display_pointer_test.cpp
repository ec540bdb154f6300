// Pointer events from the display that a busy program takes late: a window
// that captures the mouse on the first move of a drag gets the rest of the
// drag, also the moves and the release that the display reported over
// another window before the program took that first move.
// Its own executable: the window system runs here with Qt's off-screen
// display, which gives every shown window a peer.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "qt_key_events.h"

namespace {

struct Seen {
    HWND window;
    UINT message;
    POINT client;
};
std::vector<Seen> g_seen;

// Records the pointer messages; captures the mouse at a move with the left
// button held, as a drag starts.
LRESULT CALLBACK recordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_LBUTTONDOWN || msg == WM_MOUSEMOVE || msg == WM_LBUTTONUP) {
        g_seen.push_back({hwnd, msg, {static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))}});
        if (msg == WM_MOUSEMOVE && (wParam & MK_LBUTTON) && GetCapture() != hwnd) SetCapture(hwnd);
        if (msg == WM_LBUTTONUP && GetCapture() == hwnd) ReleaseCapture();
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class PointerTakenLate : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        WNDCLASS wc{};
        wc.lpfnWndProc = recordingProc;
        wc.lpszClassName = "PointerRecorder";
        RegisterClass(&wc);
        top = CreateWindowEx(0, "Static", "Pointer taken late", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 200,
                             nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(top);
        source = CreateWindowEx(0, "PointerRecorder", "", WS_CHILD | WS_VISIBLE, 0, 0, 150, 150, top, nullptr,
                                nullptr, nullptr);
        target = CreateWindowEx(0, "PointerRecorder", "", WS_CHILD | WS_VISIBLE, 200, 0, 150, 150, top, nullptr,
                                nullptr, nullptr);
        ASSERT_TRUE(source && target && qGuiApp);
        pump();
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->title().toStdString() == "Pointer taken late") display = w;
        ASSERT_TRUE(display);
        g_seen.clear();
    }
    void TearDown() override {
        if (top) DestroyWindow(top);
        pump();
    }

    static void pump() {
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    }

    // The display reports a pointer event at a client point of a window.
    void pointer(HWND at, POINT client, QEvent::Type type, Qt::MouseButtons held) {
        POINT screen = client;
        ClientToScreen(at, &screen);
        const QPointF global(screen.x, screen.y);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        qt_handleMouseEvent(display, display->mapFromGlobal(global), global, held, button, type, Qt::NoModifier, 0);
    }

    HWND top = nullptr, source = nullptr, target = nullptr;
    QWindow* display = nullptr;
};

TEST_F(PointerTakenLate, TheWindowThatCapturedOnTheFirstMoveGetsTheRestOfTheDrag) {
    // The whole drag reported before the program takes any of it.
    pointer(source, {20, 20}, QEvent::MouseMove, Qt::NoButton);
    pump();
    g_seen.clear();
    pointer(source, {20, 20}, QEvent::MouseButtonPress, Qt::LeftButton);
    pointer(source, {40, 40}, QEvent::MouseMove, Qt::LeftButton);
    pointer(target, {30, 30}, QEvent::MouseMove, Qt::LeftButton);
    pointer(target, {30, 30}, QEvent::MouseButtonRelease, Qt::NoButton);
    pump();
    const UINT messages[] = {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_MOUSEMOVE, WM_LBUTTONUP};
    ASSERT_EQ(g_seen.size(), std::size(messages));
    for (size_t i = 0; i < g_seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g_seen[i].message, messages[i]);
        EXPECT_EQ(g_seen[i].window, source);
    }
    // Where the pointer was, in the capturing window's client coordinates.
    EXPECT_EQ(g_seen[3].client.x, 230);
    EXPECT_EQ(g_seen[3].client.y, 30);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(PointerTakenLate, WithoutCaptureEachEventGoesToTheWindowItHappenedOver) {
    pointer(source, {20, 20}, QEvent::MouseMove, Qt::NoButton);
    pointer(target, {30, 30}, QEvent::MouseMove, Qt::NoButton);
    pump();
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].window, source);
    EXPECT_EQ(g_seen[1].window, target);
}

}  // namespace
