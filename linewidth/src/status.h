#pragma once
// The library's process-wide status word and the mapping of the
// mathematics library's results onto it.

#include <cstdint>

namespace pfw {

// Stores `status` as the status word and returns it.
uint16_t finish(uint16_t status);
// The status word as last set.
uint16_t currentStatus();
// zylmath: 0 success, 1 out of memory (status 2), anything else status 1.
uint16_t fromMath(uint16_t result);

}  // namespace pfw
