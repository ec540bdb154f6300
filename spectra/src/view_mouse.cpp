// The spectrum view's mouse messages and the graph tools that take them.
#include "module.h"
#include "slots.h"
#include "view_state.h"

ViewState& vurViewState() {
    static ViewState state;
    return state;
}

LRESULT vurViewMouse(UINT, WPARAM, LPARAM) { return 1; }

LRESULT vurToolMouse(UINT, WPARAM, LPARAM) { return 1; }

void vurEndCrosshair() {}

bool vurToolBusy() { return false; }
