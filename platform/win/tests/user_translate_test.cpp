// Characters that TranslateMessage makes of the keys the desktop reports:
// the punctuation of a US keyboard, plain and with Shift, and none with Ctrl.
#include <gtest/gtest.h>

#include <windows.h>

namespace {

// Takes a key message from the queue as the message loop does (the key
// state follows it) and translates it; the character posted, or 0.
int typedChar(HWND window, UINT message, WPARAM key) {
    PostMessage(window, message, key, 1);
    MSG m{};
    if (!PeekMessage(&m, window, message, message, PM_REMOVE)) return -1;
    if (!TranslateMessage(&m)) return 0;
    MSG ch{};
    return PeekMessage(&ch, window, WM_CHAR, WM_CHAR, PM_REMOVE) ? static_cast<int>(ch.wParam) : -1;
}

void holdKey(HWND window, WPARAM key, bool down) {
    PostMessage(window, down ? WM_KEYDOWN : WM_KEYUP, key, down ? 1 : (3u << 30) | 1);
    MSG m{};
    PeekMessage(&m, window, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE);
}

TEST(TranslateMessage, PunctuationKeysTypeTheirCharacters) {
    HWND window = CreateWindowEx(0, "Static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    const struct {
        WPARAM key;
        bool shift, ctrl;
        int ch;
    } cases[] = {
        {VK_OEM_2, false, false, '/'},    {VK_OEM_2, true, false, '?'},    {VK_OEM_1, false, false, ';'},
        {VK_OEM_1, true, false, ':'},     {VK_OEM_5, false, false, '\\'},  {VK_OEM_7, false, false, '\''},
        {VK_OEM_7, true, false, '"'},     {VK_OEM_4, true, false, '{'},    {VK_OEM_MINUS, true, false, '_'},
        {VK_OEM_PERIOD, false, false, '.'}, {'9', true, false, '('},       {'A', false, false, 'a'},
        {'A', false, true, 1},            {VK_OEM_2, false, true, 0},
    };
    for (const auto& c : cases) {
        if (c.shift) holdKey(window, VK_SHIFT, true);
        if (c.ctrl) holdKey(window, VK_CONTROL, true);
        EXPECT_EQ(typedChar(window, WM_KEYDOWN, c.key), c.ch) << "key " << c.key << (c.shift ? " with Shift" : "");
        if (c.shift) holdKey(window, VK_SHIFT, false);
        if (c.ctrl) holdKey(window, VK_CONTROL, false);
    }
    DestroyWindow(window);
}

}  // namespace
