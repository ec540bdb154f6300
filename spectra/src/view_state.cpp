// The module-wide state of the spectrum view.
#include "view_state.h"

ViewState& vurViewState() {
    static ViewState state;
    return state;
}
