/*
 * Builds and runs the window that holds the gallery's tabs: an owner-drawn tab control with a
 * display window laid over its page area, in which the pages are children. WM_CREATE makes both,
 * adds the default tabs through tbAddTabItem and shows one; WM_SIZE lays out control, display and
 * pages; a notification from the control leads to selectTab. g_containerWindow holds the state of
 * one container at a time, while the tab records are kept behind pageAt and its companions. Item
 * index and record index must stay equal.
 */
#include "tab_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gallery_bar.h"
#include <afx/gdi.h>
#include "local_strings.h"
#include "tab_tips.h"
#include "text_fitting.h"
#include "zylgal/tab_container.h"
#include "zylutil/profile.h"

namespace zylgal {

namespace {

constexpr const char* kContainerClass = "OrvGalleryTabWnd";
constexpr const char* kDisplayClass = "OrvGalleryTabDisplay";
constexpr int kTabControlId = 4711;
// The tab images are 16 x 16.
constexpr int kTabImageSize = 16;

struct DefaultTab {
    int mask, style, subtype;
    UINT title;
    int image, imageMask;  // bitmap resources
};
constexpr DefaultTab kDefaultTabs[] = {
    {1, 1, 0, 11, 143, 153}, {2, 2, 1, 12, 144, 154}, {4, 3, 2, 13, 145, 155}};

struct ContainerWindowState {
    HWND tabs = nullptr;
    HWND display = nullptr;
    HIMAGELIST images = nullptr;  // one masked image per tab
    // Bit set of DefaultTab masks: 3 is 1 + 2, the first two default tabs.
    int defaultTabs = 3;
    int itemCount = 0;
    bool tabItemsInserted = false;  // tabs added from now on get their item at once
};
ContainerWindowState g_containerWindow;

std::string managerSection() { return plainString(kSectionImageManager); }

void layoutContainer(HWND window, int cx, int cy) {
    ContainerWindowState& s = g_containerWindow;
    if (!s.tabs || cx <= 0 || cy <= 0) return;
    ::SetWindowPos(s.tabs, nullptr, 3, 8, cx - 6 > 0 ? cx - 6 : 0, cy - 16 > 0 ? cy - 16 : 0,
                   SWP_NOZORDER | SWP_SHOWWINDOW);
    // The display lies over the tab control's page area, above it.
    RECT area;
    ::GetClientRect(s.tabs, &area);
    ::SendMessage(s.tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    ::MapWindowPoints(s.tabs, window, reinterpret_cast<POINT*>(&area), 2);
    const int tabs = static_cast<int>(pageCount());
    // The tabs share the width less 10 pixels, but none is narrower than 23: with cx = 310 and
    // three tabs each gets 100. With no tabs the division is skipped.
    const int itemWidth = std::max(kTabImageSize + 7, tabs > 0 ? (cx - 10) / tabs : 0);
    ::SendMessage(s.tabs, TCM_SETITEMSIZE, 0, MAKELPARAM(itemWidth, kTabImageSize + 7));
    // TCM_ADJUSTRECT can turn the area of a very small control inside out, so negative sizes
    // become 0.
    const LONG width = std::max<LONG>(area.right - area.left, 0), height = std::max<LONG>(area.bottom - area.top, 0);
    // In a layout pass the display is not moved, only told the size it would get; displayProc
    // hands that on to the pages.
    if (inLayoutPass())
        ::SendMessage(s.display, WM_SIZE, kLayoutPassSize, MAKELPARAM(width, height));
    else
        ::SetWindowPos(s.display, HWND_TOP, area.left, area.top, width, height, 0);
}

// Every page fills the display less 2 pixels a side; in a layout pass the
// pages are told their size instead.
void layoutDisplay(int cx, int cy) {
    const int w = cx - 4 > 0 ? cx - 4 : 0, h = cy - 4 > 0 ? cy - 4 : 0;
    for (HWND child = ::GetWindow(g_containerWindow.display, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (inLayoutPass())
            ::SendMessage(child, WM_SIZE, kLayoutPassSize, MAKELPARAM(w, h));
        else
            ::SetWindowPos(child, nullptr, 2, 2, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK displayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE) layoutDisplay(LOWORD(lParam), HIWORD(lParam));
    return ::DefWindowProc(window, message, wParam, lParam);
}

// A tab on the manager's background: its title, shortened to the room
// right of the image, remembered as the tab's label.
void drawTab(const DRAWITEMSTRUCT& item) {
    if (!(item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return;
    TabPage* tab = pageAt(item.itemID);
    if (!tab) return;
    HBRUSH brush = ::CreateSolidBrush(backgroundColour());
    ::FillRect(item.hDC, &item.rcItem, brush);
    ::DeleteObject(brush);
    // Tabs added without a picture have image -1 from addTabImage.
    if (tab->image >= 0)
        ::ImageList_Draw(g_containerWindow.images, tab->image, item.hDC, item.rcItem.left + 4,
                         (item.rcItem.top + item.rcItem.bottom - kTabImageSize) / 2, ILD_TRANSPARENT);
    // Text runs from 24 pixels after the left edge to 8 before the right: a 100 pixel item leaves
    // 68, while the smallest width of 23 leaves -9 and shows only the image.
    RECT text{item.rcItem.left + kTabImageSize * 3 / 2, item.rcItem.top, item.rcItem.right - kTabImageSize / 2,
              item.rcItem.bottom};
    HGDIOBJ oldFont = ::SelectObject(item.hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    // fitText shortens a copy, so the title stays whole for the tool tip.
    char label[sizeof(tab->label)];
    std::snprintf(label, sizeof(label), "%s", tab->title);
    fitText(item.hDC, label, sizeof(label), text.right - text.left);
    // Stored even when the text below is not drawn, since tabTipTextAt compares it with the title
    // to decide on a tip.
    std::snprintf(tab->label, sizeof(tab->label), "%s", label);
    if (text.right - text.left > kTabImageSize / 2 && std::strcmp(label, "...") != 0) {
        const int oldMode = ::SetBkMode(item.hDC, TRANSPARENT);
        const COLORREF oldColour = ::SetTextColor(item.hDC, ::GetSysColor(COLOR_BTNTEXT));
        ::DrawText(item.hDC, label, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
        ::SetTextColor(item.hDC, oldColour);
        ::SetBkMode(item.hDC, oldMode);
    }
    ::SelectObject(item.hDC, oldFont);
    // DrawFocusRect inverts pixels, so a second call on the same spot would wipe it out; the fill
    // above lets each drawing start afresh.
    if (item.itemState & ODS_FOCUS) ::DrawFocusRect(item.hDC, &item.rcItem);
}

void addDefaultTabs() {
    ContainerWindowState& s = g_containerWindow;
    for (const DefaultTab& t : kDefaultTabs) {
        if (!(s.defaultTabs & t.mask)) continue;
        const std::string title = localString(t.title);
        // ImageList_Add copies the pixels, so these bitmaps can go when the loop body ends.
        CBitmap image, mask;
        image.Attach(::LoadBitmap(libraryInstance(), MAKEINTRESOURCE(t.image)));
        mask.Attach(::LoadBitmap(libraryInstance(), MAKEINTRESOURCE(t.imageMask)));
        tbAddTabItem(t.style, 1, t.subtype, 31, static_cast<int>(pageCount()), title.c_str(), &image, &mask,
                     s.itemCount, &imageTabNotify);
    }
}

void insertTabItem(size_t index) {
    TabPage* p = pageAt(index);
    TCITEM item{};
    item.mask = TCIF_TEXT | TCIF_PARAM | TCIF_IMAGE;
    item.pszText = p->title;
    item.iImage = p->image;
    item.lParam = static_cast<LPARAM>(index);
    ::SendMessage(g_containerWindow.tabs, TCM_INSERTITEM, index, reinterpret_cast<LPARAM>(&item));
}

void writeTabSettings() {
    const std::string section = managerSection();
    appWriteProfileInt(section.c_str(), plainString(kKeyDefTab).c_str(), g_containerWindow.defaultTabs, 1);
    for (size_t i = 0; i < pageCount(); ++i) {
        const TabPage* p = pageAt(i);
        appWriteProfileInt(section.c_str(), tabKey(p->type, p->subtype).c_str(), p->lastUsed ? 1 : 0, 1);
    }
}

LRESULT CALLBACK containerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ContainerWindowState& s = g_containerWindow;
    switch (message) {
    case WM_CREATE: {
        s.defaultTabs = appGetProfileInt(managerSection().c_str(), plainString(kKeyDefTab).c_str(), 3, 3);
        // The records come first, because setContainerWindow does nothing without them.
        createContainer();
        setContainerWindow(window);
        s.tabs = ::CreateWindowEx(0, WC_TABCONTROL, "",
                                  WS_CHILD | WS_VISIBLE | TCS_BOTTOM | TCS_FIXEDWIDTH | TCS_OWNERDRAWFIXED, 0, 0,
                                  10, 10, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTabControlId)),
                                  nullptr, nullptr);
        // Needed before addDefaultTabs, since addTabImage gives -1 without an image list.
        s.images = ::ImageList_Create(kTabImageSize, kTabImageSize, ILC_COLOR32 | ILC_MASK, 0, 2 * 3);
        ::SendMessage(s.tabs, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(s.images));
        attachTabTips(s.tabs);
        s.display = ::CreateWindowEx(0, kDisplayClass, "GalTabDsp", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 10,
                                     10, window, nullptr, nullptr, nullptr);
        ::SendMessage(s.tabs, TCM_SETITEMSIZE, 0, MAKELPARAM(kTabImageSize + 7, kTabImageSize + 7));
        // Set before the default tabs are added, so that pageParent makes the pages children of
        // the display and not of this window.
        setDisplayWindow(s.display);
        addDefaultTabs();
        // During addDefaultTabs insertAddedTabItem returned early because the flag below was still
        // false; the items are added here once, in record order.
        for (size_t i = 0; i < pageCount(); ++i) insertTabItem(i);
        s.tabItemsInserted = true;
        showLastUsedTab(1);
        // selectTab accepts the current index while its page is hidden, so this shows a page that
        // is chosen but not yet visible.
        if (TabPage* shown = visibleTab(); shown && !::IsWindowVisible(shown->window)) selectTab(visibleIndex());
        ::SendMessage(s.tabs, TCM_SETCURSEL, visibleIndex(), 0);
        return 0;
    }
    case WM_SIZE:
        layoutContainer(window, LOWORD(lParam), HIWORD(lParam));
        // SetWindowPos sends the display no WM_SIZE when its size does not change, so the pages
        // are laid out here as well.
        if (!inLayoutPass()) {
            RECT area;
            ::GetClientRect(s.display, &area);
            layoutDisplay(area.right, area.bottom);
        }
        return 0;
    case WM_CTLCOLORBTN:
        // The tab control paints its background in the manager's colour.
        return reinterpret_cast<LRESULT>(backgroundBrush());
    case WM_DRAWITEM:
        if (wParam == kTabControlId && lParam) drawTab(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && header->hwndFrom == s.tabs) {
            // The notification code is not looked at: selectTab returns at once when the selected
            // tab is already showing, so other notifications change nothing. -1 means no
            // selection.
            const LRESULT selected = ::SendMessage(s.tabs, TCM_GETCURSEL, 0, 0);
            if (selected >= 0) selectTab(static_cast<size_t>(selected));
        }
        return 0;
    }
    case WM_DESTROY:
        // Reads the records, so it comes before destroyContainer, which deletes them and the
        // pages.
        writeTabSettings();
        destroyContainer();
        // The tab control does not free its image list.
        if (s.images) ::ImageList_Destroy(s.images);
        // A container created later starts from the defaults, with tabItemsInserted false again.
        s = ContainerWindowState{};
        return 0;
    default: return ::DefWindowProc(window, message, wParam, lParam);
    }
}

void registerContainerClasses() {
    static bool registered = false;
    if (registered) return;
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpfnWndProc = &containerProc;
    wc.lpszClassName = kContainerClass;
    ::RegisterClass(&wc);
    // The same WNDCLASS serves both classes; only window procedure and name differ.
    wc.lpfnWndProc = &displayProc;
    wc.lpszClassName = kDisplayClass;
    ::RegisterClass(&wc);
    registered = true;
}

}  // namespace

// Both arguments, where given, must point to CBitmap objects. Returns the image's index in the
// list, or -1 when there is no list, no image or ImageList_Add fails.
int addTabImage(void* image, void* mask) {
    HIMAGELIST images = g_containerWindow.images;
    if (!images || !image) return -1;
    HBITMAP maskBitmap = mask ? static_cast<HBITMAP>(*static_cast<CBitmap*>(mask)) : nullptr;
    return ::ImageList_Add(images, *static_cast<CBitmap*>(image), maskBitmap);
}

std::string tabKey(WORD type, WORD subtype) {
    char key[40];
    // Type 1 and subtype 2 end the key in _1_2, so each pair has its own profile entry.
    std::snprintf(key, sizeof(key), "%s_%d_%d", plainString(kKeyTab).c_str(), type, subtype);
    return key;
}

HWND createTabContainer(HWND parent, const RECT& rect, int itemCount) {
    registerContainerClasses();
    // Set before CreateWindowEx, which runs WM_CREATE and with it addDefaultTabs before it
    // returns.
    g_containerWindow.itemCount = itemCount;
    return ::CreateWindowEx(0, kContainerClass, "Toolbar", (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE, rect.left,
                            rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                            parent ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTabControlId)) : nullptr, nullptr,
                            nullptr);
}

void refreshTabTitles() {
    for (size_t i = 0; i < pageCount(); ++i) {
        TabPage* p = pageAt(i);
        std::snprintf(p->title, sizeof(p->title), "%s", localString(static_cast<UINT>(11 + i)).c_str());
        TCITEM item{};
        // Only the text is replaced; image and lParam of the item stay.
        item.mask = TCIF_TEXT;
        item.pszText = p->title;
        ::SendMessage(g_containerWindow.tabs, TCM_SETITEM, i, reinterpret_cast<LPARAM>(&item));
    }
}

void insertAddedTabItem(size_t index) {
    ContainerWindowState& s = g_containerWindow;
    if (!s.tabs || !s.tabItemsInserted) return;
    // The item width depends on the number of tabs, so the new item is followed by a full layout.
    insertTabItem(index);
    RECT client;
    if (HWND window = ::GetParent(s.tabs); window && ::GetClientRect(window, &client))
        layoutContainer(window, client.right, client.bottom);
}

}  // namespace zylgal
