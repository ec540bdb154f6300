#pragma once
// KPX live acquisition. This build has no camera: acquisition runs only
// when a test stands one in with kpxSimulateAcquisition.
#include "kpx/types.h"

extern "C" {

// Nonzero while a live acquisition runs.
BOOL camGetAcquisitionStatus(void);
// The buffer a running acquisition fills: 0xFFFF (none) when none runs.
WORD camGetAcquisitionBuffer(void);
// The view a running acquisition shows in: 0 (none) when none runs.
int camGetAcquisitionView(void);
// A camera property: 0 for every property. `reserved` is accepted for the
// callers' sake.
LONG camGetProp(int property, int reserved);

// For tests: makes the engine report a live acquisition into `buffer`,
// shown in `view`, while `running` is set; FALSE ends it.
void kpxSimulateAcquisition(BOOL running, WORD buffer, int view);

}  // extern "C"
