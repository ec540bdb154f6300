#pragma once
// Windows of the application that dialogs and messages are shown over.
#include <windows.h>

extern "C" {

// The active document window of the main frame; the main window when no
// document is open; NULL without a main window.
HWND utlGetActiveFrameChild(void);

// Centres a dialog over `over` (null: its parent or owner, else the
// screen), keeping its size. FALSE for no window.
BOOL dlgCenter(HWND dialog, HWND over, DWORD reserved);
// Runs the modal dialog of template `templateId` in `instance` over
// `parent` (null: the active frame child) and returns its end code; -1 when
// the template is missing or the dialog cannot be made.
INT_PTR DialogBoxNew(HINSTANCE instance, UINT templateId, HWND parent, DLGPROC proc, LPARAM param);
// Gives the button that shows or hides a part of a dialog its look: its
// text ends in " >>" while the part is hidden (`collapsed`), in " <<"
// while it is shown (the marker it had is replaced). FALSE when the dialog
// has no such control.
BOOL utlSetExpandButton(HWND dialog, int id, BOOL collapsed);

}  // extern "C"
