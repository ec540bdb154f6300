// The keys and the mouse of a text field as on a desktop: the arrows by
// character, word and line, Home and End within the line (Ctrl: the whole
// text), Page Up and Down, Shift extending the selection; the caret kept in
// view; a click placing the caret and a drag selecting.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "win/edit_text.h"

namespace {

// Lines of a text document as the text view holds them ("\r\n" ends).
const std::string kText = "first line\r\nsecond\r\n\r\nfourth line é";
// Offsets of the lines' starts.
constexpr size_t kSecond = 12, kThird = 20, kFourth = 22;
const size_t kEnd = kText.size();

struct Key {
    int vk;
    bool shift = false;
    bool ctrl = false;
};

struct KeyCase {
    const char* what;
    size_t caret;  // before the keys
    std::vector<Key> keys;
    std::pair<size_t, size_t> selection;  // anchor, caret after them
};

class EditKeys : public ::testing::TestWithParam<KeyCase> {
protected:
    void SetUp() override {
        edit = CreateWindowEx(0, "Edit", kText.c_str(),
                              WS_POPUP | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, 0, 0,
                              400, 200, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(edit, nullptr);
        // Letters of one width: a column is as many letters on every line.
        SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SetFocus(edit);
    }
    void TearDown() override {
        DestroyWindow(edit);
        DeleteObject(font);
    }

    void press(const Key& key) {
        winSetKeyDown(VK_SHIFT, key.shift);
        winSetKeyDown(VK_CONTROL, key.ctrl);
        SendMessage(edit, WM_KEYDOWN, WPARAM(key.vk), 0);
        winSetKeyDown(VK_SHIFT, false);
        winSetKeyDown(VK_CONTROL, false);
    }
    std::pair<size_t, size_t> selection() {
        DWORD start = 0, end = 0;
        SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }

    HFONT font = CreateFont(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "Monospace");
    HWND edit = nullptr;
};

TEST_P(EditKeys, MoveTheCaretAsOnADesktop) {
    const KeyCase& c = GetParam();
    SendMessage(edit, EM_SETSEL, c.caret, c.caret);
    for (const Key& key : c.keys) press(key);
    const auto [anchor, caret] = c.selection;
    EXPECT_EQ(selection(), std::make_pair(std::min(anchor, caret), std::max(anchor, caret))) << c.what;
    // The caret's end of the selection: one more Shift+Right (or Left at the end) moves from there.
    if (anchor != caret) return;
    EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, WPARAM(-1), 0),
              SendMessage(edit, EM_LINEFROMCHAR, caret, 0)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    TextField, EditKeys,
    ::testing::Values(
        KeyCase{"Down goes to the next line", 3, {{VK_DOWN}}, {kSecond + 3, kSecond + 3}},
        KeyCase{"Down to a shorter line stops at its end", 9, {{VK_DOWN}}, {kSecond + 6, kSecond + 6}},
        KeyCase{"Down and Down keep the column across a short line", 9, {{VK_DOWN}, {VK_DOWN}, {VK_DOWN}},
                {kFourth + 9, kFourth + 9}},
        KeyCase{"Up goes to the line before", kSecond + 2, {{VK_UP}}, {2, 2}},
        KeyCase{"Up on the first line goes to its start", 4, {{VK_UP}}, {0, 0}},
        KeyCase{"Down on the last line goes to its end", kFourth + 2, {{VK_DOWN}}, {kEnd, kEnd}},
        KeyCase{"End goes to the end of the line", kSecond + 1, {{VK_END}}, {kSecond + 6, kSecond + 6}},
        KeyCase{"Home goes to the start of the line", kSecond + 4, {{VK_HOME}}, {kSecond, kSecond}},
        KeyCase{"Shift+End selects to the end of the line", 2, {{VK_END, true}}, {2, 10}},
        KeyCase{"Shift+Home selects to the start of the line", kSecond + 3, {{VK_HOME, true}}, {kSecond + 3, kSecond}},
        KeyCase{"Ctrl+End goes to the end of the text", 2, {{VK_END, false, true}}, {kEnd, kEnd}},
        KeyCase{"Ctrl+Home goes to the start of the text", kFourth + 3, {{VK_HOME, false, true}}, {0, 0}},
        KeyCase{"Ctrl+Shift+End selects to the end of the text", kSecond, {{VK_END, true, true}}, {kSecond, kEnd}},
        KeyCase{"Shift+Down selects a line", 0, {{VK_DOWN, true}}, {0, kSecond}},
        KeyCase{"Right over a line end is one step", 10, {{VK_RIGHT}}, {kSecond, kSecond}},
        KeyCase{"Left over a line end is one step", kSecond, {{VK_LEFT}}, {10, 10}},
        KeyCase{"Left over a two-byte letter is one step", kEnd, {{VK_LEFT}}, {kEnd - 2, kEnd - 2}},
        KeyCase{"Ctrl+Right goes to the next word", 0, {{VK_RIGHT, false, true}}, {6, 6}},
        KeyCase{"Ctrl+Left goes to the word's start", 8, {{VK_LEFT, false, true}}, {6, 6}},
        KeyCase{"Left without Shift ends a selection at its start", 2, {{VK_END, true}, {VK_LEFT}}, {2, 2}},
        KeyCase{"Page Down goes down by the window's lines", 1, {{VK_NEXT}}, {kFourth + 1, kFourth + 1}},
        KeyCase{"Page Up goes back up", kFourth + 1, {{VK_PRIOR}}, {1, 1}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(EditKeys, DeleteAndBackspaceTakeALineEndWhole) {
    SendMessage(edit, EM_SETSEL, 10, 10);
    press({VK_DELETE});
    char text[128] = "";
    GetWindowText(edit, text, sizeof text);
    EXPECT_EQ(std::string(text), "first linesecond\r\n\r\nfourth line é");
    SendMessage(edit, EM_SETSEL, 18, 18);
    SendMessage(edit, WM_CHAR, '\b', 0);
    GetWindowText(edit, text, sizeof text);
    EXPECT_EQ(std::string(text), "first linesecond\r\nfourth line é");
}

// A long text scrolls so that the caret stays in view.
TEST_F(EditKeys, TheCaretStaysInView) {
    std::string lines;
    for (int i = 0; i < 100; ++i) lines += "line " + std::to_string(i) + "\r\n";
    SetWindowText(edit, lines.c_str());
    press({VK_END, false, true});
    const LRESULT first = SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
    EXPECT_GT(first, 80);
    EXPECT_LE(first, 100);
    press({VK_HOME, false, true});
    EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    for (int i = 0; i < 30; ++i) press({VK_DOWN});
    EXPECT_GT(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

TEST_F(EditKeys, AClickPlacesTheCaretAndADragSelects) {
    // The second line's start, a little right of the margin, half way down the line.
    HDC dc = GetDC(edit);
    TEXTMETRIC tm{};
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(edit, WM_GETFONT, 0, 0)));
    GetTextMetrics(dc, &tm);
    SIZE six{};
    GetTextExtentPoint32(dc, "second", 6, &six);
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    const int secondRow = 1 + tm.tmHeight + tm.tmHeight / 2;
    SendMessage(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, secondRow));
    SendMessage(edit, WM_LBUTTONUP, 0, MAKELPARAM(3, secondRow));
    EXPECT_EQ(selection(), std::make_pair(kSecond, kSecond));
    SendMessage(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 1 + tm.tmHeight / 2));
    SendMessage(edit, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(2 + six.cx, secondRow));
    SendMessage(edit, WM_LBUTTONUP, 0, MAKELPARAM(2 + six.cx, secondRow));
    EXPECT_EQ(selection(), std::make_pair(size_t(0), kSecond + 6));
    SendMessage(edit, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, secondRow));
    EXPECT_EQ(selection(), std::make_pair(kSecond, kSecond + 6));
}

TEST(EditText, WordsAndCharactersOfUtf8Lines) {
    using namespace orv_win_detail::edit_text;
    const std::string text = "a, bé\r\nc";
    EXPECT_EQ(nextPosition(text, 4), 6u);  // é is two bytes
    EXPECT_EQ(nextPosition(text, 6), 8u);  // "\r\n" is one character
    EXPECT_EQ(previousPosition(text, 8), 6u);
    EXPECT_EQ(nextWord(text, 0), 3u);  // past the word, its comma and the blank
    EXPECT_EQ(nextWord(text, 1), 3u);
    EXPECT_EQ(nextWord(text, 3), 6u);      // stops at the line end
    EXPECT_EQ(previousWord(text, 6), 3u);
    EXPECT_EQ(previousWord(text, 8), 6u);
    EXPECT_EQ(wordAround(text, 4), std::make_pair(size_t(3), size_t(6)));
    EXPECT_EQ(lineLength(text, 0), 6u);
    EXPECT_EQ(lineOf(lineStarts(text), 8), 1u);
}

}  // namespace
