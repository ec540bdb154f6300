#pragma once
// Image files opened as documents: they load into image buffers shown by
// the viewport window.
#include <windows.h>

class CDocument;

namespace zylbase {

// Loads an image file into buffer `subDoc`, or (for 0 or 0xFFFF and
// above) into the first free buffer, which then shows in the focused
// viewport at automatic zoom, its window in front, and joins the recent
// files. Answers the viewport window's document; null (a stop box says
// why) when there is no viewport window or the file does not load.
CDocument* openImageDocument(LPCSTR path, DWORD subDoc);

}  // namespace zylbase
