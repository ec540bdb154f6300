#pragma once
// The manager's tab container window: a tab control at the bottom, the tab
// display above it holding the pages, the default tabs of the profile's
// "DefTab" mask, and the notify callback of the image buffer tabs.
#include <windows.h>

#include <string>

namespace zylgal {

// Creates the container (visible child of `parent`, control id 4711) with
// its default tabs for `itemCount` image buffers; null on failure.
HWND createTabContainer(HWND parent, const RECT& rect, int itemCount);
// Adds a tab's image (CBitmap pointers, the mask may be null) to the tab
// image list; its index, or -1 without image or image list.
int addTabImage(void* image, void* mask);
// Gives a tab added after the container was made (a module's own tab) its
// item in the tab control; tabs added while the container is made get theirs
// when it is done.
void insertAddedTabItem(size_t index);
// The profile key of a tab's last-used flag, "Tab_<type>_<subtype>".
std::string tabKey(WORD type, WORD subtype);
// Loads the tab titles and the caption in the current language.
void refreshTabTitles();

// The notify callback of the manager's own image buffer tabs.
LRESULT CALLBACK imageTabNotify(HWND window, UINT message, WPARAM code, LPARAM value);

}  // namespace zylgal
