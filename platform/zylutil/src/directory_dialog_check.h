#pragma once
// What the folder choosers share: the path edit and the check of the typed
// folder before a chooser closes.
#include <windows.h>

namespace directory_dialog {

constexpr int kPathEdit = 1161;

// Takes the edit's text as the chosen folder (an existing folder, in its
// absolute form, that fits `size` bytes); beeps and answers false when it
// is none.
bool takeTypedFolder(HWND dialog, LPSTR folder, DWORD size);

}  // namespace directory_dialog
