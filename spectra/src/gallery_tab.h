#pragma once
// The module's tab of graph items in the image manager.
#include <windows.h>

// Answers the image manager's requests and notifications about graph items.
LRESULT CALLBACK vurGalleryNotify(HWND page, UINT message, WPARAM code, LPARAM argument);

// Adds the tab (a list or a gallery page, by the profile) and lists the
// empty slots on it, once the image manager runs; TRUE when the tab is
// there, FALSE without image manager or when it refuses the tab.
BOOL vurAddGalleryTab();
