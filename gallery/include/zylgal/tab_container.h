#pragma once
// The manager's tab container as the request protocol sees it: its pages
// in tab order, each a window that answers WM_TBREQUEST, with its item
// type, subtype, style and notify callback, and which page is visible.
// The manager bar creates the container and adds its pages; until it
// exists, whoever hosts pages (tests, a host without the bar) uses these
// calls directly.
#include "zylgal/requests.h"

namespace zylgal {

struct TabPage {
    HWND window;
    WORD type;
    WORD subtype;
    WORD style;  // 1 list, 2 gallery, 3 information
    TBNOTIFYPROC notify;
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

}  // namespace zylgal
