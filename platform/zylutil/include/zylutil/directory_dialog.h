#pragma once
// Choosing a folder.
#include <windows.h>

extern "C" {

// Asks for a folder, starting with the one in `folder` (`size` bytes),
// in a modal dialog owned by `parent` and captioned `title` (null: "Select
// Directory"). 1 with the chosen folder in `folder` (an existing folder,
// in its absolute form), 2 when cancelled, 0 when the dialog cannot show.
int dlgGetDir(HWND parent, LPSTR folder, DWORD size, LPCSTR title);

}  // extern "C"
