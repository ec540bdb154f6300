#pragma once
// The host's TWAIN support: the application's acquisition front end, the
// File menu's Select Source and Acquire, and the connections' share of the
// message loop.
#include <windows.h>

namespace host {

// Makes the front end once the main window exists and registers the
// commands (ID_FILE_TWAIN_SELECT, ID_FILE_TWAIN_ACQUIRE).
void startTwain();
// Ends it (before the application core ends).
void endTwain();
// Passes a message of the loop to the TWAIN connections: TRUE when it was
// theirs.
BOOL twainPreTranslateMessage(MSG* msg);

}  // namespace host
