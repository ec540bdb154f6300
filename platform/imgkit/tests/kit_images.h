#pragma once
// Test images for the kit's tests: bitmaps of each kind with patterns that
// show row order, colour order and palette mistakes.
#include <imgkit/imgkit.h>

#include <cstdint>
#include <vector>

namespace kittest {

enum class Kind { Binary, Gray, Palette, Color };

// A width × height bitmap of the kind, top-down; the pattern changes every
// `cell` pixels.
KITBITMAP makeBitmap(Kind kind, int width, int height, int cell = 1);

// A width × height 4-bit bitmap with a colour palette, bottom row stored
// first.
KITBITMAP makeFourBitBitmap(int width, int height);

// The pixels as R, G, B triples, top-down, whatever the bitmap's layout.
std::vector<uint8_t> rgbOf(const KITBITMAP& bitmap);

// Peak signal-to-noise ratio of two equally long RGB buffers (infinity
// when equal).
double psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

// Owns a bitmap for the length of a test.
struct BitmapOwner {
    KITBITMAP bitmap{};
    ~BitmapOwner() { kitFreeBitmap(&bitmap); }
};

}  // namespace kittest
