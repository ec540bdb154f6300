// The combo box's list: a pop-up window of its own that drops down below
// (or above) the field, driven by keyboard and mouse; the simple style's
// list below its field; Enter and Escape in a dialog while the list is down.
#include <windows.h>

#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include <string>
#include <vector>

#include "user_template_writer.h"

namespace {

// Names of the combo box's notifications in the order they came. Tests compare the whole sequence,
// so an extra or swapped one fails them.
std::vector<std::string> g_comboEvents;

// The notification code is the index into the table of names, hence the range check before it is
// used. Focus changes and editupdate are left out, so the expected sequences need not mention
// them. A WM_COMMAND without a control's handle goes to the default procedure.
LRESULT CALLBACK comboHostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && lParam) {
        static const char* names[] = {"", "selchange", "dblclk", "setfocus", "killfocus", "editchange", "editupdate",
                                      "dropdown", "closeup", "selendok", "selendcancel"};
        int code = HIWORD(wParam);
        if (code >= 1 && code <= 10 && code != 3 && code != 4 && code != 6) g_comboEvents.push_back(names[code]);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Each test picks the place of its host window, since that decides where the list can open.
// makeHost has to run before makeCombo, which uses the host as parent.
class ComboList : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASS wc{};
        wc.lpfnWndProc = comboHostProc;
        wc.lpszClassName = "ComboHost";
        // A system colour as class background is given as its index plus 1.
        // FieldHasNoScrollBarBesideIt expects exactly this colour beside the field.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        RegisterClass(&wc);
        g_comboEvents.clear();
    }
    void TearDown() override {
        if (host) DestroyWindow(host);
    }
    HWND makeHost(int x, int y) {
        host = CreateWindowEx(0, "ComboHost", "Combo", WS_POPUP | WS_VISIBLE, x, y, 300, 200, nullptr, nullptr, nullptr,
                              nullptr);
        return host;
    }
    // A combo box made 160 high: the field, and the list's height below it.
    HWND makeCombo(DWORD style, const std::vector<std::string>& items, int y = 20) {
        HWND combo = CreateWindowEx(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, 20, y, 150, 160, host,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(7)), nullptr, nullptr);
        for (const std::string& s : items) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
        return combo;
    }
    static std::vector<std::string> numbered(int n) {
        std::vector<std::string> items;
        // Counting from 100 keeps the texts equally long; the item at index 3 is "Entry 103".
        for (int i = 0; i < n; ++i) items.push_back("Entry " + std::to_string(100 + i));
        return items;
    }
    static RECT windowRect(HWND w) {
        RECT r{};
        GetWindowRect(w, &r);
        return r;
    }
    HWND host = nullptr;
};

TEST_F(ComboList, DroppedListIsAPopupBelowTheField) {
    makeHost(100, 100);
    HWND combo = makeCombo(CBS_DROPDOWNLIST, numbered(20));
    SendMessage(combo, CB_SETCURSEL, 2, 0);
    const int itemHeight = static_cast<int>(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0));
    RECT field = windowRect(combo);
    // The window keeps only the field; nothing is drawn below it any more.
    EXPECT_LT(field.bottom - field.top, 30);
    // The index -1 asks for the height of the field's own item instead of a list row.
    EXPECT_EQ(field.bottom - field.top, static_cast<int>(SendMessage(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)) + 6);

    // Bit 29 of lParam says that Alt is held down.
    SendMessage(combo, WM_SYSKEYDOWN, VK_DOWN, 1 << 29);  // Alt+Down
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    // The dropped list holds the mouse capture, which is how these tests get its handle.
    HWND list = GetCapture();
    ASSERT_TRUE(list);
    char name[32];
    GetClassName(list, name, sizeof name);
    EXPECT_STREQ(name, "ComboLBox");
    EXPECT_FALSE(GetWindowLongPtr(list, GWL_STYLE) & WS_CHILD);
    EXPECT_TRUE(IsWindowVisible(list));
    // A pop-up is owned by a top-level window, so the owner is the host and not the combo box.
    EXPECT_EQ(GetWindow(list, GW_OWNER), host);
    RECT dropped = windowRect(list);
    EXPECT_EQ(dropped.left, field.left);
    EXPECT_EQ(dropped.top, field.bottom);
    // What the 160 leave after the field and the list's two border lines is filled with whole
    // rows. With a field of 22 and rows of 16 that is 136 / 16 = 8 rows, and a list 8 * 16 + 2 =
    // 130 high.
    const int rows = (160 - (field.bottom - field.top) - 2) / itemHeight;
    EXPECT_EQ(dropped.bottom - dropped.top, rows * itemHeight + 2);
    RECT control{};
    SendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&control));
    EXPECT_EQ(control.bottom, dropped.bottom);
    EXPECT_NE(GetActiveWindow(), list);  // it never takes the activation

    // The arrows mark items; Enter takes the marked one.
    SendMessage(combo, WM_KEYDOWN, VK_DOWN, 0);
    SendMessage(combo, WM_KEYDOWN, VK_DOWN, 0);
    // Two steps down from item 2 mark item 4, but the selection does not move until Enter.
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    SendMessage(combo, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 4);
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_EQ(GetCapture(), nullptr);
    // Two arrow steps led to a single selchange, and it comes before the list reports its closing.
    EXPECT_EQ(g_comboEvents, (std::vector<std::string>{"dropdown", "selchange", "selendok", "closeup"}));

    // Moving past the last row scrolls the list.
    g_comboEvents.clear();
    SendMessage(combo, WM_KEYDOWN, VK_F4, 0);
    for (int k = 0; k < 12; ++k) SendMessage(combo, WM_KEYDOWN, VK_DOWN, 0);
    // The mark goes from 4 to 16, and the list scrolls just far enough to show it as the last row:
    // with 8 rows, 9 is on top.
    EXPECT_EQ(SendMessage(combo, CB_GETTOPINDEX, 0, 0), 16 - rows + 1);
    // Escape closes and keeps the selection.
    SendMessage(combo, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 4);
    EXPECT_EQ(g_comboEvents, (std::vector<std::string>{"dropdown", "selendcancel", "closeup"}));
}

TEST_F(ComboList, MouseChoosesFromTheListAndAClickElsewhereCloses) {
    makeHost(100, 100);
    HWND combo = makeCombo(CBS_DROPDOWNLIST, numbered(6));
    const int itemHeight = static_cast<int>(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0));
    // The combo box is 150 wide, so x = 140 is at its right end.
    SendMessage(combo, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(140, 5));
    HWND list = GetCapture();
    ASSERT_TRUE(list);
    // The button comes up over the field: the list stays.
    SendMessage(list, WM_LBUTTONUP, 0, MAKELPARAM(140, -10));
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    // Over the fourth row, then a click on it.
    int y = 1 + 3 * itemHeight + itemHeight / 2;
    // y is the middle of the row at index 3, after one border line: with rows of 16, 1 + 48 + 8 =
    // 57. Moving there marks the row without choosing it.
    SendMessage(list, WM_MOUSEMOVE, 0, MAKELPARAM(30, y));
    const auto png = orvtest::tempDir() / "dropped.png";
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    // The picture has to be taken before the click, which closes the list.
    ASSERT_TRUE(winRenderWindowToImage(list, png.c_str()));
    SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, y));
    SendMessage(list, WM_LBUTTONUP, 0, MAKELPARAM(30, y));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 3);
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    char text[32];
    GetWindowText(combo, text, sizeof text);
    EXPECT_STREQ(text, "Entry 103");

    // The marked row is drawn in the highlight colour in the list's own picture.
    const auto read = orvtest::runTool(orvtest::kPython, {"-c",
                                                          "import sys\nfrom PIL import Image\n"
                                                          "im = Image.open(sys.argv[1]).convert('RGB')\n"
                                                          "print('%d %d %d' % im.getpixel((140, int(sys.argv[2]))))\n"
                                                          "print('%d %d %d' % im.getpixel((140, int(sys.argv[3]))))\n",
                                                          png.string(), std::to_string(y), std::to_string(y - itemHeight)});
    // The script read one pixel in the marked row and one in the row above it, so a list painted
    // in the highlight colour throughout would fail as well.
    ASSERT_EQ(read.exitCode, 0) << read.err;
    COLORREF lit = GetSysColor(COLOR_HIGHLIGHT), plain = GetSysColor(COLOR_WINDOW);
    EXPECT_EQ(read.out, std::to_string(GetRValue(lit)) + " " + std::to_string(GetGValue(lit)) + " " +
                            std::to_string(GetBValue(lit)) + "\n" + std::to_string(GetRValue(plain)) + " " +
                            std::to_string(GetGValue(plain)) + " " + std::to_string(GetBValue(plain)) + "\n");

    // A click anywhere else closes it without a change.
    g_comboEvents.clear();
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    list = GetCapture();
    ASSERT_TRUE(list);
    // Marks the first row, so that there is a mark for the cancelled list to throw away; item 3
    // must stay selected.
    SendMessage(list, WM_MOUSEMOVE, 0, MAKELPARAM(30, 1 + itemHeight / 2));
    // Left of the list and above the field, so outside both.
    SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-60, -80));
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(g_comboEvents, (std::vector<std::string>{"dropdown", "selendcancel", "closeup"}));
    // So does losing the capture to another window.
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    // The capture is now the host's, and the test gives it back itself below.
    SetCapture(host);
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    ReleaseCapture();
}

// The scroll-bar styles are the list's: nothing is drawn beside the field.
TEST_F(ComboList, FieldHasNoScrollBarBesideIt) {
    makeHost(100, 100);
    HWND combo = makeCombo(CBS_DROPDOWNLIST, numbered(3));
    RECT field = windowRect(combo);
    // The picture shows the host, so the field's screen position is turned into host coordinates.
    // The 2 stands for the two corners of the rectangle.
    MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&field), 2);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    const auto png = orvtest::tempDir() / "field.png";
    ASSERT_TRUE(winRenderWindowToImage(host, png.c_str()));
    const int middle = (field.top + field.bottom) / 2;
    // Collects the colours of 20 pixels to the right of the field at half its height. A single
    // colour prints as a set with one entry, so its order cannot vary, and anything drawn there
    // would add another.
    const auto read = orvtest::runTool(orvtest::kPython, {"-c",
                                                          "import sys\nfrom PIL import Image\n"
                                                          "im = Image.open(sys.argv[1]).convert('RGB')\n"
                                                          "y = int(sys.argv[3])\n"
                                                          "print(set(im.getpixel((x, y)) for x in range(int(sys.argv[2]), int(sys.argv[2]) + 20)))\n",
                                                          png.string(), std::to_string(field.right), std::to_string(middle)});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(read.out, "{(" + std::to_string(GetRValue(face)) + ", " + std::to_string(GetGValue(face)) + ", " +
                            std::to_string(GetBValue(face)) + ")}\n");
}

TEST_F(ComboList, ListOpensAboveTheFieldAtTheBottomOfTheScreen) {
    // The field's top ends up 120 - 80 = 40 pixels above the bottom of the screen. Less the field
    // itself, that is too little for the list, so it has to open upwards.
    makeHost(100, GetSystemMetrics(SM_CYSCREEN) - 120);
    HWND combo = makeCombo(CBS_DROPDOWNLIST, numbered(10), 80);
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    HWND list = GetCapture();
    ASSERT_TRUE(list);
    EXPECT_EQ(windowRect(list).bottom, windowRect(combo).top);
    SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

TEST_F(ComboList, LettersTypedTogetherFindAnItem) {
    makeHost(100, 100);
    HWND combo = makeCombo(CBS_DROPDOWNLIST, {"apple", "apricot", "banana", "blueberry", "cherry"});
    // Letters that follow each other quickly form one prefix: "b" finds banana, "bl" goes on to
    // blueberry.
    SendMessage(combo, WM_CHAR, 'b', 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    SendMessage(combo, WM_CHAR, 'l', 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 3);
    // Later, the same letter again goes on to the next item with it.
    Sleep(1100);
    SendMessage(combo, WM_CHAR, 'a', 0);
    SendMessage(combo, WM_CHAR, 'a', 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    // With the list down, typing marks the item; Enter takes it.
    Sleep(1100);
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    SendMessage(combo, WM_CHAR, 'c', 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    SendMessage(combo, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 4);
}

TEST_F(ComboList, DropDownStyleEditPassesTheListKeysOn) {
    makeHost(100, 100);
    HWND combo = makeCombo(CBS_DROPDOWN, numbered(5));
    // In this style the keyboard input goes to an edit control inside the combo box, so the keys
    // are sent there and have to reach the list from it.
    HWND edit = GetDlgItem(combo, 1001);
    ASSERT_TRUE(edit);
    SendMessage(edit, WM_KEYDOWN, VK_DOWN, 0);
    // With nothing selected before, the first step down takes item 0, even though the list is
    // closed.
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
    char text[32];
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "Entry 100");
    SendMessage(edit, WM_KEYDOWN, VK_F4, 0);
    EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
    MSG enter{edit, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    // A dialog asks this before it uses Enter for its default button. The edit may claim the key
    // only while the list is down, so the same question gets the opposite answer at the end of the
    // test.
    EXPECT_TRUE(SendMessage(edit, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTMESSAGE);
    SendMessage(edit, WM_KEYDOWN, VK_DOWN, 0);
    SendMessage(edit, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_FALSE(SendMessage(edit, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTMESSAGE);
}

TEST_F(ComboList, SimpleStyleShowsItsListBelowTheField) {
    makeHost(100, 100);
    HWND combo = makeCombo(CBS_SIMPLE, numbered(5));
    EXPECT_EQ(windowRect(combo).bottom - windowRect(combo).top, 160);  // keeps its height
    // FindWindowEx looks among the children: here the list is a child of the combo box, not a
    // pop-up.
    HWND list = FindWindowEx(combo, nullptr, "ComboLBox", nullptr);
    ASSERT_TRUE(list);
    EXPECT_TRUE(IsWindowVisible(list));
    const int itemHeight = static_cast<int>(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0));
    // Two pixels into the third row, below the border line. The press alone selects, and as
    // nothing opens or closes, selchange is the one event.
    SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 1 + 2 * itemHeight + 2));
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(g_comboEvents, (std::vector<std::string>{"selchange"}));
}

// In a dialog, Enter and Escape close the dropped list first; once it is
// up again they press the dialog's buttons.
INT_PTR CALLBACK comboDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        HWND combo = GetDlgItem(dlg, 7);
        for (const char* s : {"one", "two", "three"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        SendMessage(combo, CB_SETCURSEL, 0, 0);
        SetFocus(combo);
        // Posted, not sent: the keys wait in the queue until the dialog's own loop takes them out,
        // and that loop is what would turn Enter and Escape into button presses.
        PostMessage(combo, WM_SYSKEYDOWN, VK_DOWN, 1 << 29);
        PostMessage(combo, WM_KEYDOWN, VK_DOWN, 1);
        PostMessage(combo, WM_KEYDOWN, VK_RETURN, 1);  // takes "two", the dialog stays
        PostMessage(combo, WM_KEYDOWN, VK_F4, 1);
        PostMessage(combo, WM_KEYDOWN, VK_ESCAPE, 1);  // closes the list, the dialog stays
        PostMessage(combo, WM_KEYDOWN, VK_RETURN, 1);  // now OK
        // FALSE leaves the focus where SetFocus put it.
        return FALSE;
    }
    if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        *reinterpret_cast<int*>(GetWindowLongPtr(dlg, DWLP_USER)) =
            static_cast<int>(SendDlgItemMessage(dlg, 7, CB_GETCURSEL, 0, 0));
        // The selection has been stored by now, while the combo box still exists.
        EndDialog(dlg, LOWORD(wParam));
        return TRUE;
    }
    if (msg == WM_SETFONT) return FALSE;
    (void)lParam;
    return FALSE;
}

// Stores the caller's pointer before anything else runs, because comboDialogProc writes the result
// through it. The int must live until the dialog has ended, which a local of the modal call's
// caller does.
INT_PTR CALLBACK comboDialogStart(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) SetWindowLongPtr(dlg, DWLP_USER, lParam);
    return comboDialogProc(dlg, msg, wParam, lParam);
}

TEST(ComboListInDialog, EnterAndEscapeBelongToTheDroppedList) {
    TemplateWriter t;
    t.dialogEx(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 3, 10, 10, 160, 100, "Pick");
    t.dialogItem(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0x85, 7, 7, 7, 100, 60, "");
    t.dialogItem(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0x80, IDOK, 50, 80, 50, 14, "OK");
    t.dialogItem(WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0x80, IDCANCEL, 105, 80, 50, 14, "Cancel");
    // Tells a dialog that never stored a result from one that stored item 0.
    int chosen = -1;
    INT_PTR result =
        DialogBoxIndirectParam(nullptr, t.bytes.data(), nullptr, comboDialogStart, reinterpret_cast<LPARAM>(&chosen));
    // Had the first Enter gone to the dialog, item 0 would come back; had Escape, the result would
    // be IDCANCEL.
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(chosen, 1);
}

}  // namespace
