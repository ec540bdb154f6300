// The host's start-up state, as modules ask for it when they load.
#include "hosa/hosa.h"
#include "host_state.h"

DWORD HOSAGetState(void) { return hosa::detail::state().mainWindow ? HOSASTATE_RUNNING : HOSASTATE_STARTING; }
