#pragma once
// The label, overlay and energy position commands of the spectrum window.
// With a state query each answers 1 (can run) or 2 (cannot), otherwise it
// runs and answers 1 done, 0 not done or the dialog's end.
#include <windows.h>

struct tagHOSACMD;

LRESULT CALLBACK vurCmdAddLabel(tagHOSACMD* command);             // 7521
LRESULT CALLBACK vurCmdEditLabels(tagHOSACMD* command);           // 7545
LRESULT CALLBACK vurCmdDeleteAllLabels(tagHOSACMD* command);      // 7572
LRESULT CALLBACK vurCmdCopyLabels(tagHOSACMD* command);           // 7577
LRESULT CALLBACK vurCmdOverlays(tagHOSACMD* command);             // 7526
LRESULT CALLBACK vurCmdAddEnergyPosition(tagHOSACMD* command);    // 7575
LRESULT CALLBACK vurCmdEditEnergyPositions(tagHOSACMD* command);  // 7576
