// Tab controls with several rows of tabs, and tree-view labels edited in
// place.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives tab and tree-view controls through window messages and reads back rectangles, label text
// and notifications. The fixture gives each test a host window, and the controls are its children,
// so their notifications arrive at the host's procedure. That procedure writes label-edit
// notifications to g_treeEvents and answers the end of an edit with g_treeAcceptEnd. SetUp resets
// both, so a refusal set by one test does not reach the next.
std::vector<std::string> g_treeEvents;
// The reply to TVN_ENDLABELEDIT: nonzero lets the tree take the new text, zero makes it keep the
// old label.
LRESULT g_treeAcceptEnd = TRUE;

LRESULT CALLBACK viewsHostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NOTIFY) {
        auto* h = reinterpret_cast<NMHDR*>(lParam);
        // The code is checked before lParam is read as NMTVDISPINFO, because other notifications
        // share only the leading NMHDR and carry different data after it.
        if (h->code == TVN_BEGINLABELEDIT || h->code == TVN_ENDLABELEDIT) {
            auto* di = reinterpret_cast<NMTVDISPINFO*>(lParam);
            // A cancelled edit arrives with a null pszText, so Escape is logged as "end
            // (cancelled)" and no string is built from a null pointer.
            g_treeEvents.push_back(std::string(h->code == TVN_BEGINLABELEDIT ? "begin " : "end ") +
                                   (di->item.pszText ? di->item.pszText : "(cancelled)"));
            // FALSE for the begin notification lets the edit start; nonzero would forbid it.
            return h->code == TVN_ENDLABELEDIT ? g_treeAcceptEnd : FALSE;
        }
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class TabsAndTree : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASS wc{};
        wc.lpfnWndProc = viewsHostProc;
        wc.lpszClassName = "ViewsHost";
        // The class is not unregistered, so in a later test of the same run this call fails and
        // the first registration goes on serving.
        RegisterClass(&wc);
        host = CreateWindowEx(0, "ViewsHost", "Views", WS_POPUP | WS_VISIBLE, 0, 0, 500, 400, nullptr, nullptr, nullptr,
                              nullptr);
        g_treeEvents.clear();
        g_treeAcceptEnd = TRUE;
    }
    // Destroying the host destroys its child controls too, which is why the tests do not destroy
    // their tabs and trees.
    void TearDown() override { DestroyWindow(host); }
    // Labels count from 1 and indexes from 0: with count 8 the last tab is "Page 8" at index 7.
    // The fixed width of 200 is what makes eight tabs too many for one row.
    HWND makeTabs(DWORD style, int count) {
        HWND tab = CreateWindowEx(0, WC_TABCONTROL, "", WS_CHILD | WS_VISIBLE | style, 10, 10, 200, 180, host, nullptr,
                                  nullptr, nullptr);
        for (int i = 0; i < count; ++i) {
            std::string text = "Page " + std::to_string(i + 1);
            TCITEM ti{};
            ti.mask = TCIF_TEXT;
            ti.pszText = text.data();
            SendMessage(tab, TCM_INSERTITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&ti));
        }
        return tab;
    }
    // The rectangle is in the tab control's client coordinates; it starts zeroed, so a failed
    // query reads as an empty rectangle.
    static RECT tabRect(HWND tab, int i) {
        RECT r{};
        SendMessage(tab, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        return r;
    }
    HWND host = nullptr;
};

TEST_F(TabsAndTree, MultilineTabsWrapIntoRowsAndTheSelectedRowMeetsThePage) {
    HWND single = makeTabs(0, 8);
    EXPECT_EQ(SendMessage(single, TCM_GETROWCOUNT, 0, 0), 1);
    HWND tab = makeTabs(TCS_MULTILINE, 8);
    int rows = static_cast<int>(SendMessage(tab, TCM_GETROWCOUNT, 0, 0));
    ASSERT_GE(rows, 2);
    RECT client;
    GetClientRect(tab, &client);
    const int height = tabRect(tab, 0).bottom - tabRect(tab, 0).top;
    // The first tab's row lies next to the page while it is selected.
    RECT page = client;
    // FALSE turns the control's rectangle into the page area left beside the tabs; TRUE would
    // compute the other way.
    SendMessage(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
    // Rows are stacked from a margin of 2, the selected one lowest. With 2 rows of height 20, for
    // example, tab 0 starts at 2 + 20 = 22 and the page at 2 + 40 = 42.
    EXPECT_EQ(tabRect(tab, 0).top, 2 + (rows - 1) * height);
    EXPECT_EQ(page.top, 2 + rows * height);  // the page starts below every row
    // Each row of several is stretched to the full width.
    EXPECT_EQ(tabRect(tab, 0).left, 2);
    int last = 7;
    EXPECT_EQ(tabRect(tab, last).right, client.right - 2);

    // Selecting a tab of the top row brings its row down to the page.
    int topTab = last;
    // Asserted because the click below proves something only if the last tab starts in the top
    // row, away from the page.
    ASSERT_EQ(tabRect(tab, topTab).top, 2);
    // A point three pixels inside the tab's corner, in client coordinates, used for both the hit
    // test and the click.
    TCHITTESTINFO ht{{tabRect(tab, topTab).left + 3, tabRect(tab, topTab).top + 3}, 0};
    EXPECT_EQ(SendMessage(tab, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&ht)), topTab);
    SendMessage(tab, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ht.pt.x, ht.pt.y));
    EXPECT_EQ(SendMessage(tab, TCM_GETCURSEL, 0, 0), topTab);
    EXPECT_EQ(tabRect(tab, topTab).top, 2 + (rows - 1) * height);
    EXPECT_LT(tabRect(tab, 0).top, tabRect(tab, topTab).top);

    // Ragged rows keep their tabs' own widths.
    HWND ragged = makeTabs(TCS_MULTILINE | TCS_RAGGEDRIGHT, 8);
    EXPECT_LT(tabRect(ragged, 7).right, client.right - 2);
    // Unstretched, the first tab is as wide as in the single-row control, so the second tab starts
    // at the same place in both.
    EXPECT_EQ(tabRect(ragged, 1).left, tabRect(single, 1).left);
}

// Runs five edits one after another on two items. Each relies on the labels left by those before
// it, and the whole notification log is compared at the end.
TEST_F(TabsAndTree, TreeLabelsAreEditedInPlace) {
    HWND tree = CreateWindowEx(0, WC_TREEVIEW, "", WS_CHILD | WS_VISIBLE | TVS_EDITLABELS | TVS_HASBUTTONS, 10, 10, 200,
                               200, host, nullptr, nullptr, nullptr);
    TVINSERTSTRUCT ins{};
    ins.hParent = TVI_ROOT;
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT;
    ins.item.pszText = const_cast<LPSTR>("Samples");
    auto root = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&ins)));
    ins.hParent = root;
    ins.item.pszText = const_cast<LPSTR>("Cell 1");
    auto child = reinterpret_cast<HTREEITEM>(SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&ins)));
    // Reads a label back from the control itself, cut to 63 characters and the terminator by the
    // buffer size.
    auto textOf = [&](HTREEITEM item) {
        char text[64] = "";
        TVITEM get{};
        get.mask = TVIF_TEXT;
        get.hItem = item;
        get.pszText = text;
        get.cchTextMax = sizeof text;
        SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&get));
        return std::string(text);
    };

    // The child is shown (its parent expands) and edited over its label.
    auto edit = reinterpret_cast<HWND>(SendMessage(tree, TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(child)));
    ASSERT_TRUE(edit);
    EXPECT_EQ(SendMessage(tree, TVM_GETEDITCONTROL, 0, 0), reinterpret_cast<LRESULT>(edit));
    // TVM_GETITEMRECT takes the item handle from the start of the same RECT it fills, so the
    // handle is stored there before the call. TRUE asks for the rectangle of the text alone, not
    // of the whole line.
    RECT label{};
    *reinterpret_cast<HTREEITEM*>(&label) = child;
    ASSERT_TRUE(SendMessage(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label)));
    RECT editRect;
    GetWindowRect(edit, &editRect);
    // GetWindowRect answers in screen coordinates, while the label is in the tree's. The RECT is
    // mapped as two points, its top left and bottom right corners.
    MapWindowPoints(nullptr, tree, reinterpret_cast<POINT*>(&editRect), 2);
    EXPECT_EQ(editRect.left, label.left);
    EXPECT_EQ(editRect.top, label.top);
    SetWindowText(edit, "Cell A");
    SendMessage(edit, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(textOf(child), "Cell A");

    // Escape cancels; TVM_ENDEDITLABELNOW ends as asked; a refused end keeps the text.
    edit = reinterpret_cast<HWND>(SendMessage(tree, TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(root)));
    SetWindowText(edit, "Lost");
    SendMessage(edit, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(textOf(root), "Samples");
    // F2 names no item, so the root is made the caret item and the tree given the focus first.
    SendMessage(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(root));
    SetFocus(tree);
    SendMessage(tree, WM_KEYDOWN, VK_F2, 0);
    edit = reinterpret_cast<HWND>(SendMessage(tree, TVM_GETEDITCONTROL, 0, 0));
    ASSERT_TRUE(edit);
    SetWindowText(edit, "Series");
    // FALSE saves the text as Return does; TRUE would cancel the edit.
    EXPECT_TRUE(SendMessage(tree, TVM_ENDEDITLABELNOW, FALSE, 0));
    EXPECT_EQ(textOf(root), "Series");
    // Stays FALSE for the rest of the test. The last edit is cancelled by the deletion, so the
    // reply no longer matters there.
    g_treeAcceptEnd = FALSE;
    edit = reinterpret_cast<HWND>(SendMessage(tree, TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(root)));
    SetWindowText(edit, "Refused");
    SendMessage(edit, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(textOf(root), "Series");
    // Deleting the item being edited cancels the editing.
    edit = reinterpret_cast<HWND>(SendMessage(tree, TVM_EDITLABEL, 0, reinterpret_cast<LPARAM>(child)));
    SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(child));
    EXPECT_FALSE(IsWindow(edit));
    // Five begin and end pairs. "end Refused" is logged because the host sees the text before
    // refusing it, and "begin Series" and "begin Cell A" show the labels accepted earlier.
    EXPECT_EQ(g_treeEvents,
              (std::vector<std::string>{"begin Cell 1", "end Cell A", "begin Samples", "end (cancelled)", "begin Samples",
                                        "end Series", "begin Series", "end Refused", "begin Cell A", "end (cancelled)"}));
}

}  // namespace
