// Standard and common controls driven by their messages, reporting their
// notifications; a window tree rendered to a PNG for a look.
#include <windows.h>

#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Creates standard and common controls as children of a host window, drives them with window
// messages and checks what they return, report and draw. A control sends its notifications to its
// parent, so hostProc turns them into short strings in this shared list, which tests compare with
// the order they expect. The fixture makes a new host and empties the list before each test, and
// tests clear it again just before a step they measure. The drawing tests render a window to a PNG
// and mostly hand it to a Python script that counts or prints pixels.
std::vector<std::string> g_events;

// Logs what the tests compare and drops what would clutter an exact comparison. The return values
// matter as much as the log, because several notifications ask the parent for permission and act
// on the answer.
LRESULT CALLBACK hostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_COMMAND:
            // The low word is the control's id and the high word its notification code, so a plain
            // press of toolbar button 10 reads "COMMAND 10/0".
            g_events.push_back("COMMAND " + std::to_string(LOWORD(wParam)) + "/" + std::to_string(HIWORD(wParam)));
            return 0;
        case WM_NOTIFY: {
            auto* h = reinterpret_cast<NMHDR*>(lParam);
            if (h->code == TTN_GETDISPINFOA) {
                auto* di = reinterpret_cast<NMTTDISPINFOA*>(lParam);
                // The text is built from the id of the tool that asks, so a test can tell which
                // button was looked up. The longest result, "Tip " and a 20-digit number, fits the
                // 80 characters of szText.
                std::strcpy(di->szText, ("Tip " + std::to_string(h->idFrom)).c_str());
                return 0;
            }
            // Focus changes and custom drawing depend on activation and repainting rather than on
            // the step under test, so they stay out of the log. Zero also tells a control that
            // offers custom drawing to draw itself as usual.
            if (h->code == NM_SETFOCUS || h->code == NM_KILLFOCUS || h->code == NM_CUSTOMDRAW) return 0;
            if (h->code == LVN_ITEMCHANGED) {
                auto* lv = reinterpret_cast<NMLISTVIEW*>(lParam);
                g_events.push_back("LVN_ITEMCHANGED " + std::to_string(lv->iItem) + " " + std::to_string(lv->uNewState));
                return 0;
            }
            // Zero answers LVN_ITEMCHANGING with consent; TRUE would forbid the change and no
            // LVN_ITEMCHANGED would follow.
            if (h->code == LVN_ITEMCHANGING || h->code == LVN_INSERTITEM) return 0;
            // Notification codes are unsigned values counted down from zero. The cast to int
            // prints NM_CLICK as -2 instead of a number above four billion, and the expected
            // strings in the tests use the same cast.
            g_events.push_back("NOTIFY " + std::to_string(h->idFrom) + " " + std::to_string(static_cast<int>(h->code)));
            // A toolbar asks before it takes a button out or puts one in, and TRUE lets it. The
            // shift-drag in the toolbar test depends on this. For the other codes logged here,
            // such as TVN_SELCHANGING or TCN_SELCHANGING, zero means that the change may go ahead.
            return h->code == TBN_QUERYINSERT || h->code == TBN_QUERYDELETE ? TRUE : 0;
        }
        case WM_HSCROLL:
        case WM_VSCROLL:
            // Keeps the scroll code from the low word and leaves out the position in the high
            // word.
            g_events.push_back(std::string(msg == WM_HSCROLL ? "HSCROLL " : "VSCROLL ") + std::to_string(LOWORD(wParam)));
            return 0;
        default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

class UserControls : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASS wc{};
        wc.lpfnWndProc = hostProc;
        wc.lpszClassName = "ControlHost";
        // A system colour can stand in for a brush handle if one is added to its index, which
        // keeps colour 0 distinct from a null brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        RegisterClass(&wc);
        host = CreateWindowEx(0, "ControlHost", "Controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 640, 480, nullptr,
                              nullptr, nullptr, nullptr);
        // Comes after the window is created, so that neither its creation nor an earlier test
        // leaves entries in the list.
        g_events.clear();
    }
    // Destroying the host destroys its child windows too, so tests need not clean up the controls
    // they make.
    void TearDown() override { DestroyWindow(host); }
    // Makes a visible child of the host. For a child window the menu parameter carries the control
    // id, and this id comes back in WM_COMMAND and in NMHDR::idFrom, which is how log entries are
    // matched to controls.
    HWND make(LPCSTR cls, DWORD style, int id, int x, int y, int cx, int cy, LPCSTR text = "") {
        return CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, host,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }
    // Presses and releases at a point in the window's own client coordinates. SendMessage returns
    // after the window has handled the message, so the results can be checked at once without a
    // message loop.
    static void click(HWND hwnd, int x, int y) {
        SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessage(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    HWND host = nullptr;
};

TEST_F(UserControls, ToolBarButtonsRowsStatesAndNotifications) {
    // The size is left at zero because TB_AUTOSIZE sets it below. CCS_ADJUSTABLE is what permits
    // the shift-drag at the end of the test.
    HWND tb = make(TOOLBARCLASSNAME, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_ADJUSTABLE | CCS_NODIVIDER, 300, 0, 0, 0, 0);
    ASSERT_TRUE(tb);
    char name[32];
    GetClassName(tb, name, sizeof(name));
    EXPECT_STREQ(name, "ToolbarWindow32");
    // Tells the bar which layout of TBBUTTON the caller uses; it has to come before buttons are
    // added.
    SendMessage(tb, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessage(tb, TB_SETBITMAPSIZE, 0, MAKELONG(16, 16));
    SendMessage(tb, TB_SETBUTTONSIZE, 0, MAKELONG(24, 22));
    // The fields are image index, command id, state, style, padding, user data and string index.
    // Messages such as TB_CHECKBUTTON take the command id (10 to 13), while TB_GETITEMRECT and
    // TB_GETBUTTON take the position (0 to 4). In a separator the first field is a width, and 0
    // leaves the default, checked below as 8.
    TBBUTTON buttons[] = {
        {0, 10, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, -1},
        {0, 0, 0, TBSTYLE_SEP, {}, 0, -1},
        {1, 11, TBSTATE_ENABLED, TBSTYLE_CHECKGROUP, {}, 0, -1},
        {2, 12, TBSTATE_ENABLED, TBSTYLE_CHECKGROUP, {}, 0, -1},
        {3, 13, TBSTATE_ENABLED, TBSTYLE_DROPDOWN, {}, 0, -1},
    };
    EXPECT_TRUE(SendMessage(tb, TB_ADDBUTTONS, 5, reinterpret_cast<LPARAM>(buttons)));
    EXPECT_EQ(SendMessage(tb, TB_BUTTONCOUNT, 0, 0), 5);
    // Gives the drop-down button a separate arrow part at its right end, which is clicked further
    // down. It is set before the rectangles are read because it affects the layout.
    SendMessage(tb, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    SendMessage(tb, TB_AUTOSIZE, 0, 0);
    RECT r0, r1, r2;
    SendMessage(tb, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r0));
    SendMessage(tb, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r1));
    SendMessage(tb, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r2));
    EXPECT_EQ(r0.left, 0);
    EXPECT_EQ(r0.right - r0.left, 24);
    EXPECT_EQ(r0.bottom - r0.top, 22);
    EXPECT_EQ(r1.right - r1.left, 8);
    // Button 0 takes 24 pixels and the separator 8, so the third item starts at 24 + 8 = 32.
    EXPECT_EQ(r2.left, 32);
    RECT bar;
    GetWindowRect(tb, &bar);
    RECT hostClient;
    GetClientRect(host, &hostClient);
    EXPECT_EQ(bar.right - bar.left, hostClient.right);  // auto-size spans the parent

    click(tb, r0.left + 5, r0.top + 5);
    click(tb, r2.left + 5, r2.top + 5);
    EXPECT_TRUE(SendMessage(tb, TB_ISBUTTONCHECKED, 11, 0));
    // Checking 12 by message clears 11 in the same group but sends no WM_COMMAND, so the list of
    // clicks below holds just the two mouse presses.
    SendMessage(tb, TB_CHECKBUTTON, 12, TRUE);
    EXPECT_FALSE(SendMessage(tb, TB_ISBUTTONCHECKED, 11, 0));  // one of a check group
    SendMessage(tb, TB_ENABLEBUTTON, 10, FALSE);
    EXPECT_EQ(SendMessage(tb, TB_GETSTATE, 10, 0), 0);
    // The prefix covers codes -700 to -709, which include TBN_BEGINDRAG (-701) and TBN_ENDDRAG
    // (-702). TBN_DROPDOWN is -710 and would not match.
    g_events.erase(std::remove_if(g_events.begin(), g_events.end(),
                                  [](const std::string& e) { return e.find("NOTIFY 300 -70") == 0; }),
                   g_events.end());  // begin/end drag of each press
    std::vector<std::string> clicks = {"COMMAND 10/0", "COMMAND 11/0"};
    EXPECT_EQ(g_events, clicks);

    g_events.clear();
    RECT r4;
    SendMessage(tb, TB_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&r4));
    click(tb, r4.right - 3, r4.top + 5);  // on the arrow
    ASSERT_FALSE(g_events.empty());
    EXPECT_EQ(g_events.front(), "NOTIFY 300 " + std::to_string(static_cast<int>(TBN_DROPDOWN)));

    // Two rows, then one again.
    RECT rows;
    // The high word TRUE lets the bar use more rows than asked if the buttons cannot be split
    // evenly. The bar's new bounds are written to the rectangle.
    SendMessage(tb, TB_SETROWS, MAKEWPARAM(2, TRUE), reinterpret_cast<LPARAM>(&rows));
    EXPECT_EQ(SendMessage(tb, TB_GETROWS, 0, 0), 2);
    SendMessage(tb, TB_SETROWS, MAKEWPARAM(1, TRUE), reinterpret_cast<LPARAM>(&rows));
    EXPECT_EQ(SendMessage(tb, TB_GETROWS, 0, 0), 1);

    // Tool tips ask the bar's parent for the text.
    auto tips = reinterpret_cast<HWND>(SendMessage(tb, TB_GETTOOLTIPS, 0, 0));
    ASSERT_TRUE(tips);
    char tip[80] = {};
    TOOLINFO ti{};
    ti.cbSize = sizeof(ti);
    ti.hwnd = tb;
    // The tool is identified by the toolbar window and the command id, not by the position. The
    // request ends up in hostProc as TTN_GETDISPINFOA with idFrom 12, which gives "Tip 12".
    ti.uId = 12;
    ti.lpszText = tip;
    SendMessage(tips, TTM_GETTEXT, sizeof(tip), reinterpret_cast<LPARAM>(&ti));
    EXPECT_STREQ(tip, "Tip 12");

    // A shift-drag of an adjustable bar moves the button.
    g_events.clear();
    // Shift is given both as key state and as MK_SHIFT in the messages, and the key is let go
    // again once the drag is over.
    winSetKeyDown(VK_SHIFT, true);
    // The press falls on button 10 and the release on button 13. The bar is back to one row, so
    // the rectangles measured earlier are used again. Button 10 was disabled above and is still
    // expected to move.
    SendMessage(tb, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(r0.left + 3, r0.top + 3));
    SendMessage(tb, WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(r4.right - 2, r4.top + 3));
    winSetKeyDown(VK_SHIFT, false);
    TBBUTTON moved{};
    SendMessage(tb, TB_GETBUTTON, 3, reinterpret_cast<LPARAM>(&moved));
    // The order was 10, separator, 11, 12, 13. With 10 taken out and put in before 13 it becomes
    // separator, 11, 12, 10, 13, so 10 is now at position 3.
    EXPECT_EQ(moved.idCommand, 10);
    // Searches the list instead of comparing it whole, since the drag also logs the questions
    // about inserting and deleting.
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "NOTIFY 300 " + std::to_string(static_cast<int>(TBN_TOOLBARCHANGE))),
              g_events.end());
}

TEST_F(UserControls, ListViewReportMode) {
    HWND lv = make(WC_LISTVIEW, LVS_REPORT | LVS_SHOWSELALWAYS, 400, 0, 0, 300, 200);
    SendMessage(lv, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP);
    LVCOLUMN col{};
    col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    col.cx = 100;
    col.pszText = const_cast<char*>("Name");
    EXPECT_EQ(SendMessage(lv, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&col)), 0);
    col.pszText = const_cast<char*>("Size");
    EXPECT_EQ(SendMessage(lv, LVM_INSERTCOLUMN, 1, reinterpret_cast<LPARAM>(&col)), 1);
    const char* names[] = {"Zeta", "alpha", "Mid"};
    for (int i = 0; i < 3; ++i) {
        LVITEM it{};
        it.mask = LVIF_TEXT | LVIF_PARAM;
        it.iItem = i;
        it.pszText = const_cast<char*>(names[i]);
        it.lParam = 100 + i;
        // The list has no sorting style, so rows stay in the order of insertion and the returned
        // index equals i.
        EXPECT_EQ(SendMessage(lv, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it)), i);
        // The same structure now names the second column. LVM_SETITEMTEXT takes the row from
        // wParam, so the rows get the sizes "0", "10" and "20".
        it.iSubItem = 1;
        std::string size = std::to_string(i * 10);
        it.pszText = size.data();
        SendMessage(lv, LVM_SETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
    }
    EXPECT_EQ(SendMessage(lv, LVM_GETITEMCOUNT, 0, 0), 3);
    LVFINDINFO find{LVFI_STRING, "ALPHA", 0, {}, 0};
    // Starting at -1 includes the first row in the search. "ALPHA" finds "alpha" at row 1 because
    // the comparison ignores case.
    EXPECT_EQ(SendMessage(lv, LVM_FINDITEM, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)), 1);
    g_events.clear();
    LVITEM state{};
    // The mask names the bits to change and the state gives their values. LVIS_FOCUSED is 1 and
    // LVIS_SELECTED is 2, so setting both in one message is expected to give a single event with
    // the new state 3.
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessage(lv, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&state));
    EXPECT_EQ(g_events, std::vector<std::string>{"LVN_ITEMCHANGED 2 3"});
    EXPECT_EQ(SendMessage(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2);
    // Sort by the data, descending.
    SendMessage(lv, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(+[](LPARAM a, LPARAM b, LPARAM) -> int {
                    return static_cast<int>(b - a);
                }));
    char text[32];
    LVITEM get{};
    get.iSubItem = 1;
    get.pszText = text;
    get.cchTextMax = sizeof(text);
    SendMessage(lv, LVM_GETITEMTEXT, 0, reinterpret_cast<LPARAM>(&get));
    // Row 0 is now "Mid", inserted as the third item with the size 2 * 10.
    EXPECT_STREQ(text, "20");
    EXPECT_EQ(SendMessage(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 0);  // the state moved along
    // A click on a row selects it only.
    g_events.clear();
    // LVM_GETITEMRECT reads the wanted part from the left field on entry and then overwrites the
    // rectangle with the result.
    RECT row{LVIR_BOUNDS, 0, 0, 0};
    SendMessage(lv, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
    // Row 0 was selected until now, so a count of 1 with the mark at row 2 shows that the old
    // selection was dropped. The press alone is expected to select the row and send NM_CLICK.
    SendMessage(lv, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, row.top + 2));
    EXPECT_EQ(SendMessage(lv, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessage(lv, LVM_GETSELECTIONMARK, 0, 0), 2);
    EXPECT_EQ(g_events.back(), "NOTIFY 400 " + std::to_string(static_cast<int>(NM_CLICK)));
    // The columns are 100 wide, so x = 120 lies in the second one. The message goes to the list
    // itself, and the event carries the list's id, 400.
    SendMessage(lv, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(120, 3));  // the header
    EXPECT_EQ(g_events.back(), "NOTIFY 400 " + std::to_string(static_cast<int>(LVN_COLUMNCLICK)));
}

TEST_F(UserControls, TreeTabTrackUpDownProgressStatusScroll) {
    HWND tree = make(WC_TREEVIEW, TVS_HASBUTTONS | TVS_LINESATROOT, 500, 0, 0, 200, 200);
    TVINSERTSTRUCT ins{};
    ins.hParent = TVI_ROOT;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM;
    ins.item.pszText = const_cast<char*>("Root");
    auto root = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&ins)));
    // The insert structure is reused, with the handle of the first item as the parent of the
    // second.
    ins.hParent = root;
    ins.item.pszText = const_cast<char*>("Leaf");
    auto leaf = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&ins)));
    EXPECT_EQ(SendMessage(tree, TVM_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(root))), leaf);
    g_events.clear();
    // Expanded before the leaf is selected, because selecting a child of a collapsed item makes
    // the tree expand the parent by itself. This way the two pairs of events come from separate
    // messages.
    SendMessage(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(leaf));
    std::vector<std::string> treeEvents = {"NOTIFY 500 " + std::to_string(static_cast<int>(TVN_ITEMEXPANDING)),
                                           "NOTIFY 500 " + std::to_string(static_cast<int>(TVN_ITEMEXPANDED)),
                                           "NOTIFY 500 " + std::to_string(static_cast<int>(TVN_SELCHANGING)),
                                           "NOTIFY 500 " + std::to_string(static_cast<int>(TVN_SELCHANGED))};
    EXPECT_EQ(g_events, treeEvents);
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_GETNEXTITEM, TVGN_CARET, 0)), leaf);

    HWND tab = make(WC_TABCONTROL, 0, 501, 210, 0, 300, 150);
    TCITEM ti{};
    ti.mask = TCIF_TEXT;
    for (const char* t : {"Image", "Region", "Options"}) {
        ti.pszText = const_cast<char*>(t);
        // The current count serves as the insert position, so each tab is appended.
        SendMessage(tab, TCM_INSERTITEM, static_cast<WPARAM>(SendMessage(tab, TCM_GETITEMCOUNT, 0, 0)), reinterpret_cast<LPARAM>(&ti));
    }
    EXPECT_EQ(SendMessage(tab, TCM_GETCURSEL, 0, 0), 0);
    RECT second;
    SendMessage(tab, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    g_events.clear();
    SendMessage(tab, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(second.left + 3, second.top + 3));
    EXPECT_EQ(SendMessage(tab, TCM_GETCURSEL, 0, 0), 1);
    std::vector<std::string> tabEvents = {"NOTIFY 501 " + std::to_string(static_cast<int>(TCN_SELCHANGING)),
                                          "NOTIFY 501 " + std::to_string(static_cast<int>(TCN_SELCHANGE))};
    EXPECT_EQ(g_events, tabEvents);
    RECT page{0, 0, 300, 150};
    // FALSE turns the control's rectangle into the area left for the page. Its top moves down
    // because the row of tabs takes up space there.
    SendMessage(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
    EXPECT_GT(page.top, 0);

    HWND track = make(TRACKBAR_CLASS, TBS_AUTOTICKS, 502, 0, 210, 200, 30);
    SendMessage(track, TBM_SETRANGEMIN, FALSE, 0);
    SendMessage(track, TBM_SETRANGEMAX, FALSE, 10000);
    SendMessage(track, TBM_SETLINESIZE, 0, 100);
    SendMessage(track, TBM_SETPAGESIZE, 0, 1000);
    g_events.clear();
    SendMessage(track, WM_KEYDOWN, VK_RIGHT, 0);
    SendMessage(track, WM_KEYDOWN, VK_NEXT, 0);
    // From 0, one line of 100 and one page of 1000 give 1100.
    EXPECT_EQ(SendMessage(track, TBM_GETPOS, 0, 0), 1100);
    // Code 1 is TB_LINEDOWN, 3 is TB_PAGEDOWN and 8 is TB_ENDTRACK, so each key is expected to
    // report its step and then the end of the movement. A trackbar without TBS_VERT is horizontal
    // and reports through WM_HSCROLL.
    std::vector<std::string> trackEvents = {"HSCROLL 1", "HSCROLL 8", "HSCROLL 3", "HSCROLL 8"};
    EXPECT_EQ(g_events, trackEvents);

    HWND edit = make("Edit", WS_BORDER, 503, 210, 210, 60, 20);
    // Made without a size: once it gets its buddy, UDS_ALIGNRIGHT places it at the edit's right
    // edge. UDS_SETBUDDYINT makes it write its position into the edit as text.
    HWND spin = make(UPDOWN_CLASS, UDS_SETBUDDYINT | UDS_ALIGNRIGHT, 504, 0, 0, 0, 0);
    SendMessage(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
    SendMessage(spin, UDM_SETRANGE32, 0, 5);
    SendMessage(spin, UDM_SETPOS32, 0, 4);
    SendMessage(spin, WM_KEYDOWN, VK_UP, 0);
    SendMessage(spin, WM_KEYDOWN, VK_UP, 0);
    // The first key takes 4 to 5 and the second stays at the upper limit, since the control has no
    // UDS_WRAP.
    EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), 5);
    char value[16];
    GetWindowText(edit, value, sizeof(value));
    EXPECT_STREQ(value, "5");
    // Quick clicks on the lower arrow: the second comes as a double click and steps too.
    RECT arrows{};
    GetClientRect(spin, &arrows);
    // Two pixels above the bottom edge, in the middle of the width, which lies in the lower arrow.
    const LPARAM lower = MAKELPARAM(arrows.right / 2, arrows.bottom - 2);
    SendMessage(spin, WM_LBUTTONDOWN, MK_LBUTTON, lower);
    SendMessage(spin, WM_LBUTTONUP, 0, lower);
    SendMessage(spin, WM_LBUTTONDBLCLK, MK_LBUTTON, lower);
    SendMessage(spin, WM_LBUTTONUP, 0, lower);
    // The press takes 5 to 4 and the double click 4 to 3.
    EXPECT_EQ(SendMessage(spin, UDM_GETPOS32, 0, 0), 3);
    // Each half shows its arrow.
    ShowWindow(host, SW_SHOW);
    // Paints the control now, so that its pixels can be read from the screen right after.
    UpdateWindow(spin);
    HDC spinDc = GetDC(spin);
    int upper = 0, lowerInk = 0;
    const int half = arrows.bottom / 2;
    for (int y = 0; y < arrows.bottom; ++y)
        for (int x = 2; x < arrows.right - 2; ++x) {
            // With a height of 20, half is 10 and the rows counted are 2 to 7 for the upper arrow
            // and 12 to 17 for the lower one. Borders could share the arrow's colour, so they are
            // left out, as are two columns at each side.
            const bool inside = (y > 1 && y < half - 2) || (y > half + 1 && y < arrows.bottom - 2);  // not the edges
            if (inside && GetPixel(spinDc, x, y) == GetSysColor(COLOR_BTNTEXT)) (y < half ? upper : lowerInk)++;
        }
    ReleaseDC(spin, spinDc);
    EXPECT_GT(upper, 2);
    EXPECT_GT(lowerInk, 2);

    HWND progress = make(PROGRESS_CLASS, 0, 505, 0, 250, 200, 16);
    SendMessage(progress, PBM_SETRANGE32, 0, 50);
    SendMessage(progress, PBM_SETSTEP, 20, 0);
    SendMessage(progress, PBM_STEPIT, 0, 0);
    SendMessage(progress, PBM_STEPIT, 0, 0);
    // Two steps of 20 stay inside the range of 0 to 50.
    EXPECT_EQ(SendMessage(progress, PBM_GETPOS, 0, 0), 40);

    HWND status = CreateStatusWindow(WS_CHILD | WS_VISIBLE, "Ready", host, 59393);
    // Right edges of the parts, not widths; -1 extends the last part to the end of the bar.
    int parts[] = {100, 200, -1};
    EXPECT_TRUE(SendMessage(status, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts)));
    SendMessage(status, SB_SETTEXT, 1, reinterpret_cast<LPARAM>("x=12"));
    char part[32];
    // The low word of the result is the length of the text; the high word holds how the part is
    // drawn and is left out.
    EXPECT_EQ(LOWORD(SendMessage(status, SB_GETTEXT, 1, reinterpret_cast<LPARAM>(part))), 4);
    EXPECT_STREQ(part, "x=12");
    RECT sr;
    GetWindowRect(status, &sr);
    RECT hr;
    GetWindowRect(host, &hr);
    POINT bottom{0, 0};
    ClientToScreen(host, &bottom);
    RECT hostClient;
    GetClientRect(host, &hostClient);
    EXPECT_EQ(sr.bottom, bottom.y + hostClient.bottom);  // along the bottom of the parent

    // The scroll bars of a window appear when the range needs them.
    HWND view = make("Static", 0, 506, 300, 200, 100, 100);
    RECT before;
    GetClientRect(view, &before);
    SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 199, 50, 175, 0};
    // The range 0 to 199 with a page of 50 allows positions up to 199 - 50 + 1 = 150, so the 175
    // asked for becomes 150.
    EXPECT_EQ(SetScrollInfo(view, SB_VERT, &si, TRUE), 150);  // clamped to max - page + 1
    RECT after;
    GetClientRect(view, &after);
    // The page is smaller than the range, so the vertical bar appears and takes its width from the
    // client area.
    EXPECT_EQ(after.right, before.right - GetSystemMetrics(SM_CXVSCROLL));
    SCROLLINFO back{sizeof(back), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(view, SB_VERT, &back);
    EXPECT_EQ(back.nPos, 150);
    EXPECT_EQ(back.nPage, 50u);
}

// What an edit control shows of its selection: the selected letters on the
// highlight while it has the focus, nothing marked without it, and the caret
// where the selection is empty.
TEST_F(UserControls, EditShowsItsSelectionAndCaretWhileFocused) {
    // Dots: the middle row of the line runs clear of their ink.
    HWND edit = make("Edit", WS_BORDER, 610, 20, 20, 200, 24, "........");
    HWND other = make("Button", BS_PUSHBUTTON, 611, 20, 60, 80, 24, "Other");
    ASSERT_TRUE(edit && other);
    RECT inEdit{};
    GetWindowRect(edit, &inEdit);
    // A RECT is laid out as two points, so mapping 2 points moves it from screen to host client
    // coordinates.
    MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&inEdit), 2);
    // The number of pixels of a colour across the edit's middle row.
    auto countAcross = [&](const std::string& name, COLORREF colour) {
        // Waiting messages are dispatched first, so that repaints caused by a new focus or
        // selection are done before the picture is taken.
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
        const auto png = orvtest::tempDir() / (name + ".png");
        EXPECT_TRUE(winRenderWindowToImage(host, png.c_str()));
        POINT origin{0, 0};
        ClientToScreen(host, &origin);
        RECT frame{};
        GetWindowRect(host, &frame);
        // The picture starts at the corner of the window, frame and caption included, while the
        // edit's rectangle counts from the client area. These offsets make up the difference.
        const int dx = origin.x - frame.left, dy = origin.y - frame.top;
        // The script counts the matching pixels in one row between the edit's left and right
        // edges. A COLORREF keeps red in its lowest byte, so the script takes red from c & 255 and
        // blue from c >> 16. The edit spans y = 20 to 44, which makes the row 32 plus dy.
        const auto r = orvtest::runTool(
            orvtest::kPython,
            {"-c",
             "import sys\nfrom PIL import Image\nim = Image.open(sys.argv[1]).convert('RGB')\n"
             "x0, x1, y, c = map(int, sys.argv[2:6])\n"
             "want = (c & 255, (c >> 8) & 255, c >> 16)\n"
             "print(sum(1 for x in range(x0, x1) if im.getpixel((x, y)) == want))\n",
             png.string(), std::to_string(inEdit.left + dx), std::to_string(inEdit.right + dx),
             std::to_string((inEdit.top + inEdit.bottom) / 2 + dy), std::to_string(colour)});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return std::atoi(r.out.c_str());
    };
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, 4);
    const int marked = countAcross("selected", highlight);
    EXPECT_GT(marked, 8);
    SendMessage(edit, EM_SETSEL, 0, 8);
    // With twice as many letters selected the band must grow by more than 8 pixels, so a highlight
    // of fixed width would not pass.
    EXPECT_GT(countAcross("all selected", highlight), marked + 8);
    SetFocus(other);
    EXPECT_EQ(countAcross("unfocused", highlight), 0);
    // The caret: one dark column past the last dot.
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 8, 8);
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    const int withCaret = countAcross("caret", ink);
    SetFocus(other);
    // Other pixels in the text colour, if the row has any, appear in both counts and cancel out.
    // The difference of one is the caret's column.
    EXPECT_EQ(countAcross("no caret", ink), withCaret - 1);
}

// A check box or radio button with the focus marks its label, so that the
// keyboard's place shows; without the focus it shows no mark.
TEST_F(UserControls, FocusedCheckBoxAndRadioButtonMarkTheirLabel) {
    HWND other = make("Button", BS_PUSHBUTTON, 620, 20, 100, 80, 24, "Other");
    // The casts give both styles one type, as the braced list needs. The value also goes into the
    // file names, which keeps the pictures of the two kinds apart.
    for (DWORD kind : {DWORD(BS_AUTOCHECKBOX), DWORD(BS_AUTORADIOBUTTON)}) {
        HWND box = make("Button", kind | WS_TABSTOP, 621, 20, 20, 160, 20, "Calibrate");
        ASSERT_TRUE(box && other);
        // Moves the focus before rendering the box alone, so the two pictures differ in who has
        // the focus and not in what surrounds the box.
        auto picture = [&](const std::string& name, HWND focus) {
            SetFocus(focus);
            const auto png = orvtest::tempDir() / (name + std::to_string(kind) + ".png");
            EXPECT_TRUE(winRenderWindowToImage(box, png.c_str()));
            return png;
        };
        const auto focused = picture("focused", box), plain = picture("plain", other);
        // Counts the pixels that differ between the two pictures. The test asks for more than 20
        // and leaves the form of the mark open.
        const auto r = orvtest::runTool(
            orvtest::kPython,
            {"-c",
             "import sys\nfrom PIL import Image, ImageChops\n"
             "a, b = (Image.open(p).convert('RGB') for p in sys.argv[1:3])\n"
             "print(sum(1 for p in ImageChops.difference(a, b).getdata() if p != (0, 0, 0)))\n",
             focused.string(), plain.string()});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_GT(std::atoi(r.out.c_str()), 20) << "kind " << kind;
        // The next kind is made with the same id and in the same place, so the first one has to
        // go.
        DestroyWindow(box);
    }
}

TEST_F(UserControls, WindowTreeRendersToPng) {
    HWND group = make("Button", BS_GROUPBOX, 600, 10, 10, 300, 200, "Measurement");
    ASSERT_TRUE(group);
    make("Button", BS_AUTOCHECKBOX, 601, 20, 40, 150, 20, "Calibrate");
    HWND ok = make("Button", BS_DEFPUSHBUTTON, IDOK, 20, 150, 80, 24, "OK");
    HWND edit = make("Edit", WS_BORDER, 602, 20, 70, 150, 22);
    SetWindowText(edit, "12.5 um");
    HWND list = make("ListBox", WS_BORDER | LBS_NOTIFY, 603, 330, 10, 150, 120);
    for (const char* s : {"Line", "Rectangle", "Ellipse"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendMessage(list, LB_SETCURSEL, 1, 0);
    make(PROGRESS_CLASS, 0, 604, 330, 150, 150, 16);
    // No range is set, so the default of 0 to 100 applies and the bar is 60 percent full.
    SendMessage(GetDlgItem(host, 604), PBM_SETPOS, 60, 0);
    make("Static", SS_LEFT, 605, 20, 110, 200, 20, "Rendered offscreen");
    ASSERT_TRUE(ok);

    // Written beside the test binaries rather than to the temporary directory, so the picture can
    // be looked at after the run.
    std::filesystem::path dir = orvtest::binDir() / "test-artefacts";
    std::filesystem::create_directories(dir);
    std::filesystem::path png = dir / "user_window_tree.png";
    // Removes the result of an earlier run, so the checks below cannot pass on an old file. A
    // missing file is no error here.
    std::filesystem::remove(png);
    ASSERT_TRUE(winRenderWindowToImage(host, png.string().c_str()));
    std::string bytes = orvtest::readFile(png);
    ASSERT_GT(bytes.size(), 100u);
    // A PNG starts with one non-ASCII byte, followed by the letters "PNG" at positions 1 to 3.
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
}

}  // namespace

namespace {

// A window that paints its client area red.
LRESULT CALLBACK redProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_PAINT) return DefWindowProc(hwnd, msg, wParam, lParam);
    PAINTSTRUCT ps;
    // BeginPaint also marks the area as painted; without it the window would keep getting
    // WM_PAINT.
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &r, red);
    DeleteObject(red);
    EndPaint(hwnd, &ps);
    return 0;
}

// A group box made before the control it frames lies over that control in
// the z-order: the mouse still reaches the control, and the box's own
// empty middle passes it on to the window under the box.
TEST_F(UserControls, AGroupBoxLetsTheMouseThroughToWhatItFrames) {
    HWND box = CreateWindowEx(0, "Button", "Methods", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 10, 10, 200, 100, host,
                              nullptr, nullptr, nullptr);
    HWND button = CreateWindowEx(0, "Button", "Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 30, 40, 60, 24, host,
                                 nullptr, nullptr, nullptr);
    ASSERT_TRUE(box && button);
    // In host coordinates the box covers x 10 to 210 and y 10 to 110, the button x 30 to 90 and y
    // 40 to 64. The first point is in both, the second in the box alone. WindowFromPoint expects
    // screen coordinates, hence the conversion.
    POINT onButton{50, 50}, inBox{150, 80};
    ClientToScreen(host, &onButton);
    ClientToScreen(host, &inBox);
    EXPECT_EQ(WindowFromPoint(onButton), button);
    EXPECT_EQ(WindowFromPoint(inBox), host);
}

// A black frame static over a window, inside it and a pixel larger (as a
// control frames itself): the window shows through the frame and takes
// the mouse, unless the static asks for clicks (SS_NOTIFY).
TEST_F(UserControls, FrameStaticsShowAndPassOnWhatLiesUnderThem) {
    WNDCLASS wc{};
    wc.lpfnWndProc = redProc;
    wc.lpszClassName = "RedPane";
    RegisterClass(&wc);
    HWND pane = CreateWindowEx(0, "RedPane", "", WS_CHILD | WS_VISIBLE, 40, 30, 100, 80, host, nullptr, nullptr, nullptr);
    // Placed at -1,-1 and two pixels larger than the pane, so the static's own border falls
    // outside the pane and is clipped. The black frame inside that border lands on the pane's
    // outermost pixels.
    HWND frame = CreateWindowEx(0, "Static", "", WS_CHILD | WS_VISIBLE | WS_BORDER | SS_BLACKFRAME, -1, -1, 102, 82,
                                pane, nullptr, nullptr, nullptr);
    ASSERT_TRUE(pane && frame);
    POINT middle{50, 40};
    ClientToScreen(pane, &middle);
    EXPECT_EQ(WindowFromPoint(middle), pane);
    // Changing the style alone must be enough to alter which window is hit: the same point now
    // gives the static.
    SetWindowLongPtr(frame, GWL_STYLE, GetWindowLongPtr(frame, GWL_STYLE) | SS_NOTIFY);
    EXPECT_EQ(WindowFromPoint(middle), frame);
    // Takes the style bit away again before the picture is made. The cast comes before the
    // complement, so the mask keeps the upper bits of the wider type.
    SetWindowLongPtr(frame, GWL_STYLE, GetWindowLongPtr(frame, GWL_STYLE) & ~LONG_PTR(SS_NOTIFY));

    UpdateWindow(host);
    const std::filesystem::path png = orvtest::tempDir() / "frame.png";
    ASSERT_TRUE(winRenderWindowToImage(host, png.string().c_str()));
    RECT pane_{}, host_{};
    GetWindowRect(pane, &pane_);
    GetWindowRect(host, &host_);
    // Both rectangles are in screen coordinates, so their difference is the pane's place within
    // the picture of the host window.
    const int x = pane_.left - host_.left, y = pane_.top - host_.top;
    // The script reads the arguments after the file name as x, y pairs and prints each pixel as
    // hex. The points are the pane's middle, its column 0 and its column 1, which should be red,
    // black and red.
    const auto r = orvtest::runTool(
        orvtest::kPython,
        {"-c",
         "import sys; from PIL import Image; i = Image.open(sys.argv[1]).convert('RGB'); "
         "print(*['%02x%02x%02x' % i.getpixel((int(a), int(b))) for a, b in zip(sys.argv[2::2], sys.argv[3::2])])",
         png.string(), std::to_string(x + 50), std::to_string(y + 40), std::to_string(x), std::to_string(y + 40),
         std::to_string(x + 1), std::to_string(y + 40)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "ff0000 000000 ff0000\n") << "the inside, the frame at the pane's edge, inside the frame";
}

}  // namespace
