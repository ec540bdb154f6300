#pragma once
// Image files opened as documents: they load into image buffers shown by
// the viewport window.
#include <windows.h>

class CDocument;

namespace zylbase {

// Loads an image file into buffer `subDoc` (0 or 0xFFFF and above: the
// first free buffer) and answers the viewport window's document; null when
// there is no viewport window or the file does not load.
CDocument* openImageDocument(LPCSTR path, DWORD subDoc);

}  // namespace zylbase
