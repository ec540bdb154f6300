#pragma once
// The open dialogs' preview of document files that are no images: the
// module of the file's document type loads, paints and describes it
// through host event MH_FILEPREVIEW.
#include <windows.h>

namespace document_preview {

// Loads the file for the preview template `child` (the picture control
// IDC_FILE_PREVIEW_PICTURE and the description IDC_FILE_PREVIEW_DESCRIPTION)
// and returns the picture the module painted, the control's size; null when
// the file is of no module's document type or its module did not load it.
// The document stays loaded until release.
HBITMAP load(HWND child, const char* path);
// Releases the document loaded for `child`, if any, and empties its
// description.
void release(HWND child);

}  // namespace document_preview
