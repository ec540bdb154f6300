// Soft line breaks of a multi-line edit that wraps its lines: while the
// edit formats its lines, the text read back marks each wrap as CR CR LF;
// without formatting, or in an edit that scrolls sideways, the text reads
// back as it was typed.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

struct SoftBreakCase {
    const char* what;
    const char* text;
    const char* formatted;  // read back with formatting on, ten letters a line
};

class EditSoftBreaks : public ::testing::TestWithParam<SoftBreakCase> {
protected:
    void SetUp() override {
        // Letters of one width; room for ten of them, not eleven, a line.
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE letter{};
        GetTextExtentPoint32(dc, "M", 1, &letter);
        SelectObject(dc, old);
        DeleteDC(dc);
        ASSERT_GT(letter.cx, 0);
        width = 10 * int(letter.cx) + int(letter.cx) / 2 + 4;  // the text area is 4 pixels narrower
    }
    void TearDown() override { DeleteObject(font); }

    HWND makeEdit(DWORD style, const char* text) {
        HWND edit = CreateWindowEx(0, "Edit", "", WS_POPUP | ES_MULTILINE | style, 0, 0, width, 200, nullptr,
                                   nullptr, nullptr, nullptr);
        SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        SetWindowText(edit, text);
        return edit;
    }
    static std::string readBack(HWND edit) {
        const int length = GetWindowTextLength(edit);
        std::string text(size_t(length) + 1, '\0');
        text.resize(size_t(GetWindowText(edit, text.data(), length + 1)));
        return text;
    }

    HFONT font = CreateFont(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "Monospace");
    int width = 0;
};

TEST_P(EditSoftBreaks, FormattingOnMarksWrapsAndOffRemovesThem) {
    const SoftBreakCase& c = GetParam();
    HWND edit = makeEdit(0, c.text);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(readBack(edit), c.text);
    EXPECT_TRUE(SendMessage(edit, EM_FMTLINES, TRUE, 0));
    EXPECT_EQ(readBack(edit), c.formatted);
    EXPECT_EQ(GetWindowTextLength(edit), int(std::string(c.formatted).size()));
    EXPECT_FALSE(SendMessage(edit, EM_FMTLINES, FALSE, 0));
    EXPECT_EQ(readBack(edit), c.text);
    DestroyWindow(edit);
}

TEST_P(EditSoftBreaks, AnEditScrollingSidewaysHasNoSoftBreaks) {
    const SoftBreakCase& c = GetParam();
    HWND edit = makeEdit(ES_AUTOHSCROLL, c.text);
    ASSERT_NE(edit, nullptr);
    SendMessage(edit, EM_FMTLINES, TRUE, 0);
    EXPECT_EQ(readBack(edit), c.text);
    DestroyWindow(edit);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EditSoftBreaks,
    ::testing::Values(SoftBreakCase{"empty", "", ""}, SoftBreakCase{"fits", "alpha beta", "alpha beta"},
                      SoftBreakCase{"wrapped word", "alpha beta gamma", "alpha beta \r\r\ngamma"},
                      SoftBreakCase{"word wider than a line", "abcdefghijklmno", "abcdefghij\r\r\nklmno"},
                      SoftBreakCase{"hard breaks kept", "short\r\nline two", "short\r\nline two"},
                      SoftBreakCase{"hard and soft", "one two\r\nthree four five six",
                                    "one two\r\nthree four \r\r\nfive six"},
                      SoftBreakCase{"empty line kept", "a\r\n\r\nb", "a\r\n\r\nb"}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

}  // namespace
