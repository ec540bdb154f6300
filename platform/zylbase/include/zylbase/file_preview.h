#pragma once
// The preview of the open dialogs: the template IDD_FILE_PREVIEW (in the
// module dlgGetPreviewInstance gives) beside the file dialog, run by
// dlgPreviewHookProc, shows a small picture of the selected image file.
#include <windows.h>

#include "zylbase/file_preview_ids.h"

extern "C" {

// The file dialog hook of the preview template: sets the OK button's text
// (prvSetOKButtonText) when the dialog starts and draws the selected file's
// picture whenever the selection changes. A file of a module's document
// type (sysFileToMDIType) is loaded, painted and described by that module
// through host event MH_FILEPREVIEW (hosa/file_events.h), and released when
// the selection moves on or the dialog closes.
UINT_PTR CALLBACK dlgPreviewHookProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam);
// The text of the OK button of the next dialogs the hook runs; null or
// empty keeps the dialog's own.
void prvSetOKButtonText(LPCSTR text);
// The image buffer previews load into (0: a buffer of their own, made and
// freed for each preview); the buffer set before.
WORD prvSetDestFB(WORD buffer);
// The module holding the preview template.
HINSTANCE dlgGetPreviewInstance(void);

}
