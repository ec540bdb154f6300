#pragma once
// The module-wide state of the spectrum view and the calls it makes into
// the graph tools: which scroll bars the keys may use, the first initial
// update, and the mouse dispatch to the tools.
#include <windows.h>

#include "slot_types.h"

struct ViewState {
    DWORD firstInitialUpdate = 1;
    // Set with the scroll bars when the view commands are enabled; they
    // gate the arrow and page keys.
    DWORD horzScrollEnabled = 0;
    DWORD vertScrollEnabled = 0;
};

ViewState& vurViewState();

// Passes a mouse message of the view's client area to the graph tool that
// the tool state selects. 0: handled; otherwise default processing runs.
// Nothing is passed while a pick runs or the active slot is empty.
LRESULT vurViewMouse(UINT message, WPARAM wParam, LPARAM lParam);
// The same for the right button down the context menu gives the cross-hair.
LRESULT vurToolMouse(UINT message, WPARAM wParam, LPARAM lParam);
// Takes the cross-hair away (before painting, on activation changes, keys).
void vurEndCrosshair();
// True while a tool keeps the context menu away: the rectangle editor, a
// pick, a table pick or a released cross-hair.
bool vurToolBusy();

// Overlay adjust mode: a scroll code of one bar moves the current overlay.
void vurScrollOverlay(tagSPCSLOT& slot, int bar, UINT code, LONG position);
