#pragma once
// The display's own state: its lookup table, automatic contrast and the
// update modes (kpx/display.h), and how a buffer's pixels look on it.
#include "buffer.h"

#include <win/gdi.h>

#include <cstdint>
#include <vector>

namespace kpx {

struct DisplayState {
    bool lutActive = false;    // `lut` takes the place of every image's table
    int animatedEntries = 256;
    Lut lut = greyRamp();
    bool autoContrast = false;
    int updateModes = 2;       // KPX_UPDATE_IDLE
};
DisplayState& displayState();

// The 16-bit table installed by dspSetMapLut16 (65536 entries), or null.
const uint8_t* installedMap16();

// The colour of each pixel of a buffer's current frame as the display
// shows it, as 0x00RRGGBB.
class DisplayColours {
public:
    explicit DisplayColours(const Buffer& buffer);
    uint32_t operator()(const uint8_t* pixel) const;
    // `count` pixels of a source row, pixel x at byte `columns[x]` (without
    // columns: the row's first `count` pixels), as colours with `alpha` in
    // the top byte.
    void row(const uint8_t* source, const size_t* columns, int count, uint32_t* out, uint32_t alpha) const;

private:
    template <class Offset>
    void rowAt(const uint8_t* source, Offset offset, int count, uint32_t* out, uint32_t alpha) const;

    const Buffer& buffer_;
    bool indexed_ = true;
    uint32_t table_[256] = {};
    std::vector<uint8_t> map16_;  // two-byte value -> table index
    uint32_t low_ = 0;            // four-byte values: the map's ends
    uint32_t high_ = 0;
    int hsiModel_ = 1;
};

// The buffer's current frame rendered whole at `width` × `height` display
// pixels, top-down rows of 0x00RRGGBB. Empty when the buffer holds no
// image, the size is not positive or memory runs out.
std::vector<uint32_t> renderImage(const Buffer& buffer, int width, int height);
// The same into rows of memory `stride` bytes apart, each colour with
// `alpha` in its top byte; false when the buffer holds no image or the size
// is not positive.
bool renderInto(const Buffer& buffer, int width, int height, uint32_t* out, size_t stride, uint32_t alpha);

// The header of a top-down 32-bit DIB of the given size (the layout of
// renderImage's pixels).
BITMAPINFO topDownInfo(int width, int height);

// The source column (or row) of display column `x` when `size` image
// pixels are shown on `shown` display pixels.
inline int sourceIndex(int x, int size, int shown)
{
    return int(((2 * int64_t(x) + 1) * size) / (2 * int64_t(shown)));
}

}  // namespace kpx
