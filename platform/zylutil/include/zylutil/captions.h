#pragma once
// Captions that name a file.
#include <windows.h>

extern "C" {

// Appends " - " and the file name of `path` (without its folder) to the
// caption, cut to `size` bytes with the terminating zero. Nothing for a
// null or empty path. FALSE without a caption.
BOOL utlAddFileName(LPSTR caption, UINT size, LPCSTR path);
// The same on a window's caption: " - " and the name (without its folder)
// are appended; nothing for a null or empty name. FALSE without a window.
BOOL utlAddNameToCaption(HWND window, LPCSTR name);

}  // extern "C"
