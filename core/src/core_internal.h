#pragma once
// What the parts of the core share among themselves and do not export.
#include <windows.h>

class CFrameWnd;

#include <string>

namespace zylmain {

// Copies the text whole with its terminator; an empty buffer and FALSE
// when it does not fit. FALSE for an empty text too.
BOOL copyOut(const std::string& text, char* buffer, int size);

// The core's own module (its resources: strings, the main menu and icon).
HINSTANCE coreInstance();
// A string id of the core's string table for the user interface language:
// base + 0 (German), 1000 (English; also codes 1, 3 and above 5),
// 2000 (French), 3000 (Japanese), 4000 (Chinese).
UINT languageRelativeId(UINT baseId);

// The host states of commands 140 (document rectangles and workspaces are
// restored) and 103 (documents may be saved); both 1 until start-up reads
// them.
DWORD hostStateRestore();
DWORD hostStateSaving();
// Set once the start-up restoration is done (shown main window).
bool startupRestorationDone();
// Asks for the image database windows to be repainted at the next idle time.
void requestArchiveRepaint();

// Full-screen mode as the size limits of the frames see it: active, the
// full-screen window rectangle and the maximum position.
bool fullScreenActive();
RECT fullScreenRect();
POINT fullScreenMaxPosition();

// The saved store of initial document rectangles, section "DefDocRects";
// `file` is a profile file path, or null for the user profile.
BOOL docWriteDefDocRects(const char* file);
BOOL docReadDefDocRects(const char* file);


}  // namespace zylmain
