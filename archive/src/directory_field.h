#pragma once
// Choosing a directory for an edit control of a dialog.
#include <windows.h>

// Runs the directory dialog on the edit's text (a drive gets its
// backslash) and puts the chosen directory back without a trailing
// separator (a root keeps it): true when one was chosen.
bool arcBrowseDirectoryField(HWND dialog, int edit);
