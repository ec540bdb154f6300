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

// a op b on channel values (aluExecute, wi_Calc): the operations 0 to 14
// of kpx/programmes.h, NOT complementing a within the channel, results
// limited to 0 .. largest.
inline bool imageOperation(int operation, int64_t a, int64_t b, int64_t largest, int64_t* out)
{
    int64_t r = 0;
    switch (operation) {
    case 0: r = b; break;
    case 1: r = a + b; break;
    case 2: r = a - b; break;
    case 4: r = b != 0 && a > largest / b ? largest : a * b; break;
    case 6: r = b == 0 ? a : a / b; break;
    case 8: r = ~a & largest; break;
    case 10: r = std::max(a, b); break;
    case 11: r = std::min(a, b); break;
    case 12: r = a & b; break;
    case 13: r = a | b; break;
    case 14: r = a ^ b; break;
    default: return false;
    }
    *out = std::clamp<int64_t>(r, 0, largest);
    return true;
}

}  // namespace kpx
