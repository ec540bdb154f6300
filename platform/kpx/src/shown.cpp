// How pixels are shown.
#include "shown.h"

#include "hsi.h"
#include "kpx/lut.h"
#include "little_endian.h"

#include <algorithm>

namespace kpx {

// Gathers once per area what shownIndex and shownColour need for each pixel. The result points at
// the buffer, which must outlive it. Four-byte values are scaled to the range found within this
// area, so another area of the same image may show them differently.
Shown shownOf(const Area& area)
{
    const Buffer& b = *area.buffer;
    Shown shown;
    shown.buffer = &b;
    shown.hsiModel = hsiModel();
    shown.indexed = b.type != KPX_TYPE_RGB && b.type != KPX_TYPE_HSI;
    if (b.bytesPerPixel == 2) {
        shown.low = b.displayMap.low;
        shown.high = b.displayMap.high;
    } else if (shown.indexed && b.bytesPerPixel == 4) {
        uint32_t lo = 0xFFFFFFFFu;
        uint32_t hi = 0;
        for (int y = 0; y < area.height; ++y) {
            const uint8_t* row = area.row(y);
            for (int x = 0; x < area.width; ++x) {
                uint32_t v = readLittle(row + 4 * size_t(x), 4);
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
        shown.low = lo;
        shown.high = hi;
    }
    return shown;
}

uint8_t shownIndex(const Shown& shown, const uint8_t* p)
{
    switch (shown.buffer->bytesPerPixel) {
    case 1: return p[0];
    case 2: return kpxMapValue(WORD(p[0] | p[1] << 8), WORD(shown.low), WORD(shown.high));
    default: {
        // An area of one single value has no range to divide by, so it all shows as index 0.
        if (shown.high <= shown.low)
            return 0;
        uint32_t v = readLittle(p, 4);
        // With a range of 100 to 300, the value 200 gives 100 × 255 / 200 + 0.5 = 128. The
        // subtraction is unsigned, so pixels must come from the area that was scanned.
        return uint8_t(double(v - shown.low) * 255.0 / double(shown.high - shown.low) + 0.5);
    }
    }
}

void shownColour(const Shown& shown, const uint8_t* p, uint8_t* bgr)
{
    if (shown.indexed) {
        const Rgb& c = shown.buffer->lut[shownIndex(shown, p)];
        bgr[0] = c.blue;
        bgr[1] = c.green;
        bgr[2] = c.red;
    } else if (shown.buffer->type == KPX_TYPE_HSI) {
        Hsi hsi{int(p[0] | p[1] << 8), p[2], p[3]};
        hsiToRgb(hsi, shown.hsiModel, &bgr[2], &bgr[1], &bgr[0]);
    } else {
        bgr[0] = p[0];
        bgr[1] = p[1];
        bgr[2] = p[2];
    }
}

}  // namespace kpx
