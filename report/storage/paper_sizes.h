#pragma once
// The paper table of the report options: code (the Windows paper size
// code), width and height in tenths of a millimetre in portrait
// orientation, and whether the option page lists the paper.
#include <cstdint>

struct RepPaperSize {
    uint32_t code;
    int32_t width;
    int32_t height;
    uint32_t listed;
};

inline constexpr int repPaperSizeCount = 14;
extern const RepPaperSize repPaperSizes[repPaperSizeCount];
