#pragma once
// The library's own GIF reader: one image of a GIF file, or all of them as
// the frames of one buffer.
#include <windows.h>

namespace zylfile {

// Loads from the file `path` or the memory image; page index -1 loads all
// images as frames, p ≥ 0 decodes the images up to the p-th (from 0) and
// shows that one. True on success.
bool readGif(WORD buffer, int targetFrame, LPCSTR path, HGLOBAL memory, DWORD memorySize, int pageIndex);

}  // namespace zylfile
