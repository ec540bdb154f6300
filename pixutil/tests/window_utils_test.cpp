// The viewport grid, the other windows put aside and brought back, and the
// alignment of controls and dialogs.
#include <afx/mdi.h>
#include <afx/winapp.h>
#include <gtest/gtest.h>
#include <kpx/monitors.h>
#include <kpx/views.h>
#include <orvtest/message_boxes.h>
#include <orvtest/paint_counter.h>
#include <pixutil/window_utils.h>

#include <utility>
#include <vector>

#include "dialog_support.h"
#include "engine_monitor.h"

namespace {

// ---- the viewport grid ------------------------------------------------------

class ViewportGrid : public ::testing::Test {
protected:
    // The grid, zoom and focus belong to the engine and would carry over from one test to the
    // next, so the monitor is closed before and after.
    void SetUp() override { pixtest::closeEngineMonitor(); }
    void TearDown() override { pixtest::closeEngineMonitor(); }
};

TEST_F(ViewportGrid, BuffersFillTheGridRowByRow) {
    struct Case {
        DWORD flags;
        bool zoomReset;
    };
    // Flags 0 must keep the zoom that was set; 1 and 3 must turn automatic zoom back on.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{3, true}}) {
        SCOPED_TRACE(c.flags);
        ASSERT_TRUE(monSetGrid(1, 2, 1));
        // A fixed zoom on both views gives the layout call something to reset or to keep; without
        // it the check of the automatic zoom would show no difference.
        ASSERT_TRUE(viewSetZoom(1, 2.0));
        ASSERT_TRUE(viewSetZoom(2, 2.0));
        // The buffers are variadic arguments, one per cell, left to right and then down. The
        // compiler does not convert them to the expected type, hence the DWORD casts.
        EXPECT_EQ(bmpxDefineMonitorLayout(c.flags, 2, 1, DWORD(7), DWORD(8)), 1u);
        int columns = 0, rows = 0;
        monGetGrid(1, &columns, &rows);
        EXPECT_EQ(std::make_pair(columns, rows), std::make_pair(2, 1));
        const int left = monGetViewPort(1, 1, 1), right = monGetViewPort(1, 2, 1);
        EXPECT_EQ(viewGetImage(left), 7);
        EXPECT_EQ(viewGetImage(right), 8);
        for (int view : {left, right}) EXPECT_EQ(viewGetProp(view, KPX_VIEW_AUTOMATIC_ZOOM, 0) != 0, c.zoomReset);
    }

    EXPECT_EQ(bmpxDefineMonitorLayout(0, 2, 3, DWORD(1), DWORD(2), DWORD(3), DWORD(4), DWORD(5), DWORD(6)), 1u);
    std::vector<WORD> shown;
    // Rows form the outer loop, so the list comes out in the order in which the buffers were
    // passed; filling column by column would give 1, 3, 5, 2, 4, 6.
    for (int row = 1; row <= 3; ++row)
        for (int column = 1; column <= 2; ++column) shown.push_back(viewGetImage(monGetViewPort(1, column, row)));
    EXPECT_EQ(shown, (std::vector<WORD>{1, 2, 3, 4, 5, 6}));
}

TEST_F(ViewportGrid, TheViewPortLayoutResetsZoomsAndFocusesTheTopLeft) {
    ASSERT_TRUE(monSetGrid(1, 1, 2));
    ASSERT_TRUE(viewSetZoom(1, 3.0));
    // Focus starts on the second view, so finding it at the top left shows that the call moved it.
    ASSERT_TRUE(viewSetFocus(2));
    // Buffers 4 and 3 differ from the numbers of the views that show them, so mixing up the two
    // cannot pass unnoticed.
    EXPECT_EQ(bmpxDefineViewPort(99, 1, 2, DWORD(4), DWORD(3)), 1u);
    EXPECT_EQ(viewGetImage(monGetViewPort(1, 1, 1)), 4);
    EXPECT_EQ(viewGetImage(monGetViewPort(1, 1, 2)), 3);
    EXPECT_NE(viewGetProp(1, KPX_VIEW_AUTOMATIC_ZOOM, 0), 0);
    EXPECT_EQ(viewGetFocus(), monGetViewPort(1, 1, 1));
}

// ---- the other windows --------------------------------------------------------

std::vector<HWND> g_shown;

LRESULT CALLBACK toolProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // wParam is nonzero when a window is being shown and zero when it is being hidden, so hiding
    // leaves no entry.
    if (message == WM_SHOWWINDOW && wParam) g_shown.push_back(window);
    return ::DefWindowProc(window, message, wParam, lParam);
}

LRESULT CALLBACK childProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // MDI children need this default procedure; with DefWindowProc their activation would not work
    // properly.
    return ::DefMDIChildProc(window, message, wParam, lParam);
}

// Gives each test an application with a visible MDI frame as its main window, the setting in which
// windows can be put aside. The tool windows are owned by that frame or by one another.
class OtherWindows : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration is repeated for each test. Once the class exists the call fails without
        // effect and the first registration stays in force, so the result is not checked.
        WNDCLASS tool{};
        tool.lpfnWndProc = &toolProc;
        tool.lpszClassName = "PixutilTestTool";
        ::RegisterClass(&tool);
        WNDCLASS child{};
        child.lpfnWndProc = &childProc;
        child.lpszClassName = "PixutilTestChild";
        ::RegisterClass(&child);
        app = new CWinApp("OtherWindows");
        frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600)));
        app->m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOWNORMAL);
        // Drops anything recorded by an earlier test.
        g_shown.clear();
    }
    void TearDown() override {
        // The frame object deletes itself when its window is destroyed, so it is not deleted here.
        // Pending messages are handled while the application still exists, and only then is that
        // deleted.
        frame->DestroyWindow();
        orvtest::drainQueue();
        delete app;
    }

    // A visible popup owned by the given window. The owner matters, because hiding follows the
    // chain of owners.
    HWND tool(const char* name, HWND owner) {
        return ::CreateWindowEx(0, "PixutilTestTool", name, WS_POPUP | WS_VISIBLE, 600, 10, 100, 80, owner, nullptr,
                                nullptr, nullptr);
    }
    HWND mdiChild(const char* name) {
        return ::CreateMDIWindow("PixutilTestChild", name, WS_VISIBLE, 0, 0, 200, 150, frame->m_hWndMDIClient,
                                 nullptr, 0);
    }
    HWND activeChild() const {
        return reinterpret_cast<HWND>(::SendMessage(frame->m_hWndMDIClient, WM_MDIGETACTIVE, 0, 0));
    }

    CWinApp* app = nullptr;
    CMDIFrameWnd* frame = nullptr;
};

// Windows are put aside on a stack with room for five. Each hide activates the frame again; the
// sixth call still returns 1 but leaves its window visible and active.
TEST_F(OtherWindows, FiveOfSixComeBackInReverseOrder) {
    std::vector<HWND> tools;
    for (const char* name : {"One", "Two", "Three", "Four", "Five", "Six"}) {
        tools.push_back(tool(name, frame->m_hWnd));
        ::SetActiveWindow(tools.back());
        EXPECT_EQ(bmpxHideOtherWindow(0, nullptr), 1u) << name;
        // The size includes the window just created, so this turns true for the sixth one.
        const bool full = tools.size() > 5;
        EXPECT_EQ(::GetActiveWindow(), full ? tools.back() : frame->m_hWnd) << name;
    }
    for (size_t i = 0; i < 5; ++i) EXPECT_FALSE(::IsWindowVisible(tools[i])) << i;
    EXPECT_TRUE(::IsWindowVisible(tools[5])) << "the stack holds five";

    g_shown.clear();
    EXPECT_EQ(bmpxShowOtherWindow(nullptr), 1u);
    // Last hidden, first shown: Five, Four, Three, Two, One.
    EXPECT_EQ(g_shown, (std::vector<HWND>{tools[4], tools[3], tools[2], tools[1], tools[0]}));
    for (HWND t : tools) EXPECT_TRUE(::IsWindowVisible(t));

    g_shown.clear();
    // A second call finds nothing left to bring back, and that still counts as success.
    EXPECT_EQ(bmpxShowOtherWindow(nullptr), 1u);
    EXPECT_TRUE(g_shown.empty()) << "the stack is empty";
    for (HWND t : tools) ::DestroyWindow(t);
}

TEST_F(OtherWindows, OwnedWindowsGoAsideUpToTheActiveDocument) {
    HWND document = mdiChild("Cells");
    HWND other = mdiChild("Tissue");
    ::SendMessage(frame->m_hWndMDIClient, WM_MDIACTIVATE, WPARAM(document), 0);
    HWND palette = tool("Palette", frame->m_hWnd);
    // Options is owned by the palette, and the palette by the frame, so one call starting at the
    // active window has two windows to hide.
    HWND options = tool("Options", palette);
    ::SetActiveWindow(options);
    EXPECT_EQ(bmpxHideOtherWindow(0, nullptr), 1u);
    EXPECT_FALSE(::IsWindowVisible(options));
    EXPECT_FALSE(::IsWindowVisible(palette));
    EXPECT_TRUE(::IsWindowVisible(document)) << "a document is only remembered";

    // The user works in the other document meanwhile.
    ::SendMessage(frame->m_hWndMDIClient, WM_MDIACTIVATE, WPARAM(other), 0);
    g_shown.clear();
    EXPECT_EQ(bmpxShowOtherWindow(nullptr), 1u);
    // Bringing the windows back also activates the remembered document again, although the other
    // one was active in between.
    EXPECT_EQ(activeChild(), document);
    // Options was hidden first and its owner second, so the owner returns first.
    EXPECT_EQ(g_shown, (std::vector<HWND>{palette, options}));
    ::DestroyWindow(options);
    ::DestroyWindow(palette);
}

TEST_F(OtherWindows, TheKeepWindowStaysAndNothingIsRemembered) {
    HWND preview = tool("Preview", frame->m_hWnd);
    ::SetActiveWindow(preview);
    // The active window is also the one to keep, so nothing is hidden and the next show has
    // nothing to do; both calls still return 1.
    EXPECT_EQ(bmpxHideOtherWindow(0, preview), 1u);
    EXPECT_TRUE(::IsWindowVisible(preview));
    g_shown.clear();
    EXPECT_EQ(bmpxShowOtherWindow(nullptr), 1u);
    EXPECT_TRUE(g_shown.empty());
    ::DestroyWindow(preview);
}

// Uses no fixture, so there is no application with a main window; both functions then return 0.
TEST(OtherWindowsWithoutFrame, NothingIsDone) {
    EXPECT_EQ(bmpxHideOtherWindow(0, nullptr), 0u);
    EXPECT_EQ(bmpxShowOtherWindow(nullptr), 0u);
}

// ---- alignment -----------------------------------------------------------------

class Alignment : public ::testing::Test {
protected:
    void SetUp() override {
        // A popup without border or caption, so its client area starts at its window corner and
        // screen positions are easy to work out.
        dialog = ::CreateWindowEx(0, "STATIC", "Dialog", WS_POPUP | WS_VISIBLE, 100, 50, 400, 300, nullptr, nullptr,
                                  nullptr, nullptr);
        reference = child(50, 40, 100, 20);
    }
    // Destroying the dialog also destroys the reference and any control still inside it.
    void TearDown() override { ::DestroyWindow(dialog); }

    HWND child(int x, int y, int width, int height) {
        return ::CreateWindowEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, x, y, width, height, dialog, nullptr,
                                nullptr, nullptr);
    }
    // The control's rectangle in the dialog's client coordinates.
    RECT placeOf(HWND control) const {
        // GetWindowRect answers in screen coordinates. Mapping the rectangle as two points moves
        // both corners into the dialog.
        RECT rect{};
        ::GetWindowRect(control, &rect);
        ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    HWND dialog = nullptr;
    HWND reference = nullptr;  // left 50, top 40, right 150, bottom 60
};

struct AlignCase {
    const char* direction;
    // The horizontal and the vertical function share this signature, so one table covers both.
    DWORD (*align)(HWND dialog, HWND control, HWND reference, DWORD flags, int gap);
    DWORD flags;
    int gap;
    int width, height;  // of the control at (10, 100)
    RECT expected;
};

TEST_F(Alignment, ControlsMoveByTheFirstFlagSet) {
    const auto h = &bmpxHorzAlignControls;
    const auto v = &bmpxVertAlignControls;
    // The reference runs from 50 to 150. Centring a 30 wide control gives 100 - 15 = 85, placing
    // it after with gap 5 gives 150 + 5 = 155, and before gives 50 - 5 - 30 = 15. With several
    // flags, 1 wins over 4, and 4 over 2 and 16, whose gap is then ignored. Flag 8 takes over the
    // reference's size and combines with a position.
    const AlignCase cases[] = {
        {"horizontal", h, 0, 0, 30, 10, {10, 100, 40, 110}},
        {"horizontal", h, 1, 0, 30, 10, {50, 100, 80, 110}},
        {"horizontal", h, 4, 0, 30, 10, {120, 100, 150, 110}},
        {"horizontal", h, 2, 0, 30, 10, {85, 100, 115, 110}},
        {"horizontal", h, 2, 0, 31, 10, {85, 100, 116, 110}},  // 84.5 rounds away from zero
        {"horizontal", h, 16, 5, 30, 10, {155, 100, 185, 110}},
        {"horizontal", h, 32, 5, 30, 10, {15, 100, 45, 110}},
        {"horizontal", h, 8 | 1, 0, 30, 10, {50, 100, 150, 110}},
        {"horizontal", h, 8, 0, 30, 10, {10, 100, 110, 110}},
        {"horizontal", h, 1 | 4 | 2, 0, 30, 10, {50, 100, 80, 110}},
        {"horizontal", h, 4 | 2 | 16, 7, 30, 10, {120, 100, 150, 110}},
        {"vertical", v, 1, 0, 30, 10, {10, 40, 40, 50}},
        {"vertical", v, 4, 0, 30, 10, {10, 50, 40, 60}},
        {"vertical", v, 2, 0, 30, 10, {10, 45, 40, 55}},
        {"vertical", v, 2, 0, 30, 11, {10, 45, 40, 56}},  // 44.5 rounds away from zero
        {"vertical", v, 16, 3, 30, 10, {10, 63, 40, 73}},
        {"vertical", v, 32, 3, 30, 10, {10, 100, 40, 110}},  // no "above" flag
        {"vertical", v, 8 | 1, 0, 30, 10, {10, 40, 40, 60}},
    };
    for (const AlignCase& c : cases) {
        // A new control for each row, so every case starts at (10, 100) and not where the last one
        // ended.
        HWND control = child(10, 100, c.width, c.height);
        EXPECT_EQ(c.align(dialog, control, reference, c.flags, c.gap), 1u);
        const RECT r = placeOf(control);
        // RECT has no comparison of its own; as vectors the four edges are compared together and
        // printed on failure.
        EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.right, r.bottom}),
                  std::vector<LONG>({c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}))
            << c.direction << ", flags " << c.flags << ", " << c.width << " x " << c.height;
        ::DestroyWindow(control);
    }
}

TEST_F(Alignment, DialogsMeetAtACornerKeepingTheirSize) {
    struct Case {
        DWORD flags;
        POINT corner;
    };
    HWND other = ::CreateWindowEx(0, "STATIC", "Other", WS_POPUP | WS_VISIBLE, 0, 0, 100, 50, nullptr, nullptr,
                                  nullptr, nullptr);
    // The dialog: left 100, top 50, right 500, bottom 350.
    for (const Case c : {Case{0, {0, 0}}, Case{1, {100, 50}}, Case{4, {400, 300}}, Case{1 | 4, {400, 300}}}) {
        ::MoveWindow(other, 0, 0, 100, 50, FALSE);
        EXPECT_EQ(bmpxAlignDialogs(dialog, other, c.flags), 1u);
        RECT r{};
        ::GetWindowRect(other, &r);
        EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.right - r.left, r.bottom - r.top}),
                  std::vector<LONG>({c.corner.x, c.corner.y, 100, 50}))
            << c.flags;
    }
    // A null handle on either side is refused with 0.
    EXPECT_EQ(bmpxAlignDialogs(nullptr, other, 1), 0u);
    EXPECT_EQ(bmpxAlignDialogs(dialog, nullptr, 1), 0u);
    ::DestroyWindow(other);
}

// ---- dialog placement and the paint pump -------------------------------------

TEST(DialogPlacement, ARememberedCornerMovesTheDialogAndNoneCentresIt) {
    HWND dialog = ::CreateWindowEx(0, "STATIC", "Dialog", WS_POPUP | WS_VISIBLE, 5, 5, 120, 80, nullptr, nullptr,
                                   nullptr, nullptr);
    // Only the left and top are meaningful here; the size stays 120 x 80 although right and bottom
    // are 0.
    const RECT remembered{300, 200, 0, 0};
    bmpxPlaceDialog(dialog, &remembered);
    RECT r{};
    ::GetWindowRect(dialog, &r);
    EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.right - r.left, r.bottom - r.top}),
              std::vector<LONG>({300, 200, 120, 80}));

    // A rectangle of zeros stands for no remembered position, so the dialog is centred instead of
    // going to the screen's corner.
    const RECT none{0, 0, 0, 0};
    bmpxPlaceDialog(dialog, &none);
    ::GetWindowRect(dialog, &r);
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN), screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    // The tolerance of one pixel allows for halving an odd difference in whole numbers.
    EXPECT_NEAR((r.left + r.right) / 2.0, screenWidth / 2.0, 1.0);
    EXPECT_NEAR((r.top + r.bottom) / 2.0, screenHeight / 2.0, 1.0);
    EXPECT_EQ(r.right - r.left, 120);
    ::DestroyWindow(dialog);
}

TEST(PaintPump, OnlyPaintMessagesAreDispatched) {
    orvtest::PaintCounter counter;
    // Handles the paint caused by creating the window, so that the count starts from zero with
    // nothing pending.
    bmpxPumpPaintMessages();
    counter.paints = 0;
    ::InvalidateRect(counter.window, nullptr, TRUE);
    ::PostMessage(counter.window, WM_USER + 5, 0, 0);
    bmpxPumpPaintMessages();
    // The invalidated window is painted once, within the call, although another message was
    // waiting in the queue too.
    EXPECT_EQ(counter.paints, 1);
    MSG message;
    EXPECT_FALSE(::PeekMessage(&message, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE)) << "nothing left to paint";
    // The posted message is still there, so the pump neither dispatched nor dropped it. PM_REMOVE
    // takes it out so it does not reach a later test.
    EXPECT_TRUE(::PeekMessage(&message, counter.window, WM_USER + 5, WM_USER + 5, PM_REMOVE)) << "other messages wait";
}

}  // namespace
