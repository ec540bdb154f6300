#pragma once
// Device-independent bitmaps: the header, colour table and rows shared by
// packed DIBs in memory and BMP files.
#include "raster.h"

namespace imgkit {

struct DibInfo {
    int width = 0;
    int height = 0;      // positive
    bool topDown = false;
    int bits = 0;
    uint32_t compression = 0;
    int colorEntries = 0;  // entries of the colour table present
    size_t headerBytes = 0;
    size_t tableBytes = 0;  // colour table (and bit masks) after the header
    int xDpi = 0;
    int yDpi = 0;
};

// Reads and checks a header and the colour table that follows it in `data`.
// Throws KIT_ERR_BAD_DATA for headers no reader knows or tables that do not
// fit; `page` (may be null) receives the palette.
DibInfo readDibHeader(const uint8_t* data, size_t size, Raster* page);
// Decodes the rows (`bits`, `bitsSize` bytes) described by `info` into
// `page`: uncompressed 1, 4, 8, 16, 24, 32 bits, bit fields, RLE4 and RLE8.
void decodeDibBits(const DibInfo& info, const uint8_t* data, size_t size, const uint8_t* bits, size_t bitsSize,
                   Raster& page);
// A packed DIB (40-byte header, 2^bits colour entries for up to 8 bits,
// bottom-up rows) of a top-down bitmap of 1, 4, 8 or 24 bits.
Bytes encodeDib(const KITBITMAP& bitmap);

}  // namespace imgkit
