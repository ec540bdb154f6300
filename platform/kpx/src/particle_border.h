#pragma once
// Soft borders of copied shapes (orvCopyDetectionPixelsEx): the weight of
// the copied value at each pixel.
#include "kpx/particles.h"

#include <cstdint>
#include <vector>

namespace kpx {

// Whether a border record can be used.
bool usableBorder(const KPXBORDER& border);

// Weights 0 to 1 per pixel of a width × height image holding the shape
// (`shape` not 0), by the border's rules (kpx/particles.h).
std::vector<double> borderWeights(const std::vector<uint8_t>& shape, int width, int height, const KPXBORDER& border);

}  // namespace kpx
