#pragma once
// Loading an image file, and telling the host about a loaded or saved one
// (host event 14025): imgLoad does both, imgLoadTitled names the image
// between them so that the event's handlers have the last word.
#include <windows.h>

namespace zylbase {

// imgLoad without the event; false (imgGetFileProblem says why) when the
// file does not load.
bool loadImageFile(WORD buffer, LPCSTR path);
// Raises host event 14025 for the buffer and its file, loaded or saved
// (IMAGEFILE_LOADED, IMAGEFILE_SAVED).
void announceImageFile(WORD buffer, LPCSTR path, DWORD action);

}  // namespace zylbase
