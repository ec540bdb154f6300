#pragma once
// Choosing a folder in a caller's dialog template, watched by the caller's
// hook.
#include <windows.h>

// The hook sees each message of the dialog first; a nonzero answer ends its
// handling. Besides the dialog's own messages it is told:
typedef UINT_PTR(CALLBACK* DLGDIRHOOKPROC)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// ... that the dialog is set up: WM_NOTIFY with an NMHDR whose code is this;
#define DLGDIR_INITDONE (-601)
// ... and that a folder is selected (the start folder, then each existing
// folder the path edit names): this message with the folder's path
// (const char*) in lParam.
#define DLGDIR_SELCHANGED 1346
// ... and that the focus left the path edit: WM_COMMAND with this id, so
// that the hook may tidy what was typed.
#define DLGDIR_PATHLEFT 1033
// The path edit of the template.
#define DLGDIR_PATHEDIT 1161

// Asks for a folder, starting with the one in `folder` (MAX_PATH bytes), in
// the dialog template `templateId` of `instance` (which holds the path edit,
// OK and Cancel, and may hold a Help button, id 9, that shows help context
// `helpContext`), captioned `title` and owned by `parent`. 1 with the chosen
// folder in `folder` (an existing folder, in its absolute form), 2 when
// cancelled, 0 when the dialog cannot show.
int dlgGetDir(LPSTR folder, LPCSTR title, HWND parent, HINSTANCE instance, UINT templateId, DLGDIRHOOKPROC hook,
              DWORD helpContext);
