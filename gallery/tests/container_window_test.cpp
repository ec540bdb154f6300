// The tab container window: a new row limit lays it out again as a layout
// pass (the gallery list told its size by a size message, keeping at most
// that many rows), and its owner-drawn tabs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <afx/gdi.h>

#include "gdi_fixture.h"
#include "gallery_bar.h"
#include "page_kinds.h"
#include "tab_tips.h"
#include "tab_window.h"
#include "thumb_list.h"
#include "zylgal/requests.h"
#include "zylgal/tab_container.h"

namespace {

// Holds the wParam of each WM_SIZE the spied list receives, in order of arrival. It is global
// because a window procedure gets no test object; the test clears it before each step whose
// messages it wants to look at.
std::vector<WPARAM> g_sizeKinds;
WNDPROC g_listProc = nullptr;
// Notes the kind of size message and then hands everything on to the list's own procedure, so the
// list still lays itself out. g_listProc must hold the replaced procedure before the first message
// arrives here.
LRESULT CALLBACK sizeSpy(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_SIZE) g_sizeKinds.push_back(wp);
    return CallWindowProc(g_listProc, w, m, wp, lp);
}

}  // namespace

TEST(LayoutPass, ANewRowLimitResizesTheGalleryListBySizeMessages) {
    HWND container = zylgal::createTabContainer(nullptr, {0, 0, 300, 900}, 10);
    ASSERT_NE(container, nullptr);
    zylgal::ImagePage* gallery = nullptr;
    // The search does not stop at a match: with several gallery pages the last one would be kept
    // and selected.
    for (size_t i = 0; i < zylgal::pageCount(); ++i)
        if (zylgal::pageAt(i)->style == zylgal::kGalleryPage) {
            gallery = static_cast<zylgal::ImagePage*>(zylgal::pageAt(i)->page);
            zylgal::selectTab(i);
        }
    ASSERT_NE(gallery, nullptr) << "the default tabs hold a gallery";
    zylgal::ThumbList* list = gallery->list();
    // The limit of 2 set below can shrink the list only if it shows more rows than that now.
    ASSERT_GT(list->visibleRows(), 2);
    // Swapping the procedure returns the old one, which sizeSpy needs for passing messages on.
    g_listProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(list->window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&sizeSpy)));
    g_sizeKinds.clear();
    // The call returns the limit that was in force before: 16 here, and 2 from the calls that
    // follow.
    const int previous = tbSetItemCount(0, 2);
    EXPECT_EQ(previous, 16);
    ASSERT_FALSE(g_sizeKinds.empty());
    // The first size message has to carry the layout pass's own wParam; the kinds of any later
    // ones are left open.
    EXPECT_EQ(g_sizeKinds.front(), zylgal::kLayoutPassSize);
    EXPECT_EQ(list->visibleRows(), 2);
    RECT client;
    GetClientRect(list->window(), &client);
    // The client height must be an exact multiple of the row height, so no partial row stays
    // visible below the second one.
    EXPECT_EQ(client.bottom, 2 * list->rowHeight()) << "the list snapped to its rows";
    EXPECT_FALSE(zylgal::inLayoutPass());
    g_sizeKinds.clear();
    // The record was emptied just before, so any entry found now would come from setting the same
    // limit again.
    EXPECT_EQ(tbSetItemCount(0, 2), 2);
    EXPECT_TRUE(g_sizeKinds.empty()) << "the unchanged value does nothing";
    EXPECT_EQ(tbSetItemCount(0, 0), 2) << "nor does 0";
    // With the old limit of 16 back, the list must grow beyond two rows again, which shows that
    // the limit works in both directions.
    tbSetItemCount(0, previous);
    EXPECT_GT(list->visibleRows(), 2);
    // The list gets its own procedure back before it is destroyed, so its last messages no longer
    // pass through the spy.
    SetWindowLongPtr(list->window(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_listProc));
    DestroyWindow(container);
}

TEST(OwnerDrawnTabs, TitlesShortenedToTheRoomRightOfTheImage) {
    HWND container = zylgal::createTabContainer(nullptr, {0, 0, 300, 900}, 10);
    ASSERT_NE(container, nullptr);
    ASSERT_GE(zylgal::pageCount(), 1u);
    zylgal::TabPage* tab = zylgal::pageAt(0);
    // The title is replaced after the container exists. The label is compared with it after each
    // draw, so the shortening must happen while the tab is drawn.
    std::snprintf(tab->title, sizeof(tab->title), "%s", "A rather long title");
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // The bitmap is made from the screen's DC: a fresh memory DC holds a one-colour bitmap, and
    // one compatible with that would be monochrome and lose the colours read below.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 30);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    struct Case {
        int width;
        // Of the same title, 190 pixels show the whole text, 80 a shortened one that is still
        // drawn, and 30 leave no room for text.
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
        // Label and title differ exactly when the title was cut, so this comparison stands for
        // "shortened".
        EXPECT_EQ(std::string(tab->label) != tab->title, c.shortened) << c.width << " " << tab->label;
        // Counts pixels in the text colour, starting at column 24, clear of the image, and ending
        // 8 pixels before the right edge. At width 80 that is columns 24 to 71.
        int text = 0;
        for (int y = 0; y < 23; ++y)
            for (int x = 24; x < c.width - 8; ++x) text += GetPixel(dc, x, y) == GetSysColor(COLOR_BTNTEXT);
        EXPECT_EQ(text > 0, c.drawn) << c.width;
        EXPECT_EQ(GetPixel(dc, 2, 2), GetSysColor(COLOR_BTNFACE)) << "the manager's background";
    }
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back in
    // first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DestroyWindow(container);
}

namespace {

// A 200 x 23 memory bitmap to draw tabs into (black, as a new bitmap is).
struct TabCanvas : gditest::Canvas {
    // The canvas has room for the widest tab drawn, 190 pixels. As it starts black, a pixel found
    // in the button face colour was painted by the draw.
    TabCanvas() : Canvas(200, 23, RGB(0, 0, 0)) {}
};

// Draws tab 0 of the container `width` pixels wide.
void drawFirstTab(HWND container, HDC dc, int width) {
    // The zeroed structure leaves itemID at 0, which is what selects the first tab. 4711 is the
    // tab control's child id and goes into both CtlID and wParam.
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_TAB_CONTROL;
    item.CtlID = 4711;
    item.itemAction = ODA_DRAWENTIRE;
    item.hDC = dc;
    item.rcItem = {0, 0, width, 23};
    SendMessage(container, WM_DRAWITEM, 4711, reinterpret_cast<LPARAM>(&item));
}

}  // namespace

TEST(OwnerDrawnTabs, EachDefaultTabHasItsMaskedImage) {
    HWND container = zylgal::createTabContainer(nullptr, {0, 0, 300, 900}, 10);
    ASSERT_NE(container, nullptr);
    HWND tabs = GetDlgItem(container, 4711);
    auto images = reinterpret_cast<HIMAGELIST>(SendMessage(tabs, TCM_GETIMAGELIST, 0, 0));
    ASSERT_NE(images, nullptr);
    // Images and pages match one to one and in the same order: page i uses image i.
    EXPECT_EQ(ImageList_GetImageCount(images), static_cast<int>(zylgal::pageCount()));
    for (size_t i = 0; i < zylgal::pageCount(); ++i) EXPECT_EQ(zylgal::pageAt(i)->image, static_cast<int>(i));
    TabCanvas canvas;
    const HDC dc = canvas.dc;
    drawFirstTab(container, dc, 190);
    // The list tab's image: dark blue bullets left of white lines, 4 pixels
    // inside the item and centred in its 23 pixels.
    const int top = (23 - 16) / 2;
    // With top = 7 / 2 = 3, the probes are (5, 5) on a bullet, (12, 5) on a line, (8, 5) in the
    // gap between them and (12, 3) above that line.
    EXPECT_EQ(GetPixel(dc, 4 + 1, top + 2), RGB(0, 0, 128)) << "a bullet";
    EXPECT_EQ(GetPixel(dc, 4 + 8, top + 2), RGB(255, 255, 255)) << "a line";
    EXPECT_EQ(GetPixel(dc, 4 + 4, top + 2), GetSysColor(COLOR_BTNFACE)) << "masked: the background shows";
    EXPECT_EQ(GetPixel(dc, 4 + 8, top), GetSysColor(COLOR_BTNFACE)) << "masked between the lines";
    DestroyWindow(container);
}

TEST(OwnerDrawnTabs, ToolTipShowsTheFullTitleOverAShortenedLabel) {
    HWND container = zylgal::createTabContainer(nullptr, {0, 0, 300, 900}, 10);
    ASSERT_NE(container, nullptr);
    HWND tabs = GetDlgItem(container, 4711);
    zylgal::TabPage* tab = zylgal::pageAt(0);
    std::snprintf(tab->title, sizeof(tab->title), "%s", "A rather long title");
    RECT item{};
    // The control's rectangle only supplies a point inside tab 0. The width that decides about
    // shortening is the one given to drawFirstTab.
    ASSERT_TRUE(SendMessage(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item)));
    const int x = (item.left + item.right) / 2, y = (item.top + item.bottom) / 2;
    TabCanvas canvas;
    const HDC dc = canvas.dc;
    // The tip follows the label left by the last draw: the same point gives the full title after a
    // draw at 80 pixels and nothing after one at 190.
    drawFirstTab(container, dc, 80);
    EXPECT_EQ(zylgal::tabTipTextAt(tabs, x, y), "A rather long title") << "label " << tab->label;
    EXPECT_EQ(zylgal::tabTipTextAt(tabs, item.right + 500, y), "") << "outside every tab";
    drawFirstTab(container, dc, 190);
    EXPECT_EQ(zylgal::tabTipTextAt(tabs, x, y), "") << "the whole title is drawn";
    DestroyWindow(container);
}

TEST(OwnerDrawnTabs, ATabAddedLaterGetsItsItemAndImage) {
    HWND container = zylgal::createTabContainer(nullptr, {0, 0, 300, 900}, 10);
    ASSERT_NE(container, nullptr);
    HWND tabs = GetDlgItem(container, 4711);
    // Positions count from 0, so the old item count is also the index at which the new tab is
    // appended.
    const auto before = static_cast<size_t>(SendMessage(tabs, TCM_GETITEMCOUNT, 0, 0));
    ASSERT_EQ(before, zylgal::pageCount());
    CBitmap image, mask;
    // Without initial bits the pixels are undefined. That does no harm here, as only the image's
    // index is checked.
    image.CreateBitmap(16, 16, 1, 32, nullptr);
    mask.CreateBitmap(16, 16, 1, 1, nullptr);
    ASSERT_TRUE(tbAddTabItem(3, 2, 0, 31, static_cast<int>(before), "Graphs", &image, &mask, 4, nullptr));
    ASSERT_EQ(static_cast<size_t>(SendMessage(tabs, TCM_GETITEMCOUNT, 0, 0)), before + 1);
    char text[32] = {};
    TCITEM item{};
    // The mask names the fields the control is to fill in; for the text it also needs a buffer and
    // its length.
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = text;
    item.cchTextMax = sizeof(text);
    ASSERT_TRUE(SendMessage(tabs, TCM_GETITEM, before, reinterpret_cast<LPARAM>(&item)));
    EXPECT_STREQ(text, "Graphs");
    EXPECT_EQ(item.iImage, static_cast<int>(before)) << "its own image after the default tabs' ones";
    DestroyWindow(container);
}

TEST(OwnerDrawnTabs, TheTabControlPaintsInTheManagersBackground) {
    HWND container = zylgal::createTabContainer(nullptr, {0, 0, 300, 900}, 10);
    ASSERT_NE(container, nullptr);
    HWND tabs = GetDlgItem(container, 4711);
    HDC dc = GetDC(tabs);
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessage(container, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(tabs)));
    ReleaseDC(tabs, dc);
    ASSERT_NE(brush, nullptr);
    LOGBRUSH colour{};
    // For a brush, GetObject returns the number of bytes it wrote, so the full size shows that the
    // handle is a real brush and the colour was filled in.
    ASSERT_EQ(GetObject(brush, sizeof(colour), &colour), static_cast<int>(sizeof(colour)));
    EXPECT_EQ(colour.lbColor, zylgal::backgroundColour());
    DestroyWindow(container);
}
