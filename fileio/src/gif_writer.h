#pragma once
// The library's own GIF writer: a DIB of 1, 4 or 8 bits as a one-image
// GIF87a file.
#include <windows.h>

namespace zylfile {

// 0 on success, 9 on failure (reported through the file layer's messages;
// an incomplete file is deleted).
WORD writeGif(HGLOBAL dib, LPCSTR path);

}  // namespace zylfile
