// The spectrum view's module-wide state (its mouse messages go to the
// graph tools, graph_mouse.cpp).
#include "module.h"
#include "slots.h"
#include "view_state.h"

ViewState& vurViewState() {
    static ViewState state;
    return state;
}
