#pragma once
// What calibration a turned image keeps: pixel sizes no longer hold once
// the pixels are sheared, or rotated with different sizes along the two
// axes.
#include <win/types.h>

namespace pixutil {

// Both axes of the buffer become uncalibrated: pixel units, scales 1.0.
void uncalibrateAxes(WORD buffer);

// Applies the rule to `buffer`, written from a source whose pixel sizes
// were `scaleX` by `scaleY`, after a rotation (`sheared` false) or a shear.
void calibrateTurned(WORD buffer, double scaleX, double scaleY, bool sheared);

}  // namespace pixutil
