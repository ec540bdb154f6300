#pragma once
// The click on a graph item in the image manager, with Shift and Ctrl.
#include <windows.h>

void vurOnSelectClick(WORD clicked);
// The four commands on the selected or all spectra.
LRESULT vurCmdDeleteSelected(struct tagHOSACMD* command);
LRESULT vurCmdDeleteAll(struct tagHOSACMD* command);
LRESULT vurCmdToggleProtection(struct tagHOSACMD* command);
LRESULT vurCmdRemoveProtections(struct tagHOSACMD* command);
// True while the delete and protection commands act on all spectra (Shift
// held at their last menu or tool-bar update).
bool vurAllSpectraMode();
