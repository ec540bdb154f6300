#pragma once
// The module-wide state of the spectrum view: which scroll bars the keys
// may use and the first initial update.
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

// Overlay adjust mode: a scroll code of one bar moves the current overlay.
void vurScrollOverlay(tagSPCSLOT& slot, int bar, UINT code, LONG position);
