#pragma once
// Numbers in the library's settings and sequence files: little-endian,
// whatever the machine's own order.
#include <cstdint>

namespace pixutil {

// The number in the first `count` bytes of `bytes`, lowest byte first.
inline uint64_t littleEndian(const uint8_t* bytes, int count)
{
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

// Writes the lowest `count` bytes of `value` to `bytes`, lowest first.
inline void putLittleEndian(uint8_t* bytes, uint64_t value, int count)
{
    for (int i = 0; i < count; ++i, value >>= 8) bytes[i] = uint8_t(value);
}

}  // namespace pixutil
