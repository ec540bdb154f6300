#pragma once
// A separable blur with a symmetric kernel of one frame's rows into
// another's: the numeric core of the Gaussian blur.
#include <win/types.h>

#include <vector>

namespace zylvtk {

struct SeparableBlur {
    // Every row of the source frame; only rows within reach of the area are
    // read (the nearest edge row stands in for rows beyond the image).
    const BYTE* const* sourceRows = nullptr;
    int sourceWidth = 0;
    int sourceHeight = 0;
    RECT sourceArea{};  // inclusive, inside the image
    // Every row of the destination frame, and where the area goes in it.
    BYTE* const* destinationRows = nullptr;
    POINT destinationCorner{};
    int channels = 1;        // samples a pixel, blurred one by one
    int bytesPerSample = 1;  // 1 or 2 (little-endian, as the engine keeps them)
    // Weights of the offsets 0 to r (the same for -k and k), summing to 1
    // over -r to r.
    std::vector<float> weights;
};

// A chunk of rows is worth a thread when it holds this many output rows
// (beyond the rows it must read first), and the whole job this many
// multiplications.
inline constexpr int kLeastChunkRows = 32;
inline constexpr long long kLeastThreadedSteps = 1LL << 20;

// Rows, then columns; results rounded half up and kept within the sample's
// range. False when memory ran out (the area may then be partly written).
bool runSeparableBlur(const SeparableBlur& blur);

}  // namespace zylvtk
