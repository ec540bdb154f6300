#pragma once
// Reading and writing packed DIBs: a header, masks, a colour table and rows.
#include <win/gdi.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kpx {

// A checked view of a packed DIB in memory.
struct DibView {
    int width = 0;
    int height = 0;  // rows (positive)
    bool topDown = false;
    int bits = 0;
    bool bitFields = false;
    uint32_t masks[3] = {0, 0, 0};  // red, green, blue
    const RGBQUAD* colours = nullptr;
    int colourCount = 0;
    uint8_t* pixels = nullptr;  // first stored row
    size_t stride = 0;
    size_t totalBytes = 0;      // header to the end of the last row

    // Row y counted from the top.
    uint8_t* row(int y) const;
    // The colour of pixel x of a row as B, G, R; the table index to `index`
    // for DIBs of at most 8 bits.
    void colour(const uint8_t* row, int x, uint8_t* bgr, int* index) const;
};

// Checks a DIB whose block holds `size` bytes (SIZE_MAX: trust the header
// for the extent of the block). False for a header the engine does not read
// or rows that do not fit the block.
bool parseDib(const void* data, size_t size, DibView* view);

// Bytes of a row of `width` pixels of `bits` bits, padded to 4 bytes.
size_t dibStride(int width, int bits);

// A new bottom-up packed DIB in global memory, zero-filled, with `count`
// colours of a table of 2^bits entries (bits at most 8), locked once (the
// caller unlocks it when done with `view`). Null for a bad size or depth or
// no memory.
HGLOBAL newDib(int width, int height, int bits, const RGBQUAD* colours, int count, DibView* view);

}  // namespace kpx
