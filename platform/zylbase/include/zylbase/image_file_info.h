#pragma once
// The two information texts that image files carry with an image (kept as
// the image's information blocks "FileInfo1" and "FileInfo2").
#include <windows.h>

extern "C" {

// Text `which` (1 or 2) into `text`, cut to `size`; its length.
int imgGetFileInfo(WORD buffer, int which, LPSTR text, int size);
BOOL imgSetFileInfo(WORD buffer, int which, LPCSTR text);

}  // extern "C"
