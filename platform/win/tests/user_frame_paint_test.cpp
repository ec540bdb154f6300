// Windows that draw their own frame: WM_NCPAINT after the frame changed and
// a window DC whose origin is the window's top-left corner.
#include <windows.h>

#include <gtest/gtest.h>

namespace {

constexpr int kInset = 3;
constexpr COLORREF kFrameColour = RGB(255, 0, 0);
// Shared by all windows of the class, so SetUp and each case of the table reset it before
// counting.
int g_framePaints = 0;

// A child with a frame of kInset pixels that it paints red itself.
LRESULT CALLBACK framedProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        // Shrinks the proposed window rectangle to the client area: 60 by 40 becomes 54 by 34. The
        // cast holds for both forms of the message, since NCCALCSIZE_PARAMS also begins with that
        // rectangle.
        case WM_NCCALCSIZE: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            InflateRect(r, -kInset, -kInset);
            return 0;
        }
        case WM_NCPAINT: {
            ++g_framePaints;
            HDC dc = GetWindowDC(hwnd);
            RECT whole;
            GetWindowRect(hwnd, &whole);
            // GetWindowRect answers in screen coordinates while the window DC starts at the
            // window's corner, so the rectangle is moved to (0, 0) before filling.
            OffsetRect(&whole, -whole.left, -whole.top);
            HBRUSH red = CreateSolidBrush(kFrameColour);
            FillRect(dc, &whole, red);
            DeleteObject(red);
            ReleaseDC(hwnd, dc);
            return 0;
        }
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

class UserFramePaint : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASS wc{};
        wc.lpfnWndProc = framedProc;
        wc.lpszClassName = "FramedChild";
        // A class background given as a system colour is the colour's index plus one, which keeps
        // index 0 from looking like no brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
        RegisterClass(&wc);
        parent = CreateWindowEx(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr,
                                nullptr);
        child = CreateWindowEx(0, "FramedChild", "", WS_CHILD | WS_VISIBLE, 10, 10, 60, 40, parent, nullptr, nullptr,
                               nullptr);
        // Drops whatever creation itself painted, so the tests count from here.
        g_framePaints = 0;
    }
    // Destroying the parent takes the child with it.
    void TearDown() override { DestroyWindow(parent); }

    // The caller picks the surface by passing GetWindowDC or GetDC; the same coordinates then mean
    // different places on the child.
    COLORREF pixel(HDC (*getDC)(HWND), int x, int y) {
        HDC dc = getDC(child);
        COLORREF c = GetPixel(dc, x, y);
        ReleaseDC(child, dc);
        return c;
    }

    HWND parent = nullptr;
    HWND child = nullptr;
};

TEST_F(UserFramePaint, FrameIsPaintedWhenItChanges) {
    UpdateWindow(parent);
    EXPECT_EQ(g_framePaints, 1);  // the first paint
    // Nothing is invalid any more, so a second update must not paint the frame again.
    UpdateWindow(parent);
    EXPECT_EQ(g_framePaints, 1);

    struct Case {
        const char* what;
        void (*change)(HWND);
        int paints;
    };
    // The cases run in turn on the same child, each starting from the position and size the one
    // before left. A plain move keeps the frame's pixels and needs no new paint.
    const Case cases[] = {
        {"moved", [](HWND h) { SetWindowPos(h, nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }, 0},
        {"sized", [](HWND h) { SetWindowPos(h, nullptr, 0, 0, 80, 50, SWP_NOMOVE | SWP_NOZORDER); }, 1},
        {"frame changed",
         [](HWND h) { SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED); },
         1},
        {"redrawn with its frame", [](HWND h) { RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME); }, 1},
        {"redrawn without its frame", [](HWND h) { RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE); }, 0},
        {"hidden and shown",
         [](HWND h) {
             ShowWindow(h, SW_HIDE);
             ShowWindow(h, SW_SHOWNA);
         },
         1},
    };
    for (const Case& c : cases) {
        g_framePaints = 0;
        c.change(child);
        // Updating the parent also brings the child's pending paint, frame included.
        UpdateWindow(parent);
        EXPECT_EQ(g_framePaints, c.paints) << c.what;
    }
}

TEST_F(UserFramePaint, WindowDCCoversTheWholeWindow) {
    UpdateWindow(parent);
    // The frame surface: its origin is the window's corner; the client
    // surface is another, with its origin at the client's corner.
    EXPECT_EQ(pixel(GetWindowDC, 0, 0), kFrameColour);
    // The last pixel of the 60 by 40 window, so the frame reaches the far corner too.
    EXPECT_EQ(pixel(GetWindowDC, 59, 39), kFrameColour);
    EXPECT_EQ(pixel(GetDC, 0, 0), GetSysColor(COLOR_WINDOW));
    RECT client;
    GetClientRect(child, &client);
    EXPECT_EQ(client.right, 60 - 2 * kInset);

    // Without a frame the window DC is the client DC.
    HDC dc = GetWindowDC(parent);
    SetPixel(dc, 5, 5, kFrameColour);
    ReleaseDC(parent, dc);
    dc = GetDC(parent);
    EXPECT_EQ(GetPixel(dc, 5, 5), kFrameColour);
    ReleaseDC(parent, dc);
}

}  // namespace
