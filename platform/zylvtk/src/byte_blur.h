#pragma once
// The separable blur of 8-bit samples in fixed point (byte_rows.h), for
// radii up to kMostFixedRadius.
#include "separable_blur.h"

namespace zylvtk {

// As runSeparableBlur, for one-byte samples.
bool runByteBlur(const SeparableBlur& blur);

}  // namespace zylvtk
