#pragma once
// The main frame's status bar (texts, progress of long operations, its
// gripper), and the preview mode of file dialogs.
#include <windows.h>

extern "C" {

void statusSetText(LPCSTR text);
// The status bar takes texts (and progress) only while enabled; progress
// only while its progress is enabled too. Both on at start; each call
// answers the previous state.
BOOL statusEnable(BOOL on);
BOOL statusEnableProgress(BOOL on);
// Shows or hides the status bar (shown at start); the previous state. The
// state is kept also while the main frame has no status bar.
BOOL statusShow(BOOL show);
// Progress `position` of `range`, shown in the status bar's text.
void statusSetProgress(DWORD position, DWORD range);
void statusEndProgress(void);
// Shows or hides the size gripper at the right end of the status bar.
void statusShowGripper(BOOL show);

// Preview mode: loads for a file dialog's preview (first page only).
BOOL appGetPreviewMode(void);
BOOL appSetPreviewMode(BOOL on);
void appDiscardLoadedPreview(void);
// The file menu on or off during a load: while off, loaded files stay out
// of the recent-file list. The previous state.
BOOL menuEnableFileMenu(BOOL on);
// Whether the file menu is on.
BOOL menuIsFileMenuEnabled(void);

}  // extern "C"
