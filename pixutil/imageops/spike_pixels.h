#pragma once
// Channel values of the pixels that spike removal reads: one channel for
// 8-bit and 16-bit pixels, three (the bytes of the pixel) for RGB.
#include <windows.h>

#include <cstring>

namespace pixutil {

inline int spikeChannels(int pixelSize) { return pixelSize == 3 ? 3 : 1; }

inline bool spikePixelSizeHandled(int pixelSize) { return pixelSize >= 1 && pixelSize <= 3; }

inline unsigned spikeValue(const LPBYTE* rows, int pixelSize, int x, int y, int channel) {
    const BYTE* pixel = rows[y] + size_t(x) * size_t(pixelSize);
    if (pixelSize != 2) return pixel[channel];
    WORD value = 0;
    std::memcpy(&value, pixel, sizeof value);
    return value;
}

inline void setSpikeValue(LPBYTE* rows, int pixelSize, int x, int y, int channel, unsigned value) {
    BYTE* pixel = rows[y] + size_t(x) * size_t(pixelSize);
    if (pixelSize != 2) {
        pixel[channel] = BYTE(value);
        return;
    }
    const WORD word = WORD(value);
    std::memcpy(pixel, &word, sizeof word);
}

// Directions are whole degrees from 0 up to (not including) a half turn.
inline constexpr unsigned kSpikeHalfTurn = 180;

inline double spikeRadians(double degrees) { return degrees * 2.0 * 3.14159265358979323846 / 360.0; }

inline bool insideRegion(int x, int y, int width, int height) { return x >= 0 && y >= 0 && x < width && y < height; }

}  // namespace pixutil
