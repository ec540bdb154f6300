#pragma once
// How pixels are shown: the table index of grey and palette pixels and the
// colour of every kind. Shared by the colour conversions and the DIBs.
#include "buffer.h"

namespace kpx {

struct Shown {
    const Buffer* buffer = nullptr;
    bool indexed = false;  // shown through the table (not RGB or HSI)
    int hsiModel = 1;
    uint32_t low = 0;      // the map of two- and four-byte values
    uint32_t high = 0;
};

// The way the area's pixels are shown (four-byte FFT values: from the
// area's smallest to its largest value).
Shown shownOf(const Area& area);
// The table index of an indexed pixel.
uint8_t shownIndex(const Shown& shown, const uint8_t* pixel);
// The colour of a pixel as B, G, R.
void shownColour(const Shown& shown, const uint8_t* pixel, uint8_t* bgr);

}  // namespace kpx
