#pragma once
// The main window's modes: top-most (parked off screen, always on top, with
// one floating tool bar in view), full screen (the frame covers a whole
// monitor) and caption (the caption hidden or shown).
#include <windows.h>

// The record of MH_TOPMOST (88 bytes in all, zeroed).
struct tagMHTOPMOST {
    DWORD bEntering;  // 1 entering, 0 leaving
    HWND hBar;        // the top-most tool bar
    DWORD reserved[18];
};

// appShowTopMost and appShowFullScreen flags.
#define WINMODE_NOBARSTATES 0x1   // neither save nor load bar states
#define WINMODE_NOSAVEBARS 0x2    // top-most: do not save the current bar states

extern "C" {

// 1 while top-most mode is on; when it is not allowed, whether the main
// window has the extended style WS_EX_TOPMOST.
BOOL appIsTopMost(void);
// mode -1 toggles, 0 leaves, anything else enters. 1 when the mode changed.
BOOL appShowTopMost(int mode, DWORD flags);

BOOL appIsFullScreen(void);
// mode as above; answers the state before the call.
BOOL appShowFullScreen(int mode, DWORD flags);

BOOL appShowCaption(BOOL show, BOOL sizable);
BOOL appIsCaptionVisible(void);

// Floating bars shown through MH_SHOWCONTROLBAR are moved into view (on
// at load); on only for the value 1. Answers the previous setting.
BOOL barEnablePlacementCorrection(BOOL enable);

}  // extern "C"
