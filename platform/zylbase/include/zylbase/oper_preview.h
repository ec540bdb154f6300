#pragma once
// The live preview of an image operation's dialog: while the dialog runs,
// its settings are applied to the image itself so that the views show the
// result. The image's original is kept in a private copy; the preview routine
// computes the image anew from that copy at every update. Ending the preview
// keeps the shown result or puts the original back.
//
// The dialog hands every message to operDlgHook. Three command ids (set by
// operSetId) drive the preview:
// - toggle: the dialog's check box that switches the preview on and off
//   (checked at initialisation when the preview can run);
// - restore: shows the original until the next update;
// - update: computes the preview anew with the dialog's current settings
//   (dialogs send it after every field change).
#include <windows.h>

extern "C" {

typedef struct tagOPER_PREVIEW* HPREVIEW;

// Computes `destination` from `source` (the kept original) with the
// settings behind `context`; nonzero on success. The same form serves the
// quick-restore routine, which puts the original back into the destination
// in the shape the preview expects.
typedef int (*OPER_PREVIEW_PROC)(WORD source, WORD destination, void* context);

// Opens a preview on `image` (flag bits above the low byte are kept for the
// routines). When `active` is FALSE, or the buffer holds no image, or its
// original cannot be copied, the preview stays inactive: the hook still
// works but the image is never touched. `quickRestore` may be null (the
// original is then copied back). Null only without memory.
HPREVIEW operInitPreview(WORD image, BOOL active, OPER_PREVIEW_PROC preview, OPER_PREVIEW_PROC quickRestore,
                         void* context);
// The command ids of the toggle, restore and update roles (0: none). FALSE
// for a null preview.
BOOL operSetId(HPREVIEW preview, UINT toggleId, UINT restoreId, UINT updateId);
// The dialog procedure's share of a message. WM_INITDIALOG checks the toggle
// box and shows the first preview (result TRUE: the dialog sets the focus);
// the three commands act as above (result TRUE); everything else FALSE.
// A null preview only answers WM_INITDIALOG with TRUE.
INT_PTR operDlgHook(HPREVIEW preview, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Ends the preview and frees it. `keep` TRUE leaves the shown result in the
// image; FALSE puts the original back. With `keep` and a `result` buffer
// other than 0xFFFF and the image, the shown result is copied there and the
// image gets its original back. `flags` is accepted for the callers' sake.
// FALSE for a null preview or when a copy failed.
BOOL operExitPreview(HPREVIEW preview, BOOL keep, WORD result, DWORD flags);

}  // extern "C"
