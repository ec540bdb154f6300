#pragma once
// One channel of a rectangle of pixels in memory: what the neighbourhood
// filters, the programmes and the work images read and write.
#include "buffer.h"
#include "little_endian.h"

#include <cstddef>
#include <cstdint>

namespace kpx {

struct ChannelGrid {
    uint8_t* origin = nullptr;  // the channel of the top-left pixel
    int width = 0;
    int height = 0;
    size_t rowStride = 0;  // bytes from one row to the next
    int pixelStride = 0;   // bytes from one pixel to the next
    int bytes = 0;         // 1, 2 or 4: an unsigned little-endian value

    uint8_t* at(int x, int y) const { return origin + size_t(y) * rowStride + size_t(x) * size_t(pixelStride); }
    uint32_t get(int x, int y) const { return readLittle(at(x, y), bytes); }
    void set(int x, int y, uint32_t v) const { writeLittle(at(x, y), bytes, v); }
};

// Channel bytes of `channelBytes` at `offset` in each pixel of an area
// (current frame).
inline ChannelGrid gridOf(const Area& area, int offset, int channelBytes)
{
    const Buffer& b = *area.buffer;
    return ChannelGrid{area.row(0) + offset, area.width, area.height, b.rowBytes(),
                       b.bytesPerPixel, channelBytes};
}

}  // namespace kpx
