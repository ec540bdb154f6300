#pragma once
// The manager's tab container as the request protocol sees it: its tab
// records in tab order, each with a page window that answers WM_TBREQUEST,
// its item type, subtype, style and notify callback, and which tab is
// visible. The manager bar creates the container and adds its pages; until
// it exists, whoever hosts pages (tests, a host without the bar) uses these
// calls directly.
#include "zylgal/requests.h"

#include <cstddef>

namespace zylgal {

class GalleryPage;

struct TabPage {
    HWND window;
    WORD type;
    WORD subtype;
    WORD style;  // 1 list, 2 gallery, 3 information
    TBNOTIFYPROC notify;
    DWORD iconMask = 31;
    DWORD lastUsed = 0;
    char title[20] = {};
    char label[20] = {};
    GalleryPage* page = nullptr;  // owned: the manager's own pages
    int image = -1;               // index in the tab image list, -1 none
};

// Creates the container (no pages); true when it exists afterwards.
bool createContainer();
// Destroys it: every function gives its no-manager answer again.
void destroyContainer();
bool containerExists();
// Appends a page; the first page becomes the visible one. False without a
// container or without a window.
bool addPage(const TabPage& page);
void removePage(HWND window);
// Makes the page of that index visible; false for an index out of range.
bool setVisiblePage(size_t index);
// Shows a tab as the user's choice does: the previous page hidden and
// disabled, the last-used flags of the type moved to it, its callback told
// (1282, 1280). Returns the previously visible index.
size_t selectTab(size_t index);
// Shows the last used tab of an item type (the tab of subtype 0 when none
// of its tabs is marked); nothing when the type has no such tab.
void showLastUsedTab(WORD type);
// The largest number of list rows laid out at once.
int rowLimit();
// Lays the container out again at its size as a layout pass, during which
// the windows inside get size messages (wParam kLayoutPassSize) instead of
// being moved.
void relayoutContainer();
bool inLayoutPass();
constexpr WPARAM kLayoutPassSize = 0xF120;

size_t pageCount();
// The record of a tab, null out of range.
TabPage* pageAt(size_t index);
// The visible tab's record and index; null / 0 without tabs.
TabPage* visibleTab();
size_t visibleIndex();
// The window the container's requests name as their sender.
void setContainerWindow(HWND window);
HWND containerWindow();
// The window the pages are children of (the tab display); the container
// window while there is none.
void setDisplayWindow(HWND window);
HWND pageParent();

}  // namespace zylgal
