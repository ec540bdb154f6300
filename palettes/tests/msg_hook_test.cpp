// Hooks chained on a window and the palette handler's answers.
#include "palette_fixture.h"

#include <zylpal/msg_hook.h>

#include <string>

namespace paltest {

namespace {

// Exercises the hooks that CPalMsgHandler chains on a window and their answers to palette
// messages. The window procedure and the callbacks append to one shared log, so a test reads from
// a single string who was called, in which order and whether in the background. Other tests
// compare the window's procedure pointer to see whether a hook is still installed.
std::string& trace() {
    static std::string log;
    return log;
}

LRESULT CALLBACK ownProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    // Only this message is logged, so a palette message that reaches the window's own procedure
    // leaves no trace.
    if (m == WM_USER + 1) trace() += "own;";
    return DefWindowProc(w, m, wp, lp);
}

int realiseFirst(CWnd*, CPalette*, BOOL background) {
    trace() += background ? "first(bg);" : "first(fg);";
    return 0;
}

int realiseSecond(CWnd*, CPalette*, BOOL background) {
    trace() += background ? "second(bg);" : "second(fg);";
    return 0;
}

// A top-level window of its own class, with a framework object.
struct HookedWindow {
    HookedWindow() {
        // The class is registered once per process, as a second registration under the same name
        // would fail.
        static bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = ownProc;
            wc.lpszClassName = "HookTestWindow";
            return RegisterClass(&wc) != 0;
        }();
        EXPECT_TRUE(registered);
        hwnd = CreateWindowEx(0, "HookTestWindow", "", WS_OVERLAPPED, 0, 0, 40, 30, nullptr, nullptr, nullptr,
                              nullptr);
        window.Attach(hwnd);
    }
    ~HookedWindow() {
        // Detached first, so the CWnd no longer holds the handle when the window goes. A test may
        // already have destroyed it, hence the IsWindow check.
        window.Detach();
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
    }
    HWND hwnd;
    CWnd window;
};

class MsgHookTest : public PaletteManagerTest {
protected:
    void SetUp() override {
        PaletteManagerTest::SetUp();
        // The log is static and would carry over from the previous test.
        trace().clear();
    }
};

}  // namespace

TEST_F(MsgHookTest, TheLastHandlerSeesPaletteMessagesFirstAndPassesTheRestOn) {
    HookedWindow w;
    CPalMsgHandler first, second;
    ASSERT_TRUE(first.Register(&w.window, nullptr, realiseFirst));
    ASSERT_TRUE(second.Register(&w.window, nullptr, realiseSecond));
    SendMessage(w.hwnd, WM_PALETTECHANGED, 0, 0);
    EXPECT_EQ(trace(), "second(bg);");
    trace().clear();
    // The answer must be true although the callback reports 0 changed colours.
    EXPECT_TRUE(SendMessage(w.hwnd, WM_QUERYNEWPALETTE, 0, 0));
    EXPECT_EQ(trace(), "second(fg);");
    trace().clear();
    SendMessage(w.hwnd, WM_USER + 1, 0, 0);
    EXPECT_EQ(trace(), "own;");
}

TEST_F(MsgHookTest, UnhookingTheEarlierHookLeavesTheLaterOneWorking) {
    HookedWindow w;
    CPalMsgHandler first, second;
    first.Register(&w.window, nullptr, realiseFirst);
    second.Register(&w.window, nullptr, realiseSecond);
    LONG_PTR hookedProc = GetWindowLongPtr(w.hwnd, GWLP_WNDPROC);
    first.HookWindow(nullptr);
    EXPECT_FALSE(first.IsHooked());
    // The earlier hook must not put back the procedure it found, as that would cut off the later
    // one.
    EXPECT_EQ(GetWindowLongPtr(w.hwnd, GWLP_WNDPROC), hookedProc);
    SendMessage(w.hwnd, WM_PALETTEISCHANGING, 0, 0);
    SendMessage(w.hwnd, WM_USER + 1, 0, 0);
    EXPECT_EQ(trace(), "second(bg);own;");
    // The last one leaving gives the window its own procedure back.
    second.HookWindow(nullptr);
    EXPECT_EQ(GetWindowLongPtr(w.hwnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(ownProc));
}

TEST_F(MsgHookTest, DestroyingTheWindowRemovesAllItsHooks) {
    // Declared outside the block so that the handlers outlive the window and can be asked
    // afterwards.
    CPalMsgHandler first, second;
    {
        HookedWindow w;
        first.Register(&w.window, nullptr, realiseFirst);
        second.Register(&w.window, nullptr, realiseSecond);
        w.window.Detach();
        DestroyWindow(w.hwnd);
    }
    EXPECT_FALSE(first.IsHooked());
    EXPECT_FALSE(second.IsHooked());
    EXPECT_EQ(second.Unregister(nullptr), 0);
    EXPECT_FALSE(second.IsHooked());
}

TEST_F(MsgHookTest, APaletteChangeByTheWindowItselfIsNotRealisedAgain) {
    HookedWindow w;
    CPalMsgHandler handler;
    handler.Register(&w.window, nullptr, realiseFirst);
    // WPARAM names the window that changed the palette. Realising again in answer to its own
    // change could go on without end.
    SendMessage(w.hwnd, WM_PALETTECHANGED, WPARAM(w.hwnd), 0);
    EXPECT_EQ(trace(), "");
}

TEST_F(MsgHookTest, RegisteringAgainMovesTheHookAndANullCallbackKeepsTheEarlierOne) {
    HookedWindow w;
    CPalMsgHandler handler;
    handler.Register(&w.window, nullptr, realiseFirst);
    handler.Register(&w.window, nullptr, nullptr);
    SendMessage(w.hwnd, WM_PALETTECHANGED, 0, 0);
    SendMessage(w.hwnd, WM_USER + 1, 0, 0);
    // One callback entry shows that the second Register added no second hook, and that the null
    // callback did not replace realiseFirst.
    EXPECT_EQ(trace(), "first(bg);own;");
    handler.HookWindow(nullptr);
    EXPECT_EQ(GetWindowLongPtr(w.hwnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(ownProc));
}

TEST_F(MsgHookTest, RealisationIsOffWhileTheLutIsAnimated) {
    HookedWindow w;
    CPalMsgHandler handler;
    handler.Register(&w.window, nullptr, realiseFirst);
    palSetAnimateLut(TRUE);
    SendMessage(w.hwnd, WM_PALETTECHANGED, 0, 0);
    EXPECT_EQ(trace(), "");
    // The same message gets through again, so the animation only suspends the callback and leaves
    // the hook in place.
    palSetAnimateLut(FALSE);
    SendMessage(w.hwnd, WM_PALETTECHANGED, 0, 0);
    EXPECT_EQ(trace(), "first(bg);");
}

TEST_F(MsgHookTest, WithoutACallbackTheCurrentPaletteIsRealisedIntoTheWindow) {
    usePaletteDisplay();
    HookedWindow w;
    CPalMsgHandler handler;
    handler.Register(&w.window, nullptr, nullptr);
    EXPECT_GT(handler.DoRealizePalette(FALSE), 200);  // FULL takes every free entry
    // The colours are already in the hardware palette, so a second realisation changes none.
    EXPECT_EQ(handler.DoRealizePalette(FALSE), 0);
    // The display changing to true colour is seen by the handler.
    winSetPaletteDisplay(FALSE);
    SendMessage(w.hwnd, WM_DISPLAYCHANGE, 32, 0);
    // FULL has 128 greys on a palette display; 256 shows that the message made the manager check
    // the display again.
    EXPECT_EQ(palGetProperty(PAL_TYPE_FULL, PAL_PROP_GREYS), 256);
    handler.HookWindow(nullptr);
}

}  // namespace paltest
