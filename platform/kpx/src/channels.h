#pragma once
// The independent numbers of a pixel, as filters and programmes see them.
#include "kpx/types.h"

namespace kpx {

// One channel for mono, binary, palette and FFT pixels (the whole pixel, an
// unsigned integer of 1, 2 or 4 bytes); three one-byte channels B, G, R for
// colour pixels (a fourth byte is left alone). HSI pixels have none: their
// parts are not numbers of one scale.
struct ChannelLayout {
    int count = 0;
    int bytes = 0;
    int offsets[3] = {0, 1, 2};
};

inline ChannelLayout channelLayoutOf(int type, int bytesPerPixel)
{
    ChannelLayout layout;
    if (type == KPX_TYPE_HSI || type == KPX_TYPE_EMPTY)
        return layout;
    if (type == KPX_TYPE_RGB) {
        layout.count = 3;
        layout.bytes = 1;
    } else {
        layout.count = 1;
        layout.bytes = bytesPerPixel;
    }
    return layout;
}

// A channel's part of a pixel value in bmpReadPixel's form: the bytes at
// the channel's offset for the channels of RGB, the whole value otherwise.
inline uint32_t channelValueOf(const ChannelLayout& layout, int channel, uint32_t value)
{
    return layout.count == 3 ? (value >> (8 * layout.offsets[channel])) & 0xFF : value;
}

// The largest value of a channel of that many bytes.
inline unsigned long long channelMaximum(int bytes)
{
    return (1ULL << (8 * bytes)) - 1;
}

}  // namespace kpx
