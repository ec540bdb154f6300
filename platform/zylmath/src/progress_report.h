#pragma once
// How the library's computations report their progress (see progress.h).
#include <cstdint>

namespace zylmath_progress {

// Whether reporting is switched on for the calling thread.
bool enabled();

// Hands done of total to the handler, if there is one.
void report(uint32_t done, uint32_t total);

}  // namespace zylmath_progress
