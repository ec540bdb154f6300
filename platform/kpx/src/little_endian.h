#pragma once
// Pixel and sample values stored as little-endian unsigned integers of 1 to
// 4 bytes.
#include <cstdint>

namespace kpx {

inline uint32_t readLittle(const uint8_t* p, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

inline void writeLittle(uint8_t* p, int bytes, uint32_t v)
{
    for (int i = 0; i < bytes; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

}  // namespace kpx
