#pragma once
// The descriptor of an engine image handle (kpx/images.h): its value range
// and its X and Y scale.
#include "kpx/images.h"

extern "C" {

// The range of the handle's values (0 to 255 for one byte; for two bytes
// the buffer's display map). FALSE for a handle that is not live.
BOOL ib_GetRange(HKPXIMG image, DWORD* low, DWORD* high);
// The X and Y scale of the handle's image. FALSE for a handle that is not
// live.
BOOL ib_GetScale(HKPXIMG image, double* scaleX, double* scaleY);

}  // extern "C"
