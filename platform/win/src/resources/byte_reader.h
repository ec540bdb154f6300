/*
 * Each reader checks its whole range with fits before it touches a byte, so an offset taken
 * straight from a file can be passed in and the optional tested.
 */
#pragma once
// Bounds-checked little-endian reads from untrusted bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace orv_win_res {

using Bytes = std::span<const uint8_t>;

// The length is compared with what remains after offset because the sum offset + length could wrap
// around and pass.
inline bool fits(Bytes b, uint64_t offset, uint64_t length) {
    return offset <= b.size() && length <= b.size() - offset;
}

inline std::optional<uint16_t> read16(Bytes b, uint64_t at) {
    if (!fits(b, at, 2)) return std::nullopt;
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

inline std::optional<uint32_t> read32(Bytes b, uint64_t at) {
    if (!fits(b, at, 4)) return std::nullopt;
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

inline std::optional<uint64_t> read64(Bytes b, uint64_t at) {
    auto lo = read32(b, at), hi = read32(b, at + 4);
    if (!lo || !hi) return std::nullopt;
    return *lo | (static_cast<uint64_t>(*hi) << 32);
}

// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
inline uint64_t align4(uint64_t v) { return (v + 3) & ~uint64_t{3}; }

}  // namespace orv_win_res
