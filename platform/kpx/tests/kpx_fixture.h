#pragma once
// Helpers of the engine's tests: buffers freed at the end of a test, images
// filled with known patterns.
#include "kpx/kpx.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kpxtest {

// Frees a buffer number at the end of a scope.
struct Scoped {
    WORD number;
    explicit Scoped(WORD n) : number(n) {}
    ~Scoped() { imgFree(number); }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;
    operator WORD() const { return number; }
};

// A deterministic byte pattern (a small linear congruential sequence).
inline std::vector<uint8_t> patternBytes(size_t count, uint32_t seed)
{
    std::vector<uint8_t> bytes(count);
    uint32_t s = seed * 2654435761u + 1;
    for (auto& b : bytes) {
        s = s * 1664525u + 1013904223u;
        b = uint8_t(s >> 24);
    }
    return bytes;
}

// Creates buffer `number` of the kind and fills every pixel with the
// pattern; returns the bytes written (top-down rows).
inline std::vector<uint8_t> makeImage(WORD number, int width, int height, int type, int bytesPerPixel,
                                      uint32_t seed)
{
    EXPECT_TRUE(bmpCreate(number, width, height, 8 * bytesPerPixel, type));
    auto bytes = patternBytes(size_t(width) * size_t(height) * size_t(bytesPerPixel), seed);
    if (type == KPX_TYPE_BINARY)
        for (auto& b : bytes)
            b = b >= 128 ? 255 : 0;
    for (int y = 0; y < height; ++y)
        bmpWriteRow(number, 0, y, width, bytes.data() + size_t(y) * size_t(width) * size_t(bytesPerPixel), 0);
    return bytes;
}

// Every pixel of the current frame, top-down, in the engine's layout.
inline std::vector<uint8_t> readImage(WORD number)
{
    WORD w = 0, h = 0;
    int bytes = bmpGetDimension(number, &w, &h);
    std::vector<uint8_t> out(size_t(w) * size_t(h) * size_t(bytes));
    for (int y = 0; y < h; ++y)
        bmpReadRow(number, 0, y, w, out.data() + size_t(y) * size_t(w) * size_t(bytes), 0);
    return out;
}

}  // namespace kpxtest
