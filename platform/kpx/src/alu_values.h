#pragma once
// The values the arithmetic unit computes with: doubles, truncated for the
// bitwise operations, rounded and limited when stored into pixels.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kpx {

// Toward zero, within ±2^62 (NaN: 0).
inline int64_t aluInteger(double v)
{
    constexpr double kLimit = 4611686018427387904.0;
    if (!(v == v))
        return 0;
    return int64_t(std::clamp(v, -kLimit, kLimit));
}

// Rounded (halves away from zero) and limited to 0 .. largest.
inline uint32_t aluStored(double v, double largest)
{
    if (!(v == v) || v <= 0.0)
        return 0;
    return uint32_t(std::min(std::round(v), largest));
}

// One operation of the unit: destination d combined with source s (the
// operations of kpx/programmes.h except the lookup).
inline bool aluApply(int operation, double d, double s, double* out)
{
    switch (operation) {
    case 0: *out = s; return true;
    case 1: *out = d + s; return true;
    case 2: *out = d - s; return true;
    case 4: *out = d * s; return true;
    case 6: *out = s == 0.0 ? d : d / s; return true;
    case 8: *out = double(~aluInteger(s)); return true;
    case 10: *out = std::max(d, s); return true;
    case 11: *out = std::min(d, s); return true;
    case 12: *out = double(aluInteger(d) & aluInteger(s)); return true;
    case 13: *out = double(aluInteger(d) | aluInteger(s)); return true;
    case 14: *out = double(aluInteger(d) ^ aluInteger(s)); return true;
    case 18: *out = std::fabs(s); return true;
    case 31: {
        int64_t n = std::clamp<int64_t>(aluInteger(s), -63, 63);
        uint64_t bits = uint64_t(aluInteger(d));
        *out = n >= 0 ? double(int64_t(bits << n)) : double(aluInteger(d) >> -n);
        return true;
    }
    default: return false;
    }
}

}  // namespace kpx
