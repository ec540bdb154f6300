// The tab records of the manager's tab container and which one is visible.
#include <vector>

#include "page.h"
#include "zylgal/tab_container.h"

namespace zylgal {

namespace {

struct TabRecords {
    // Growing or erasing can move the records, so a pointer from pageAt or visibleTab must not be
    // kept across addPage or removePage.
    std::vector<TabPage> pages;
    size_t visible = 0;
    HWND window = nullptr;
    HWND display = nullptr;
};

// Returns the pointer by reference so that createContainer and destroyContainer can replace it;
// null means there is no container.
TabRecords*& tabRecords() {
    static TabRecords* records = nullptr;
    return records;
}

}  // namespace

bool createContainer() {
    if (!tabRecords()) tabRecords() = new TabRecords;
    return true;
}

void destroyContainer() {
    TabRecords* c = tabRecords();
    // Cleared before the pages are deleted, so calls that come back here meanwhile find no
    // container instead of a half-emptied one.
    tabRecords() = nullptr;
    if (!c) return;
    for (TabPage& p : c->pages) delete p.page;
    delete c;
}

bool containerExists() { return tabRecords() != nullptr; }

bool addPage(const TabPage& page) {
    if (!tabRecords() || !page.window) return false;
    tabRecords()->pages.push_back(page);
    return true;
}

void removePage(HWND window) {
    TabRecords* c = tabRecords();
    if (!c) return;
    // Only the record goes; the page object is not deleted here.
    std::erase_if(c->pages, [window](const TabPage& p) { return p.window == window; });
    if (c->visible >= c->pages.size()) c->visible = 0;
}

bool setVisiblePage(size_t index) {
    if (!tabRecords() || index >= tabRecords()->pages.size()) return false;
    tabRecords()->visible = index;
    return true;
}

size_t pageCount() { return tabRecords() ? tabRecords()->pages.size() : 0; }

TabPage* pageAt(size_t index) {
    return tabRecords() && index < tabRecords()->pages.size() ? &tabRecords()->pages[index] : nullptr;
}

TabPage* visibleTab() { return tabRecords() ? pageAt(tabRecords()->visible) : nullptr; }

size_t visibleIndex() { return tabRecords() ? tabRecords()->visible : 0; }

void setContainerWindow(HWND window) {
    if (tabRecords()) tabRecords()->window = window;
}

HWND containerWindow() { return tabRecords() ? tabRecords()->window : nullptr; }

void setDisplayWindow(HWND window) {
    if (tabRecords()) tabRecords()->display = window;
}

HWND pageParent() {
    TabRecords* c = tabRecords();
    if (!c) return nullptr;
    if (::IsWindow(c->display)) return c->display;
    return ::IsWindow(c->window) ? c->window : nullptr;
}

}  // namespace zylgal

namespace zylgal {

size_t selectTab(size_t index) {
    TabRecords* c = tabRecords();
    if (!c) return 0;
    const size_t previous = c->visible;
    // The current tab is skipped only while its window shows; a hidden one goes on, which
    // WM_CREATE relies on for the first display.
    if (index >= c->pages.size() || (index == previous && ::IsWindowVisible(c->pages[index].window))) return previous;
    if (previous < c->pages.size() && previous != index) {
        ::ShowWindow(c->pages[previous].window, SW_HIDE);
        ::EnableWindow(c->pages[previous].window, FALSE);
    }
    c->visible = index;
    TabPage& shown = c->pages[index];
    // Within a type one tab holds the flag: with subtypes 0, 1 and 2 of type 1, choosing 2 leaves
    // 0, 0, 1, while tabs of other types keep theirs.
    for (TabPage& p : c->pages)
        if (p.type == shown.type) p.lastUsed = 0;
    shown.lastUsed = 1;
    ::EnableWindow(shown.window, TRUE);
    ::ShowWindow(shown.window, SW_SHOW);
    // Called last, when the records and windows already show the new tab.
    if (shown.notify) shown.notify(shown.window, WM_TBNOTIFY, TBN_TABVISIBLE, c->pages.front().type);
    return previous;
}

}  // namespace zylgal
