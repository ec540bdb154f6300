// The check-list box: checks turned by the box's click and by Space,
// reported to the parent; set silently by message; drawn in the entry.
#include <win/checklist_box.h>
#include <windows.h>

#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Each WM_COMMAND the host received, in order, as control id and notification code, such as
// "1000/40".
std::vector<std::string> g_checkListCommands;

LRESULT CALLBACK checkListHostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND) {
        g_checkListCommands.push_back(std::to_string(LOWORD(wParam)) + "/" + std::to_string(HIWORD(wParam)));
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Builds a visible host with a check-list box of two rows, numbered 0 and 1. Input is sent
// straight to the list with SendMessage, which returns only when the message is handled, so a test
// can look at the result at once without a message loop.
class CheckListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASS wc{};
        wc.lpfnWndProc = checkListHostProc;
        wc.lpszClassName = "CheckListHost";
        RegisterClass(&wc);
        host = CreateWindowEx(0, "CheckListHost", "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 200, nullptr,
                              nullptr, nullptr, nullptr);
        list = CreateWindowEx(0, WC_CHECKLISTBOX, "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 120, host,
                              reinterpret_cast<HMENU>(1000), nullptr, nullptr);
        for (const char* s : {" 1. Cells", " 2. Grains"})
            SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        // Cleared last, so that whatever creating and filling the list reported does not count in
        // a test.
        g_checkListCommands.clear();
    }
    // Takes the child windows along, the list and any box a test has added.
    void TearDown() override { DestroyWindow(host); }
    int rowMiddle(int index) {
        RECT r{};
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        return (r.top + r.bottom) / 2;
    }
    void click(int x, int y) {
        SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessage(list, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    // Hands on the raw result, so an index out of range shows as LB_ERR, not as unchecked.
    LRESULT check(int index) { return SendMessage(list, CLB_GETCHECK, static_cast<WPARAM>(index), 0); }
    HWND host = nullptr, list = nullptr;
};

TEST_F(CheckListBoxTest, TheBoxClickAndSpaceTurnTheCheckAndTellTheParent) {
    ASSERT_TRUE(list);
    EXPECT_EQ(check(1), 0);
    // x = 8 hits the check box of the row, x = 120 further down its text.
    click(8, rowMiddle(1));
    EXPECT_EQ(check(1), 1);
    EXPECT_EQ(g_checkListCommands, std::vector<std::string>{"1000/40"});
    // A click on the text selects without turning the check.
    click(120, rowMiddle(0));
    EXPECT_EQ(check(0), 0);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
    SendMessage(list, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(check(0), 1);
    // The text click and Space together added one command, so selecting a row by itself sends the
    // parent nothing that counts as a turned check.
    EXPECT_EQ(g_checkListCommands.size(), 2u);
}

TEST_F(CheckListBoxTest, SetCheckIsSilentAndRangeChecked) {
    EXPECT_EQ(SendMessage(list, CLB_SETCHECK, 0, 1), 0);
    EXPECT_EQ(check(0), 1);
    EXPECT_TRUE(g_checkListCommands.empty());
    // The list has rows 0 and 1, so 5 is past the end.
    EXPECT_EQ(SendMessage(list, CLB_SETCHECK, 5, 1), LB_ERR);
    EXPECT_EQ(check(5), LB_ERR);
    // A plain list box has no checks.
    HWND plain = CreateWindowEx(0, "ListBox", "", WS_CHILD, 0, 0, 50, 50, host, nullptr, nullptr, nullptr);
    SendMessage(plain, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x"));
    EXPECT_EQ(SendMessage(plain, CLB_GETCHECK, 0, 0), LB_ERR);
}

TEST_F(CheckListBoxTest, TheCheckMarkIsDrawnInTheEntrysBox) {
    const auto unchecked = orvtest::tempDir() / "unchecked.png", checked = orvtest::tempDir() / "checked.png";
    // Taken before the check is set; the mark is then the one thing that changed between the
    // pictures.
    ASSERT_TRUE(winRenderWindowToImage(list, unchecked.c_str()));
    SendMessage(list, CLB_SETCHECK, 0, 1);
    ASSERT_TRUE(winRenderWindowToImage(list, checked.c_str()));
    // The pixels that differ lie in the first entry's box only.
    const auto r = orvtest::runTool(orvtest::kPython, {"-c",
                                                       "import sys\nfrom PIL import Image, ImageChops\n"
                                                       "a, b = (Image.open(p).convert('RGB') for p in sys.argv[1:3])\n"
                                                       "box = ImageChops.difference(a, b).getbbox()\n"
                                                       "print(box[0], box[1], box[2], box[3])\n",
                                                       unchecked.string(), checked.string()});
    // Also fails when the pictures are equal: getbbox then gives None and the script stops with an
    // error.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    int left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_EQ(std::sscanf(r.out.c_str(), "%d %d %d %d", &left, &top, &right, &bottom), 4) << r.out;
    // The right and bottom edges are exclusive, so the last changed column is 20 at most. Twice
    // the row's middle is its top plus its bottom: a row from 0 to 16 allows a bottom below 20.
    EXPECT_LT(right, 22);
    EXPECT_LT(bottom, 2 * rowMiddle(0) + 4);
    EXPECT_GT(right - left, 4);
}

}  // namespace
