// The list page's buffer list: its columns by width, its rows on their
// pixels, clicks, keys, title refresh and drags through the drag service.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "buffer_list.h"
#include "kpx/buffers.h"
#include "kpx/types.h"
#include "page_kinds.h"
#include "draw_resources.h"
#include "zylbase/image_buffers.h"
#include "zylbase/image_properties.h"
#include "zylgal/requests.h"
#include "zylgal/tab_container.h"
#include "zylutil/drag_service.h"
#include "zylutil/dragdrop.h"
#include "zylutil/stock_objects.h"

namespace {

// Notes in order of arrival. The list is global because the callback has no object to store them
// in; SetUp empties it.
std::vector<std::pair<WPARAM, LPARAM>> g_listNotes;
LRESULT CALLBACK recordingListTab(HWND, UINT code, WPARAM wParam, LPARAM lParam) {
    // These four kinds are left out so that tests can compare the count, the first and the last
    // note with what a user action caused.
    if (code == WM_TBNOTIFY && wParam != TBN_MINIPIC && wParam != TBN_TABVISIBLE && wParam != TBN_PROTECTED)
        g_listNotes.emplace_back(wParam, lParam);
    return 0;
}

class BufferListPage : public ::testing::Test {
protected:
    // The container comes first, then its host window, then the tab. The page is fetched after
    // selectTab, and its fixed size of 280 by 600 gives the tests a known starting layout. Notes
    // caused by these steps are dropped at the end.
    void SetUp() override {
        zylgal::createContainer();
        host_ = CreateWindowEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 900, nullptr, nullptr, nullptr, nullptr);
        zylgal::setContainerWindow(host_);
        ASSERT_TRUE(tbAddTabItem(1, TBTYPE_IMAGE, 0, 31, 0, "List", nullptr, nullptr, 10, &recordingListTab));
        zylgal::selectTab(0);
        page_ = static_cast<zylgal::BufferPage*>(zylgal::pageAt(0)->page);
        list_ = page_->list();
        ASSERT_NE(list_, nullptr);
        SetWindowPos(page_->window(), nullptr, 0, 0, 280, 600, SWP_NOZORDER | SWP_NOMOVE);
        g_listNotes.clear();
    }
    void TearDown() override {
        zylgal::destroyContainer();
        DestroyWindow(host_);
        // Buffers live outside the container, so the ten that belong to the list's items are freed
        // here whether or not a test made them. Otherwise titles and selections would carry over
        // into the next test.
        for (WORD b = 1; b <= 10; ++b) imgFree(b);  // properties and selection too
    }
    // Sets the list's client width.
    void clientWidth(int width) {
        // The difference between outer and client width is the border, which is added to the
        // wanted width. With an outer width of 204 and a client width of 200, asking for 100 makes
        // the window 104 wide.
        RECT outer, client;
        GetWindowRect(list_->window(), &outer);
        GetClientRect(list_->window(), &client);
        SetWindowPos(list_->window(), nullptr, 0, 0, width + (outer.right - outer.left) - client.right,
                     outer.bottom - outer.top, SWP_NOMOVE | SWP_NOZORDER);
    }
    // The client point in the middle of a row.
    POINT rowPoint(WORD item) const {
        // Items count from 1 and list box rows from 0. With rows 36 high and the list at its top,
        // item 3 gives y = (3 - 1 - 0) * 36 + 10 = 82. An item above the top row gives a negative
        // y, so the row must be in view.
        const int top = static_cast<int>(SendMessage(list_->window(), LB_GETTOPINDEX, 0, 0));
        return {60, (item - 1 - top) * zylgal::BufferList::rowHeight() + 10};
    }
    // The messages go straight to the list's window procedure, so the real mouse position plays no
    // part.
    void click(WORD item) {
        const POINT p = rowPoint(item);
        SendMessage(list_->window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        SendMessage(list_->window(), WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    }
    HWND host_ = nullptr;
    zylgal::BufferPage* page_ = nullptr;
    zylgal::BufferList* list_ = nullptr;
};

}  // namespace

// The list starts with ten rows because SetUp adds the tab with ten items, and no buffer exists
// yet.
TEST_F(BufferListPage, OneUnusedRowPerItemOfIconHeight) {
    EXPECT_EQ(SendMessage(list_->window(), LB_GETCOUNT, 0, 0), 10);
    EXPECT_EQ(SendMessage(list_->window(), LB_GETITEMHEIGHT, 0, 0), GetSystemMetrics(SM_CYICON) + 4);
    EXPECT_EQ(SendMessage(list_->window(), LB_GETITEMDATA, 4, 0), 4) << "item data: the 0-based item";
    char text[40] = "";
    SendMessage(list_->window(), LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "Unused");
    EXPECT_EQ(page_->listWindow(), list_->window());
    EXPECT_EQ(GetDlgCtrlID(list_->window()), 1765);
}

// The widths close in on the two limits: badges appear somewhere above 100 and by 112, icons above
// 148 and by 150. The cases run from narrow to wide on the same list, so columns have to appear as
// it grows.
TEST_F(BufferListPage, ColumnsComeWithTheWidth) {
    struct Case {
        int width;
        bool badges, icons;
    } cases[] = {{100, false, false}, {112, true, false}, {120, true, false}, {148, true, false}, {150, true, true}};
    for (const Case& c : cases) {
        clientWidth(c.width);
        EXPECT_EQ(list_->badgeColumn(), c.badges) << c.width;
        EXPECT_EQ(list_->iconColumn(), c.icons) << c.width;
    }
}

TEST_F(BufferListPage, HeightHoldsWholeRowsAndHalfARowUpToTheRowLimit) {
    const int h = zylgal::BufferList::rowHeight();
    RECT r;
    GetWindowRect(list_->window(), &r);
    // The division drops any remainder, so the next check fails for a height that is not whole
    // rows and a half. With rows 36 high, 594 gives 16 rows and 16 * 36 + 18 = 594 again, while
    // 600 also gives 16 rows and does not match.
    const int rows = (r.bottom - r.top - h / 2) / h;
    EXPECT_EQ(r.bottom - r.top, rows * h + h / 2);
    EXPECT_LE(rows, zylgal::rowLimit());
    // The call answers the former limit, which is put back at the end because other tests share
    // it.
    const int previous = tbSetItemCount(0, 3);
    // The width goes from 280 to 281 because setting an unchanged size sends no WM_SIZE, and the
    // page would not lay out the list again.
    SetWindowPos(page_->window(), nullptr, 0, 0, 281, 600, SWP_NOZORDER | SWP_NOMOVE);
    GetWindowRect(list_->window(), &r);
    EXPECT_EQ(r.bottom - r.top, 3 * h + h / 2) << "at most the row limit";
    tbSetItemCount(0, previous);
}

TEST_F(BufferListPage, TitleRefreshReadsBufferOneForRowZero) {
    // Buffer 1 belongs to row 0, so an index that is off by one would put the title on another
    // item or lose it.
    ASSERT_TRUE(bmpCreate(1, 8, 8, 8, KPX_TYPE_MONO));
    imgSetPropStr(1, 1, "cells.tif");
    list_->updateTitles();
    char title[40] = "";
    tbGetList(TBTYPE_IMAGE, 1, TBPROP_TITLE, reinterpret_cast<DWORD_PTR>(title));
    EXPECT_STREQ(title, "cells.tif");
    // The array still holds the first title here, so an empty string shows that the call wrote to
    // it.
    tbGetList(TBTYPE_IMAGE, 2, TBPROP_TITLE, reinterpret_cast<DWORD_PTR>(title));
    EXPECT_STREQ(title, "") << "a buffer without title leaves its item alone";
}

namespace {

// Draws one row of the list into a bitmap and reads its pixels.
class RowPicture {
public:
    // Builds the DRAWITEMSTRUCT a list box would send and calls drawItem directly, so the result
    // does not depend on the window being painted or uncovered. The bitmap is 40 high, enough for
    // a row with 32 pixel icons, which takes 36.
    RowPicture(zylgal::BufferList& list, int index, bool listSelected, int width) : width_(width) {
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        bitmap_ = CreateCompatibleBitmap(screen, width, 40);
        ReleaseDC(nullptr, screen);
        old_ = SelectObject(dc_, bitmap_);
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_LISTBOX;
        item.CtlID = 1765;
        item.itemID = static_cast<UINT>(index);
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = listSelected ? ODS_SELECTED : 0;
        item.hwndItem = list.window();
        item.hDC = dc_;
        item.rcItem = {0, 0, width, zylgal::BufferList::rowHeight()};
        item.itemData = static_cast<ULONG_PTR>(index);
        list.drawItem(item);
    }
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    ~RowPicture() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }
    // Pixels of a box that differ from the row's background.
    int marked(const RECT& box, COLORREF background) const {
        // Each comparison adds 0 or 1. Right and bottom edges are excluded, so the badge box {3,
        // 7, 28, 28} covers 25 * 21 = 525 pixels. Tests ask for a minimum count, as the exact
        // number depends on the font.
        int n = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) n += at(x, y) != background;
        return n;
    }

private:
    int width_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

}  // namespace

TEST_F(BufferListPage, RowsOnTheirPixels) {
    clientWidth(200);
    tbSetList(TBTYPE_IMAGE, 3, TBPROP_TITLE, reinterpret_cast<DWORD_PTR>("Cells"), 0);
    const COLORREF window = GetSysColor(COLOR_WINDOW), face = GetSysColor(COLOR_BTNFACE);
    {
        // Index 2 is the row of item 3, the one given a title above.
        RowPicture plain(*list_, 2, false, 200);
        EXPECT_EQ(plain.at(150, 30), window) << "an unselected row on the window colour";
        EXPECT_GT(plain.marked({3, 7, 28, 28}, window), 30) << "the number badge";
        // With icons 32 wide the box starts at x = 69, to the right of badge and icon, so neither
        // of them is counted as title.
        EXPECT_GT(plain.marked({37 + GetSystemMetrics(SM_CXICON), 0, 190, 16}, window), 5) << "the title";
        EXPECT_EQ(plain.marked({200 - 16, 17, 200 - 4, 30}, window), 0) << "no protection mark";
    }
    tbSetList(TBTYPE_IMAGE, 3, TBPROP_SELECTION, 1, 0);
    tbSetList(TBTYPE_IMAGE, 3, TBPROP_PROTECTION, 1, 0);
    {
        // The list box state is still passed as unselected, so the face colour has to come from
        // the item's selection property.
        RowPicture selected(*list_, 2, false, 200);
        EXPECT_EQ(selected.at(150, 30), face) << "selected without focus: the face colour";
        EXPECT_GT(selected.marked({200 - 16, 17, 200 - 4, 30}, face), 20) << "the protection mark";
    }
    clientWidth(100);
    {
        // Selection and protection are still set, so the background to compare with is the face
        // colour. The first box lies left of the title, and a badge there would show up as marked
        // pixels.
        RowPicture narrow(*list_, 2, false, 100);
        EXPECT_EQ(narrow.marked({0, 0, 4, 36}, face), 0) << "no badge column";
        EXPECT_GT(narrow.marked({4, 0, 40, 16}, face), 5) << "the title moves left";
    }
}

TEST_F(BufferListPage, ClicksApplyTheSelectionRule) {
    click(3);
    EXPECT_TRUE(imgGetSelection(3));
    ASSERT_FALSE(g_listNotes.empty());
    // The high word of the LPARAM is the item and the low word the kind of click, here 1.
    EXPECT_EQ(g_listNotes.back(), std::make_pair(WPARAM(TBN_ITEM), LPARAM((3 << 16) | 1)));
    click(5);
    EXPECT_FALSE(imgGetSelection(3)) << "a plain click selects one buffer";
    EXPECT_TRUE(imgGetSelection(5));
    g_listNotes.clear();
    // The double click is sent without a button press before it, so the list box's row is set by
    // hand. Row 6 is item 7, and LB_SETCURSEL itself sends no selection change.
    SendMessage(list_->window(), LB_SETCURSEL, 6, 0);
    const POINT p = rowPoint(7);
    SendMessage(list_->window(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    ASSERT_FALSE(g_listNotes.empty());
    // 0x203 is WM_LBUTTONDBLCLK, passed on as the kind of click.
    EXPECT_EQ(g_listNotes.back(), std::make_pair(WPARAM(TBN_ITEM), LPARAM((7 << 16) | 0x203)));
}

TEST_F(BufferListPage, DeleteKeyDeletesFromTheFirstSelected) {
    click(4);
    g_listNotes.clear();
    SendMessage(list_->window(), WM_KEYUP, VK_DELETE, 0);
    ASSERT_FALSE(g_listNotes.empty());
    // The first note is compared, so others may follow it. The high word is the item the deletion
    // starts from.
    EXPECT_EQ(g_listNotes.front(), std::make_pair(WPARAM(1000), LPARAM((4 << 16) | 5)));
}

TEST_F(BufferListPage, DownWithoutShiftMovesTheListSelection) {
    // Row 2 is item 3; one step down makes it row 3, which is item 4.
    list_->selectRow(2);
    SendMessage(list_->window(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(list_->currentIndex(), 3);
    EXPECT_EQ(SendMessage(list_->window(), LB_GETCURSEL, 0, 0), 3);
    EXPECT_TRUE(imgGetSelection(4)) << "the list box's selection change applies the rule";
}

TEST_F(BufferListPage, ScrollingIntoView) {
    const int h = zylgal::BufferList::rowHeight();
    // About three of the ten rows fit, so the top row has to move. The way down is checked for its
    // exact top row, the way back just for an upper limit.
    SetWindowPos(list_->window(), nullptr, 0, 0, 200, 3 * h + 4, SWP_NOMOVE | SWP_NOZORDER);
    list_->scrollIntoView(8);
    EXPECT_EQ(SendMessage(list_->window(), LB_GETTOPINDEX, 0, 0), 6) << "k - 2";
    list_->scrollIntoView(2);
    const LRESULT top = SendMessage(list_->window(), LB_GETTOPINDEX, 0, 0);
    EXPECT_LE(top, 1);
}

namespace {

// Plays a drag with messages to the source window and returns the cursor shown over the target.
// Both points are in screen coordinates. The first move of 12 pixels each way is there to pass the
// system's drag distance, and the second goes to the target. The cursor is read before the
// release, which may change it. With drop false the button stays down and the caller must send the
// release.
HCURSOR dragBetween(HWND source, POINT from, POINT to, bool drop = true) {
    auto client = [](HWND w, POINT p) {
        ScreenToClient(w, &p);
        return MAKELPARAM(p.x, p.y);
    };
    SendMessage(source, WM_LBUTTONDOWN, MK_LBUTTON, client(source, from));
    SendMessage(source, WM_MOUSEMOVE, MK_LBUTTON, client(source, {from.x + 12, from.y + 12}));
    SendMessage(source, WM_MOUSEMOVE, MK_LBUTTON, client(source, to));
    HCURSOR shown = GetCursor();
    if (drop) SendMessage(source, WM_LBUTTONUP, 0, client(source, to));
    return shown;
}

}  // namespace

TEST_F(BufferListPage, DragsBetweenRows) {
    auto screen = [this](WORD item) {
        POINT p = rowPoint(item);
        ClientToScreen(list_->window(), &p);
        return p;
    };
    EXPECT_EQ(dragBetween(list_->window(), screen(3), screen(5)), utlGetStockObject(UTL_STOCK_DROP));
    ASSERT_EQ(g_listNotes.size(), 1u);
    // The high word holds two items, the target in its high byte and the source in its low byte:
    // (5 << 8) | 3 = 1283.
    EXPECT_EQ(g_listNotes[0], std::make_pair(WPARAM(TBN_ITEM), LPARAM((((5 << 8) | 3) << 16) | 5)));
    g_listNotes.clear();
    tbSetList(TBTYPE_IMAGE, 6, TBPROP_PROTECTION, 1, 0);
    EXPECT_EQ(dragBetween(list_->window(), screen(2), screen(6), false), utlGetStockObject(UTL_STOCK_LOCKED));
    // The drag above was left open, so this release ends it; the protected target must not have
    // caused a note.
    SendMessage(list_->window(), WM_LBUTTONUP, 0, 0);
    EXPECT_TRUE(g_listNotes.empty());
}

TEST_F(BufferListPage, AnUnselectedDraggedRowAnswersOnlyIndexZero) {
    // Five selected buffers make sure that a drag taking the selection instead of row 8 would be
    // noticed: it would answer index 1 as well.
    for (WORD b : {1, 2, 3, 4, 5}) tbSetList(TBTYPE_IMAGE, b, TBPROP_SELECTION, 1, 0);
    tagDRAGSTATE at{sizeof(tagDRAGSTATE), 60, rowPoint(8).y, nullptr, nullptr};
    ASSERT_EQ(SendMessage(list_->window(), WM_DRAGBEGIN, 0, reinterpret_cast<LPARAM>(&at)), 1);
    tagDRAGITEM item{};
    EXPECT_EQ(SendMessage(list_->window(), WM_DRAGREQUEST, 0, reinterpret_cast<LPARAM>(&item)), 1);
    EXPECT_EQ(item.dwItem, 8u);
    // The record is cleared so that nothing from the first answer is left in it.
    item = {};
    item.dwIndex = 1;
    EXPECT_EQ(SendMessage(list_->window(), WM_DRAGREQUEST, 0, reinterpret_cast<LPARAM>(&item)), 0);
    EXPECT_EQ(SendMessage(list_->window(), WM_DRAGEND, 0, 0), 8) << "the dragged row + 1";
}

TEST(TypeIcons, OneResourceIconPerTypeLoadedOnce) {
    HICON rgb = zylgal::imageTypeIcon(512);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(zylgal::imageTypeIcon(512), rgb) << "loaded once";
    EXPECT_NE(zylgal::imageTypeIcon(256), rgb);
    // LoadIcon returns a shared handle for a system icon, so two calls can be compared.
    EXPECT_EQ(zylgal::imageTypeIcon(777), LoadIcon(nullptr, IDI_QUESTION));
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 40);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // A white ground lets the transparent part show as white; the icon's own colour there is
    // black.
    RECT all{0, 0, 40, 40};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawIcon(dc, 0, 0, rgb);
    EXPECT_EQ(GetPixel(dc, 10, 12), RGB(220, 60, 60)) << "the RGB tile";
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255)) << "transparent around it";
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    zylgal::releaseDrawResources();
}

TEST_F(BufferListPage, ToolTipsShowTheBuffersOwnTitle) {
    // The buffer's title and the item's title differ at first, which is what makes the tip appear.
    ASSERT_TRUE(bmpCreate(2, 8, 8, 8, KPX_TYPE_MONO));
    imgSetPropStr(2, 1, "raw.tif");
    tbSetList(TBTYPE_IMAGE, 2, TBPROP_TITLE, reinterpret_cast<DWORD_PTR>("Cells"), 0);
    clientWidth(200);
    const POINT p = rowPoint(2);
    EXPECT_EQ(list_->tipTextAt(p.x, p.y), "raw.tif");
    tbSetList(TBTYPE_IMAGE, 2, TBPROP_TITLE, reinterpret_cast<DWORD_PTR>("raw.tif"), 0);
    EXPECT_EQ(list_->tipTextAt(p.x, p.y), "") << "the same title: no tip";
    clientWidth(100);
    // The titles are still equal here, so this tip comes from the missing badge column alone.
    EXPECT_EQ(list_->tipTextAt(p.x, p.y), "(2) raw.tif") << "without badges the number goes with it";
}
