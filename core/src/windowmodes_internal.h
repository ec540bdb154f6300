#pragma once
// What start-up, the main frame and the bar events share with the window
// modes.
#include <windows.h>

class CControlBar;
class CWnd;

namespace zylmain {

// The tool bar that stays in view in top-most mode.
constexpr UINT kTopMostBar = 7212;

// The stored main window state asks for full-screen or top-most mode; the
// request lasts until start-up has entered the mode.
void requestFullScreenAtStart(bool request);
bool fullScreenRequestedAtStart();
void requestTopMostAtStart(bool request);
bool topMostRequestedAtStart();
// While entering top-most mode loads the mode's bar layout.
bool topMostEntering();

// Top-most mode: allowed by the host, and on.
bool topMostAllowed();
bool topMostOn();
// Where the main frame was before top-most mode parked it.
POINT topMostReturnPosition();

// Start-up: reads whether top-most mode is allowed, defines MH_TOPMOST and
// joins the label refresh. Exit: undoes it.
void setUpTopMost();
void endTopMost();
// Both modes off and no start requests, as when the application starts.
void resetWindowModes();
void resetFullScreen();
void resetTopMost();

// While top-most mode is on, the floating frame of the top-most bar keeps
// it from being closed; a new floating frame is taken over again.
void guardTopMostBarFrame();

// The live main window of the host; null without one.
CWnd* liveMainWindow();
// Floats a docked bar where it floated last, or where it is.
void floatBar(CControlBar* bar);

// Default handlers of MH_SHOWCONTROLBAR and MH_SETDOCKSTATE.
LRESULT CALLBACK onShowControlBar(LPARAM record);
LRESULT CALLBACK onSetDockState(LPARAM record);

}  // namespace zylmain
