#pragma once
// KPX live acquisition. This build has no camera: acquisition never runs.
#include "kpx/types.h"

extern "C" {

// Nonzero while a live acquisition runs: always FALSE.
BOOL camGetAcquisitionStatus(void);
// The buffer a running acquisition fills: 0xFFFF (none).
WORD camGetAcquisitionBuffer(void);
// The view a running acquisition shows in: 0 (none).
int camGetAcquisitionView(void);
// A camera property: 0 for every property. `reserved` is accepted for the
// callers' sake.
LONG camGetProp(int property, int reserved);

}  // extern "C"
