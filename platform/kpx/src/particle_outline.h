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

// The pixels the chains of an outline block pass through, chain by chain
// (the start of a closed chain again at its end). A chain that runs past
// the block's end is dropped with everything after it.
std::vector<POINT> outlinePixels(const uint8_t* block, size_t size);

}  // namespace kpx
