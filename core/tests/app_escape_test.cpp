// Escape leaves top-most or full-screen mode while the host pre-translates
// it; outside these modes it goes on to its window.
#include "fixture_messages.h"
#include "fixture_topmost.h"
#include "zylmain/windowmodes.h"

namespace {

// Checks that Escape ends full-screen or top-most mode in the host's pre-translation and otherwise
// reaches its window. The tests switch a mode on, send keys through press and then ask for the
// mode. A MessageCounter on the target window shows whether the key was consumed on the way.
class Escape : public TopMostFixture {
protected:
    // Posts the key to the window and takes it off the queue as the host's
    // loop does: pre-translation first, then the window.
    void press(HWND window, UINT message, WPARAM key) {
        ::PostMessage(window, message, key, 0);
        MSG msg;
        // Runs until no key message is left, which also clears the character message that
        // TranslateMessage may post. Other messages stay in the queue.
        while (::PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
            if (host->PreTranslateMessage(&msg)) continue;
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
    void pressEscape(HWND window) { press(window, WM_KEYDOWN, VK_ESCAPE); }
};

TEST_F(Escape, LeavesFullScreenMode) {
    appShowFullScreen(1, 0);
    ASSERT_TRUE(appIsFullScreen());
    // Counts from here on, so only the key sent below can show up.
    MessageCounter keys(frame->m_hWnd, WM_KEYDOWN);
    pressEscape(frame->m_hWnd);
    EXPECT_FALSE(appIsFullScreen());
    EXPECT_EQ(keys.count, 0) << "the key was consumed";
    EXPECT_EQ(windowRect(), CRect(kNormal));
}

TEST_F(Escape, LeavesTopMostModeFromTheFloatingBar) {
    ASSERT_TRUE(appShowTopMost(1, 0));
    MessageCounter keys(bar->m_hWnd, WM_KEYDOWN);
    pressEscape(bar->m_hWnd);
    EXPECT_FALSE(appIsTopMost());
    EXPECT_EQ(keys.count, 0);
    EXPECT_EQ(windowRect(), CRect(kNormal));
}

TEST_F(Escape, IsNotConsumedOutsideTheModes) {
    MessageCounter keys(frame->m_hWnd, WM_KEYDOWN);
    MSG msg{frame->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
    // Asks the core's entry point directly first, without the queue; the full path through the
    // host follows.
    EXPECT_FALSE(word<MAINPRETRANSLATEMESSAGEPROC>(MAININIT_PRETRANSLATEMESSAGE)(&msg));
    pressEscape(frame->m_hWnd);
    EXPECT_EQ(keys.count, 1) << "the window got its key";
    EXPECT_EQ(windowRect(), CRect(kNormal));
}

HHOSAHOOK swallowHook = nullptr;
// Answers 1 without calling the next hook, so a key ends here.
LRESULT CALLBACK swallowEverything(LPARAM) { return 1; }

TEST_F(Escape, TheHostsPreTranslationComesFirst) {
    appShowFullScreen(1, 0);
    swallowHook = menuSetHook(MH_PRETRANSLATEMESSAGE, &swallowEverything);
    pressEscape(frame->m_hWnd);
    EXPECT_TRUE(appIsFullScreen());
    menuRemoveHook(swallowHook);
    // The same key works once the hook is gone, which shows that the hook alone had held it back.
    pressEscape(frame->m_hWnd);
    EXPECT_FALSE(appIsFullScreen());
}

TEST_F(Escape, OtherKeysStayInTheMode) {
    appShowFullScreen(1, 0);
    press(frame->m_hWnd, WM_KEYDOWN, VK_RETURN);
    // The release of Escape must not end the mode either; only pressing it does.
    press(frame->m_hWnd, WM_KEYUP, VK_ESCAPE);
    EXPECT_TRUE(appIsFullScreen());
}

}  // namespace
