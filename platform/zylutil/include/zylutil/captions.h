#pragma once
// Captions that name a file.
#include <windows.h>

extern "C" {

// Appends " - " and the file name of `path` (without its folder) to the
// caption, cut to `size` bytes with the terminating zero. Nothing for a
// null or empty path. FALSE without a caption.
BOOL utlAddFileName(LPSTR caption, UINT size, LPCSTR path);

}  // extern "C"
