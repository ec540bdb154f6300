// The tab container window: a new row limit lays it out again as a layout
// pass (the gallery list told its size by a size message, keeping at most
// that many rows), and its owner-drawn tabs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "page_kinds.h"
#include "tab_window.h"
#include "thumb_list.h"
#include "zylgal/requests.h"
#include "zylgal/tab_container.h"

namespace {

std::vector<WPARAM> g_sizeKinds;
WNDPROC g_listProc = nullptr;
LRESULT CALLBACK sizeSpy(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_SIZE) g_sizeKinds.push_back(wp);
    return CallWindowProc(g_listProc, w, m, wp, lp);
}

}  // namespace

TEST(LayoutPass, ANewRowLimitResizesTheGalleryListBySizeMessages) {
    HWND container = zylgal::createTabContainer(nullptr, {0, 0, 300, 900}, 10);
    ASSERT_NE(container, nullptr);
    zylgal::ImagePage* gallery = nullptr;
    for (size_t i = 0; i < zylgal::pageCount(); ++i)
        if (zylgal::pageAt(i)->style == zylgal::kGalleryPage) {
            gallery = static_cast<zylgal::ImagePage*>(zylgal::pageAt(i)->page);
            zylgal::selectTab(i);
        }
    ASSERT_NE(gallery, nullptr) << "the default tabs hold a gallery";
    zylgal::ThumbList* list = gallery->list();
    ASSERT_GT(list->visibleRows(), 2);
    g_listProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(list->window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&sizeSpy)));
    g_sizeKinds.clear();
    const int previous = tbSetItemCount(0, 2);
    EXPECT_EQ(previous, 16);
    ASSERT_FALSE(g_sizeKinds.empty());
    EXPECT_EQ(g_sizeKinds.front(), zylgal::kLayoutPassSize);
    EXPECT_EQ(list->visibleRows(), 2);
    RECT client;
    GetClientRect(list->window(), &client);
    EXPECT_EQ(client.bottom, 2 * list->rowHeight()) << "the list snapped to its rows";
    EXPECT_FALSE(zylgal::inLayoutPass());
    g_sizeKinds.clear();
    EXPECT_EQ(tbSetItemCount(0, 2), 2);
    EXPECT_TRUE(g_sizeKinds.empty()) << "the unchanged value does nothing";
    EXPECT_EQ(tbSetItemCount(0, 0), 2) << "nor does 0";
    tbSetItemCount(0, previous);
    EXPECT_GT(list->visibleRows(), 2);
    SetWindowLongPtr(list->window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_listProc));
    DestroyWindow(container);
}

TEST(OwnerDrawnTabs, TitlesShortenedToTheRoomRightOfTheImage) {
    HWND container = zylgal::createTabContainer(nullptr, {0, 0, 300, 900}, 10);
    ASSERT_NE(container, nullptr);
    ASSERT_GE(zylgal::pageCount(), 1u);
    zylgal::TabPage* tab = zylgal::pageAt(0);
    std::snprintf(tab->title, sizeof(tab->title), "%s", "A rather long title");
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 30);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    struct Case {
        int width;
        bool shortened, drawn;
    } cases[] = {{190, false, true}, {80, true, true}, {30, true, false}};
    for (const Case& c : cases) {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_TAB_CONTROL;
        item.CtlID = 4711;
        item.itemID = 0;
        item.itemAction = ODA_DRAWENTIRE;
        item.hDC = dc;
        item.rcItem = {0, 0, c.width, 23};
        SendMessage(container, WM_DRAWITEM, 4711, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(std::string(tab->label) != tab->title, c.shortened) << c.width << " " << tab->label;
        int text = 0;
        for (int y = 0; y < 23; ++y)
            for (int x = 24; x < c.width - 8; ++x) text += GetPixel(dc, x, y) == GetSysColor(COLOR_BTNTEXT);
        EXPECT_EQ(text > 0, c.drawn) << c.width;
        EXPECT_EQ(GetPixel(dc, 2, 2), GetSysColor(COLOR_BTNFACE)) << "the manager's background";
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DestroyWindow(container);
}
