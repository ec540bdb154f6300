#pragma once
// Outline chains of particles (kpx/particles.h): the outer border and the
// borders round holes, traced clockwise through the particle's pixels.
#include "kpx/types.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace kpx {

// Traces the border of the pixels `inside` says belong to the particle,
// from `start`, whose neighbour in direction `outsideDirection` is not part
// of it, and appends the chain (u32 count, i32 x, i32 y, codes) to `block`.
void appendChain(const std::function<bool(int x, int y)>& inside, POINT start, int outsideDirection,
                 std::vector<uint8_t>* block);

}  // namespace kpx
