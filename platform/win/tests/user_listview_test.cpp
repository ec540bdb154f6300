// The list view in its four views: where items lie (a case table per
// view), hit testing, scrolling, label editing, and the views rendered to
// a picture whose pixels are read back with Python's Pillow.
#include <windows.h>

#include <gtest/gtest.h>
#include <orvtest/orvtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Label editing notifications in order of arrival, such as "begin 1 Item 1". SetUp clears the
// list, since it outlives each test.
std::vector<std::string> g_lvEvents;
// How the parent answers LVN_BEGINLABELEDIT and LVN_ENDLABELEDIT.
LRESULT g_refuseBegin = FALSE;
LRESULT g_acceptEnd = TRUE;
// The editor's handle as the parent saw it during LVN_BEGINLABELEDIT; the test compares it with
// the handle LVM_EDITLABEL returns.
HWND g_editDuringBegin = nullptr;

LRESULT CALLBACK listHostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NOTIFY) {
        auto* h = reinterpret_cast<NMHDR*>(lParam);
        // A nonzero answer here refuses the edit, whereas for LVN_ENDLABELEDIT below a nonzero
        // answer accepts the text. The two globals therefore have opposite senses.
        if (h->code == LVN_BEGINLABELEDIT) {
            auto* di = reinterpret_cast<NMLVDISPINFO*>(lParam);
            g_lvEvents.push_back("begin " + std::to_string(di->item.iItem) + " " + di->item.pszText);
            g_editDuringBegin = reinterpret_cast<HWND>(SendMessage(h->hwndFrom, LVM_GETEDITCONTROL, 0, 0));
            return g_refuseBegin;
        }
        if (h->code == LVN_ENDLABELEDIT) {
            // The text pointer is null when the edit was cancelled, which has to be checked before
            // building the string.
            auto* di = reinterpret_cast<NMLVDISPINFO*>(lParam);
            g_lvEvents.push_back("end " + std::to_string(di->item.iItem) + " " +
                                 (di->item.pszText ? di->item.pszText : "(cancelled)"));
            return g_acceptEnd;
        }
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Square images of one colour each.
HIMAGELIST colouredImages(int size, const std::vector<COLORREF>& colours) {
    // Created without a mask, which is why ImageList_Add below gets a null mask bitmap.
    HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR24, static_cast<int>(colours.size()), 0);
    HDC screen = GetDC(nullptr);
    for (COLORREF c : colours) {
        HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
        HDC dc = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        HBRUSH brush = CreateSolidBrush(c);
        RECT r{0, 0, size, size};
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        // The bitmap is taken out of the DC before ImageList_Add reads it, because a bitmap
        // selected into a DC cannot be used freely elsewhere.
        SelectObject(dc, old);
        DeleteDC(dc);
        ImageList_Add(list, bitmap, nullptr);
        // The image list keeps its own copy of the pixels, so the bitmap can go after each round.
        DeleteObject(bitmap);
    }
    ReleaseDC(nullptr, screen);
    return list;
}

// Item i gets image i % 3 in makeList, and the rendering test works out its expected colours the
// same way.
const std::vector<COLORREF> kImageColours = {RGB(200, 30, 30), RGB(30, 160, 30), RGB(40, 40, 210)};

class ListViewViews : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASS wc{};
        wc.lpfnWndProc = listHostProc;
        wc.lpszClassName = "ListViewHost";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        RegisterClass(&wc);
        host = CreateWindowEx(0, "ListViewHost", "List views", WS_POPUP | WS_VISIBLE, 0, 0, 1040, 420, nullptr, nullptr,
                              nullptr, nullptr);
        large = colouredImages(32, kImageColours);
        small = colouredImages(16, kImageColours);
        // The notification globals outlive a test, so each test begins with an empty log, editing
        // allowed and new labels accepted.
        g_lvEvents.clear();
        g_refuseBegin = FALSE;
        g_acceptEnd = TRUE;
    }
    void TearDown() override {
        DestroyWindow(host);
        ImageList_Destroy(large);
        ImageList_Destroy(small);
    }

    // A list view of `count` items "Item 0", "Item 1", ... with images
    // cycling through the three colours.
    HWND makeList(DWORD view, int x, int y, int cx, int cy, int count, int id = 1) {
        // For a child window the menu argument carries the control's id. LVS_SHOWSELALWAYS keeps
        // the selection drawn while the list lacks the focus, which the rendering test reads back.
        HWND lv = CreateWindowEx(0, WC_LISTVIEW, "", WS_CHILD | WS_VISIBLE | view | LVS_SHOWSELALWAYS, x, y, cx, cy, host,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        SendMessage(lv, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(large));
        SendMessage(lv, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(small));
        LVCOLUMN col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.cx = 110;
        // pszText is not const because the same structure also serves for reading text back;
        // inserting a column only reads it.
        col.pszText = const_cast<LPSTR>("Name");
        SendMessage(lv, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&col));
        col.pszText = const_cast<LPSTR>("Size");
        col.cx = 60;
        SendMessage(lv, LVM_INSERTCOLUMN, 1, reinterpret_cast<LPARAM>(&col));
        for (int i = 0; i < count; ++i) {
            // The string lives for one round of the loop, which is enough because the list view
            // stores its own copy of the text during the insert.
            std::string text = "Item " + std::to_string(i);
            LVITEM it{};
            it.mask = LVIF_TEXT | LVIF_IMAGE;
            it.iItem = i;
            it.iImage = i % 3;
            it.pszText = text.data();
            SendMessage(lv, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it));
            std::string size = std::to_string(i * 10) + " KB";
            // The same structure is reused for the second column. Item 3, for example, gets "Item
            // 3" and "30 KB".
            it.iSubItem = 1;
            it.pszText = size.data();
            SendMessage(lv, LVM_SETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
        }
        return lv;
    }

    static RECT itemRect(HWND lv, int i, int part) {
        RECT r{};
        // LVM_GETITEMRECT takes the wanted part (bounds, icon or label) in the left field and then
        // overwrites the rectangle with the answer.
        r.left = part;
        SendMessage(lv, LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        return r;
    }
    static POINT position(HWND lv, int i) {
        // Starts at (-1, -1) so that a message that fills nothing in is not mistaken for the
        // origin.
        POINT p{-1, -1};
        SendMessage(lv, LVM_GETITEMPOSITION, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&p));
        return p;
    }
    // Returns the item's index, or -1 when the point meets none; the flags tell which part was
    // met.
    static int hit(HWND lv, POINT p, UINT* flags = nullptr) {
        LVHITTESTINFO ht{};
        ht.pt = p;
        int i = static_cast<int>(SendMessage(lv, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&ht)));
        if (flags) *flags = ht.flags;
        return i;
    }
    static POINT centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    HWND host = nullptr;
    HIMAGELIST large = nullptr;
    HIMAGELIST small = nullptr;
};

// Where items lie in each view: the grid column and row of an item, in
// cells of the view's spacing.
struct PlaceCase {
    const char* name;
    DWORD style;      // view and alignment
    int cx, cy;       // the list view's size; a negative height counts rows
    int item;
    int column, row;  // expected place in the grid
};

// In rows of three, item 7 lies in column 7 % 3 = 1 and row 7 / 3 = 2. The list view fills
// downwards instead: with six rows, item 13 lies in column 13 / 6 = 2 and row 13 % 6 = 1.
const PlaceCase kPlaces[] = {
    // Icon view, aligned to the top: rows of 300 / 80 = 3 cells.
    {"icon first", LVS_ICON, 300, 400, 0, 0, 0},
    {"icon end of row", LVS_ICON, 300, 400, 2, 2, 0},
    {"icon wraps", LVS_ICON, 300, 400, 3, 0, 1},
    {"icon third row", LVS_ICON, 300, 400, 7, 1, 2},
    // Aligned to the left: columns of 200 / 70 = 2 cells.
    {"icon left-aligned down", LVS_ICON | LVS_ALIGNLEFT, 600, 200, 1, 0, 1},
    {"icon left-aligned next column", LVS_ICON | LVS_ALIGNLEFT, 600, 200, 2, 1, 0},
    // Small icons: rows as wide as the list allows.
    {"small first", LVS_SMALLICON, 300, 400, 0, 0, 0},
    {"small second", LVS_SMALLICON, 300, 400, 1, 1, 0},
    // List: columns of rows, top to bottom first.
    {"list first", LVS_LIST, 400, -6, 0, 0, 0},
    {"list down", LVS_LIST, 400, -6, 1, 0, 1},
    {"list next column", LVS_LIST, 400, -6, 6, 1, 0},
    {"list third column", LVS_LIST, 400, -6, 13, 2, 1},
    // Report: one row an item.
    {"report first", LVS_REPORT, 300, 400, 0, 0, 0},
    {"report fifth", LVS_REPORT, 300, 400, 4, 0, 4},
};

TEST_F(ListViewViews, ItemsTakeTheirPlacesInEachView) {
    HWND probe = makeList(LVS_REPORT, 0, 0, 100, 100, 1);
    // The row height depends on the font, so a throwaway report list measures it. The cases with a
    // negative height need it to ask for a number of rows.
    const int rowHeight = itemRect(probe, 0, LVIR_BOUNDS).bottom - itemRect(probe, 0, LVIR_BOUNDS).top;
    DestroyWindow(probe);
    for (const PlaceCase& c : kPlaces) {
        SCOPED_TRACE(c.name);
        // A height of -6 becomes six and a half rows, enough for six whole ones but not a seventh.
        // LVS_NOSCROLL keeps scroll bars from taking space, and 14 items make item 13 exist.
        HWND lv = makeList(c.style | LVS_NOSCROLL, 0, 0, c.cx, c.cy < 0 ? -c.cy * rowHeight + rowHeight / 2 : c.cy, 14);
        // Sent to every view for simplicity of the table, but the expected cell of 80 by 70 is
        // used only for the icon view; the others replace it below.
        SendMessage(lv, LVM_SETICONSPACING, 0, MAKELPARAM(80, 70));
        SendMessage(lv, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(120, 0));  // the list view's columns
        DWORD view = c.style & LVS_TYPEMASK;
        RECT first = itemRect(lv, 0, LVIR_BOUNDS);
        SIZE cell{80, 70};
        if (view == LVS_SMALLICON) {
            // TRUE asks for the small-icon spacing, which comes back packed as width in the low
            // word and height in the high word.
            LONG spacing = static_cast<LONG>(SendMessage(lv, LVM_GETITEMSPACING, TRUE, 0));
            cell = {LOWORD(spacing), HIWORD(spacing)};
        } else if (view == LVS_LIST) {
            cell = {120, first.bottom - first.top};
        } else if (view == LVS_REPORT) {
            // The cell has no width because each report item is expected in column 0.
            cell = {0, first.bottom - first.top};
        }
        // In the report view the header takes the top of the client area, so places count from the
        // first row's top edge.
        POINT origin = view == LVS_REPORT ? POINT{0, first.top} : POINT{0, 0};
        POINT p = position(lv, c.item);
        EXPECT_EQ(p.x, origin.x + c.column * cell.cx);
        EXPECT_EQ(p.y, origin.y + c.row * cell.cy);
        // Every item's icon and label hit that item.
        UINT flags = 0;
        EXPECT_EQ(hit(lv, centre(itemRect(lv, c.item, LVIR_LABEL)), &flags), c.item);
        EXPECT_EQ(flags, static_cast<UINT>(LVHT_ONITEMLABEL));
        if (view != LVS_REPORT) {
            EXPECT_EQ(hit(lv, centre(itemRect(lv, c.item, LVIR_ICON)), &flags), c.item);
            EXPECT_EQ(flags, static_cast<UINT>(LVHT_ONITEMICON));
        }
        DestroyWindow(lv);
    }
}

TEST_F(ListViewViews, IconViewPartsSitInTheirCell) {
    // At 400 pixels wide and 90 a cell, all four items fit in one row, so item 1's cell runs from
    // x = 90 to 180.
    HWND lv = makeList(LVS_ICON, 0, 0, 400, 300, 4);
    SendMessage(lv, LVM_SETICONSPACING, 0, MAKELPARAM(90, 76));
    // The icon is centred at the top of the cell, the label below it.
    RECT icon = itemRect(lv, 1, LVIR_ICON);
    // The 32-pixel icon leaves 58 of the cell's 90 pixels free, 29 on each side, so its left edge
    // is at 90 + 29 = 119.
    EXPECT_EQ(icon.left, 90 + (90 - 32) / 2);
    EXPECT_EQ(icon.top, 2);
    EXPECT_EQ(icon.right - icon.left, 32);
    RECT label = itemRect(lv, 1, LVIR_LABEL);
    // Two pixels of gap, a 32-pixel icon and two more of gap put the label's top at 36.
    EXPECT_EQ(label.top, icon.bottom + 2);
    EXPECT_EQ((label.left + label.right) / 2, 90 + 45);
    RECT bounds = itemRect(lv, 1, LVIR_BOUNDS);
    EXPECT_EQ(bounds.top, 0);
    EXPECT_EQ(bounds.bottom, label.bottom);
    // Between the cells nothing is hit.
    EXPECT_EQ(hit(lv, {icon.left - 20, icon.top + 4}), -1);

    // An item moved by hand keeps its place until the view is arranged.
    EXPECT_TRUE(SendMessage(lv, LVM_SETITEMPOSITION, 2, MAKELPARAM(250, 160)));
    EXPECT_EQ(position(lv, 2).x, 250);
    EXPECT_EQ(position(lv, 2).y, 160);
    EXPECT_EQ(hit(lv, centre(itemRect(lv, 2, LVIR_ICON))), 2);
    EXPECT_TRUE(SendMessage(lv, LVM_ARRANGE, LVA_DEFAULT, 0));
    // Arranging returns item 2 to the third cell of the first row: 2 * 90 = 180.
    EXPECT_EQ(position(lv, 2).x, 180);
    EXPECT_EQ(position(lv, 2).y, 0);
    // Report and list views have no free places.
    SetWindowLongPtr(lv, GWL_STYLE, (GetWindowLongPtr(lv, GWL_STYLE) & ~LVS_TYPEMASK) | LVS_REPORT);
    // The view was switched on the living window by changing its style. The type bits form one
    // value rather than separate flags, so they are cleared before LVS_REPORT goes in.
    EXPECT_FALSE(SendMessage(lv, LVM_SETITEMPOSITION, 2, MAKELPARAM(250, 160)));
    EXPECT_FALSE(SendMessage(lv, LVM_ARRANGE, LVA_DEFAULT, 0));
}

TEST_F(ListViewViews, EachViewScrollsItsOwnWay) {
    // Report: by rows, down.
    HWND report = makeList(LVS_REPORT, 0, 0, 300, 150, 40, 1);
    int perPage = static_cast<int>(SendMessage(report, LVM_GETCOUNTPERPAGE, 0, 0));
    ASSERT_GT(perPage, 2);
    // makeList did not ask for this style bit; the control sets it itself once 40 rows do not fit.
    EXPECT_TRUE(GetWindowLongPtr(report, GWL_STYLE) & WS_VSCROLL);
    EXPECT_TRUE(SendMessage(report, LVM_ENSUREVISIBLE, 30, FALSE));
    // Scrolls just far enough for item 30 to become the last whole row. With 7 rows a page, for
    // example, the top would be 30 - 7 + 1 = 24.
    EXPECT_EQ(SendMessage(report, LVM_GETTOPINDEX, 0, 0), 30 - perPage + 1);
    RECT row = itemRect(report, 30, LVIR_BOUNDS);
    RECT client;
    GetClientRect(report, &client);
    EXPECT_LE(row.bottom, client.bottom);
    SendMessage(report, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessage(report, LVM_GETTOPINDEX, 0, 0), 0);
    SendMessage(report, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(SendMessage(report, LVM_GETTOPINDEX, 0, 0), 1);
    SendMessage(report, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(SendMessage(report, LVM_GETTOPINDEX, 0, 0), 40 - perPage);  // no further than the last row

    // List: by columns, across.
    HWND list = makeList(LVS_LIST, 0, 200, 300, 100, 40, 2);
    SendMessage(list, LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(100, 0));
    // A page of 300 pixels holds three columns of 100, so a third of the page count is the number
    // of rows in a column.
    int rows = static_cast<int>(SendMessage(list, LVM_GETCOUNTPERPAGE, 0, 0)) / 3;
    ASSERT_GT(rows, 0);
    EXPECT_TRUE(GetWindowLongPtr(list, GWL_STYLE) & WS_HSCROLL);
    SendMessage(list, LVM_SCROLL, 150, 0);  // rounds up to whole columns
    // Column 2 is now at the left edge, and its first item has index 2 * rows because each column
    // before it is full.
    EXPECT_EQ(SendMessage(list, LVM_GETTOPINDEX, 0, 0), 2 * rows);
    EXPECT_EQ(itemRect(list, 2 * rows, LVIR_BOUNDS).left, 0);
    SendMessage(list, WM_HSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(SendMessage(list, LVM_GETTOPINDEX, 0, 0), rows);
    // The keyboard goes across a column and the view follows.
    LVITEM focus{};
    focus.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
    focus.state = focus.stateMask;
    // Puts the focus on the first item of column 1, so that Right should land on the item one
    // column further, rows + rows.
    SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(rows), reinterpret_cast<LPARAM>(&focus));
    SendMessage(list, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 2 * rows);
    for (int k = 0; k < 5; ++k) SendMessage(list, WM_KEYDOWN, VK_RIGHT, 0);
    // Five more presses may run into the last item, and where they stop depends on the font. The
    // test therefore asks for the focused item instead of computing it.
    int focused = static_cast<int>(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    RECT seen = itemRect(list, focused, LVIR_BOUNDS);
    GetClientRect(list, &client);
    EXPECT_GE(seen.left, 0);
    EXPECT_LE(seen.left, client.right);

    // Icons: by pixels, down.
    HWND icons = makeList(LVS_ICON, 400, 0, 300, 160, 30, 3);
    POINT origin{};
    EXPECT_TRUE(SendMessage(icons, LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(&origin)));
    EXPECT_EQ(origin.y, 0);
    // Item 29 is the last one, so the view must scroll down and the origin's y becomes positive.
    SendMessage(icons, LVM_ENSUREVISIBLE, 29, FALSE);
    EXPECT_TRUE(SendMessage(icons, LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(&origin)));
    EXPECT_GT(origin.y, 0);
    RECT last = itemRect(icons, 29, LVIR_BOUNDS);
    GetClientRect(icons, &client);
    EXPECT_LE(last.bottom, client.bottom);
    EXPECT_GE(last.top, 0);
    RECT view{};
    EXPECT_TRUE(SendMessage(icons, LVM_GETVIEWRECT, 0, reinterpret_cast<LPARAM>(&view)));
    // The view rectangle is given in client coordinates, so scrolling down by 100 pixels would put
    // its top at -100.
    EXPECT_EQ(view.top, -origin.y);
}

TEST_F(ListViewViews, LabelsAreEditedInPlace) {
    HWND lv = makeList(LVS_REPORT | LVS_EDITLABELS, 0, 0, 300, 200, 3);
    // The parent may refuse.
    g_refuseBegin = TRUE;
    // A refused edit returns no window, and the list view must not keep an editor either.
    EXPECT_EQ(SendMessage(lv, LVM_EDITLABEL, 1, 0), 0);
    EXPECT_EQ(SendMessage(lv, LVM_GETEDITCONTROL, 0, 0), 0);
    g_refuseBegin = FALSE;

    // Enter keeps the typed text when the parent accepts it.
    auto edit = reinterpret_cast<HWND>(SendMessage(lv, LVM_EDITLABEL, 1, 0));
    ASSERT_TRUE(edit);
    EXPECT_EQ(g_editDuringBegin, edit);  // the parent can reach the editor while it is asked
    EXPECT_EQ(GetFocus(), edit);
    char text[64];
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "Item 1");
    RECT label = itemRect(lv, 1, LVIR_LABEL), editRect;
    GetWindowRect(edit, &editRect);
    // A RECT is two points, so mapping two of them from the screen to the list view converts the
    // whole rectangle.
    MapWindowPoints(nullptr, lv, reinterpret_cast<POINT*>(&editRect), 2);
    EXPECT_EQ(editRect.top, label.top);
    EXPECT_EQ(editRect.left, label.left);
    SetWindowText(edit, "Renamed");
    // Return ends the editing at once: the notification goes out, the editor is destroyed and the
    // focus goes back to the list view before this call returns.
    SendMessage(edit, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(GetFocus(), lv);
    LVITEM get{};
    // The structure points at the shared text buffer, so each later LVM_GETITEMTEXT replaces what
    // the comparison before it looked at.
    get.pszText = text;
    get.cchTextMax = sizeof text;
    SendMessage(lv, LVM_GETITEMTEXT, 1, reinterpret_cast<LPARAM>(&get));
    EXPECT_STREQ(text, "Renamed");

    // Escape cancels; a refused end keeps the old text.
    edit = reinterpret_cast<HWND>(SendMessage(lv, LVM_EDITLABEL, 2, 0));
    ASSERT_TRUE(edit);
    SetWindowText(edit, "Lost");
    SendMessage(edit, WM_KEYDOWN, VK_ESCAPE, 0);
    // From here the parent turns down new text. The cancelled edit above is already over, so only
    // the next one is affected.
    g_acceptEnd = FALSE;
    edit = reinterpret_cast<HWND>(SendMessage(lv, LVM_EDITLABEL, 0, 0));
    ASSERT_TRUE(edit);
    SetWindowText(edit, "Refused");
    SetFocus(host);  // losing the focus ends the editing, keeping the text
    EXPECT_FALSE(IsWindow(edit));
    SendMessage(lv, LVM_GETITEMTEXT, 2, reinterpret_cast<LPARAM>(&get));
    EXPECT_STREQ(text, "Item 2");
    SendMessage(lv, LVM_GETITEMTEXT, 0, reinterpret_cast<LPARAM>(&get));
    EXPECT_STREQ(text, "Item 0");
    // The first "begin" has no "end" because the parent refused it. "end 0 Refused" shows that the
    // typed text reached the parent even though the item kept its old label.
    EXPECT_EQ(g_lvEvents, (std::vector<std::string>{"begin 1 Item 1", "begin 1 Item 1", "end 1 Renamed", "begin 2 Item 2",
                                                    "end 2 (cancelled)", "begin 0 Item 0", "end 0 Refused"}));

    // F2 edits the focused item; a second click on its label does too,
    // once the double-click time has passed.
    g_acceptEnd = TRUE;
    SetFocus(lv);
    LVITEM focus{};
    focus.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
    focus.state = focus.stateMask;
    // F2 works on the focused item, so item 0 gets the focus and the selection first.
    SendMessage(lv, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&focus));
    SendMessage(lv, WM_KEYDOWN, VK_F2, 0);
    edit = reinterpret_cast<HWND>(SendMessage(lv, LVM_GETEDITCONTROL, 0, 0));
    ASSERT_TRUE(edit);
    SendMessage(lv, LVM_CANCELEDITLABEL, 0, 0);
    EXPECT_FALSE(IsWindow(edit));
    // Item 0 is still focused and selected and the list view has the focus again, so the next
    // click counts as a second click on the label and not as a plain selection.
    SetFocus(lv);
    POINT at = centre(itemRect(lv, 0, LVIR_LABEL));
    SendMessage(lv, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessage(lv, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_EQ(SendMessage(lv, LVM_GETEDITCONTROL, 0, 0), 0);  // not yet: a double click may follow
    // The double-click time plus two seconds of slack. The deadline keeps a missing editor from
    // making the loop below run for ever.
    DWORD until = GetTickCount() + GetDoubleClickTime() + 2000;
    MSG msg;
    // The editor opens only after a delay, so messages have to be pumped while waiting; sleeping
    // alone would not let the list view act.
    while (!SendMessage(lv, LVM_GETEDITCONTROL, 0, 0) && GetTickCount() < until) {
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
        Sleep(10);
    }
    EXPECT_TRUE(SendMessage(lv, LVM_GETEDITCONTROL, 0, 0));
}

// The four views side by side, rendered and read back: each item's icon
// shows its image's colour, the selected item's label the highlight.
TEST_F(ListViewViews, FourViewsRenderTheirItems) {
    const DWORD views[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
    std::vector<HWND> lists;
    for (int k = 0; k < 4; ++k) {
        // The lists stand 258 pixels apart and are 250 wide, so the last ends at 5 + 3 * 258 + 250
        // = 1029, inside the host's 1040.
        HWND lv = makeList(views[k], 5 + k * 258, 5, 250, 300, 9, 10 + k);
        LVITEM sel{};
        sel.stateMask = LVIS_SELECTED;
        sel.state = LVIS_SELECTED;
        SendMessage(lv, LVM_SETITEMSTATE, 4, reinterpret_cast<LPARAM>(&sel));
        lists.push_back(lv);
    }
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    const auto png = orvtest::tempDir() / "list_views.png";
    // Renders the host together with its child lists into one picture, so the probes below must
    // use host coordinates.
    ASSERT_TRUE(winRenderWindowToImage(host, png.c_str()));

    // Points to read, in the host's client coordinates, and the colour expected.
    struct Probe {
        POINT at;
        COLORREF colour;
        std::string what;
    };
    // Each view contributes nine icon points and one label point, 40 in all.
    std::vector<Probe> probes;
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i < 9; ++i) {
            RECT icon = itemRect(lists[static_cast<size_t>(k)], i, LVIR_ICON);
            if (views[k] == LVS_REPORT) icon.left += 3;  // the image sits past the margin
            // Eight pixels in from the corner is the middle of a 16-pixel image; the icon view has
            // 32-pixel images and takes the centre of the icon's rectangle instead.
            POINT c = {icon.left + 8, icon.top + 8};
            if (views[k] == LVS_ICON) c = centre(icon);
            MapWindowPoints(lists[static_cast<size_t>(k)], host, &c, 1);
            probes.push_back({c, kImageColours[static_cast<size_t>(i % 3)],
                              "view " + std::to_string(k) + " item " + std::to_string(i) + " icon"});
        }
        RECT label = itemRect(lists[static_cast<size_t>(k)], 4, LVIR_LABEL);
        POINT corner = {label.left + 1, label.top + 1};
        MapWindowPoints(lists[static_cast<size_t>(k)], host, &corner, 1);
        // A list view without the focus draws its selection in the button face colour rather than
        // the usual highlight colour, so that is the colour expected here.
        probes.push_back({corner, GetSysColor(COLOR_BTNFACE), "view " + std::to_string(k) + " selected label"});
    }
    std::string points;
    // All points travel in one argument, such as "12,40 12,57 ", so Python opens the picture once.
    for (const Probe& p : probes) points += std::to_string(p.at.x) + "," + std::to_string(p.at.y) + " ";
    const auto read = orvtest::runTool(orvtest::kPython,
                                       {"-c",
                                        "import sys\nfrom PIL import Image\n"
                                        "im = Image.open(sys.argv[1]).convert('RGB')\n"
                                        "for p in sys.argv[2].split():\n"
                                        "    x, y = map(int, p.split(','))\n"
                                        "    print('%d %d %d' % im.getpixel((x, y)))\n",
                                        png.string(), points});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    std::istringstream lines(read.out);
    // The script prints one line for each point in the order given, so the output is read in step
    // with the probes.
    for (const Probe& p : probes) {
        int r = -1, g = -1, b = -1;
        lines >> r >> g >> b;
        EXPECT_EQ(RGB(r, g, b), p.colour) << p.what << " at " << p.at.x << "," << p.at.y;
    }
}

}  // namespace
