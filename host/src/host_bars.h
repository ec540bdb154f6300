#pragma once
// The host's tool bars: its button bitmaps registered with the core's
// bitmap registry, a tool bar for each bar a module registered and its own
// main (7210) and top-most (7212) bars, their layout loaded from and saved
// to the bar file, the View menu that lists them, and what the plug-in
// host interface asks of the host's bars.
#include <string>
#include <vector>

#include <windows.h>

class CFrameWnd;
class CToolBar;

namespace host {

// Registers the host's bitmaps at 18 x 16 and 27 x 21, and its own bars
// with the plug-in host interface (before the modules' registration).
void registerHostBars(HINSTANCE resources);

// Makes the tool bars of the main frame, puts the bars into the View menu
// of `menuBar` and loads the bar layout.
void createBars(CFrameWnd* frame, HINSTANCE resources, HMENU menuBar);
// Destroys the tool bars (after the main frame is gone) and frees the
// registered bitmaps.
void destroyBars();

// One line per tool bar: id, key, visible or hidden, floating or docked
// with the dock bar's id, window rectangle.
std::vector<std::string> describeBars();

// The View menu's bar commands; FALSE when the command is no bar's.
BOOL barMenuCommand(UINT id, int code, void* extra);

}  // namespace host
