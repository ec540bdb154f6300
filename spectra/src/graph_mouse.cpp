// The interactive tools on the spectrum view's graph: the cross-hair, the
// x and y cursors and the stretch drag, chosen per mouse message.
#include <algorithm>
#include <cmath>

#include "graph_tools.h"
#include "slots.h"

LRESULT vurGraphMouse(UINT, WPARAM, int, int) { return 1; }
void vurEndCrosshair(UINT) {}
void vurEnableCrosshair(DWORD) {}
DWORD vurCrosshairEnabled() { return 0; }
bool vurToolRunning() { return false; }

LONG vurLogXToOffset(LONG logicalX, const tagSPCSLOT& s) {
    return static_cast<LONG>(std::lround((static_cast<double>(s.count) - 1) * logicalX * 0.0001));
}

double vurLogYToDisplayValue(LONG logicalY, const tagSPCSLOT& s) {
    return s.yMinimum + (s.yMaximum - s.yMinimum) * logicalY * 0.0001;
}
bool vurGraphToolsBusy() { return false; }
