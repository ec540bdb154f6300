#pragma once
// The engine's buffer table. Every image buffer is one record; later layers
// (lookup tables, display maps, calibration, properties, regions, overlays,
// views) attach their own members to it and their calls resolve the
// reference through find() the same way.

#include <win/types.h>

#include <cstdint>
#include <vector>

namespace kpx {

inline constexpr int kBufferCount = 255;  // numbers 0 to 254; 255 is "none"

// One image of a stack.
struct Frame {
    std::vector<uint8_t> pixels;  // top-down rows, rowBytes() apart
};

struct Buffer {
    bool allocated = false;  // the number is taken (imgAlloc or bmpCreate)
    int type = 0;            // 0 while the buffer holds no image
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
    std::vector<Frame> frames;
    size_t currentFrame = 0;

    size_t rowBytes() const { return size_t(width) * size_t(bytesPerPixel); }
    uint8_t* row(int y) { return frames[currentFrame].pixels.data() + size_t(y) * rowBytes(); }
    // Pixel value as a number: channel mean for RGB, else the stored integer.
    double value(int x, int y);
};

// The buffer of a reference (low byte), or null for "none" or a number
// outside the table.
Buffer* slot(WORD reference);
// The buffer of a reference when it holds an image, else null.
Buffer* find(WORD reference);

// Bytes per pixel of a type; 0 for an unknown type.
int bytesPerPixelOf(int type);

}  // namespace kpx
