#pragma once
// The DIB pixel layout: rows padded to 4 bytes, bottom-up unless the height
// is negative, 1/4/8-bit indexes into a colour table, 16-bit 5-5-5 or
// bit fields, 24-bit B,G,R, 32-bit B,G,R,x or bit fields.
#include "gdi_objects.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace gdi {

struct DibFormat {
    int width = 0;
    int height = 0;  // rows, always positive
    bool topDown = false;
    int bitCount = 0;
    DWORD compression = BI_RGB;
    DWORD masks[3] = {0, 0, 0};  // red, green, blue for 16 and 32 bits
    std::vector<QRgb> colors;    // colour table (1, 4 and 8 bits)
    size_t stride = 0;           // bytes per row
    size_t headerBytes = 0;      // header, masks and colour table of a packed DIB

    size_t imageBytes() const { return stride * static_cast<size_t>(height); }
    // The storage row (scan line) of a top-down image row.
    int scanLine(int y) const { return topDown ? y : height - 1 - y; }
};

// Reads and checks the header and colour table. DIB_PAL_COLORS tables are
// resolved through `palette`. Fails for compressed or malformed headers,
// and when header, masks and colour table would pass `available` bytes.
std::optional<DibFormat> readDibFormat(const BITMAPINFO* info, UINT usage, const Palette* palette,
                                       size_t available = SIZE_MAX);

// Decodes scan lines [firstScan, firstScan + scans) of `bits` (which holds
// exactly those lines) into `image` (RGB32, width x height, top-down).
void decodeScans(const DibFormat& f, const uint8_t* bits, int firstScan, int scans, QImage& image);
// Encodes the same scan lines of `image` into `bits`.
void encodeScans(const DibFormat& f, const QImage& image, int firstScan, int scans, uint8_t* bits);
// Writes one pixel (top-down coordinates) into a whole DIB's bits.
void encodePixel(const DibFormat& f, QRgb color, int x, int y, uint8_t* bits);

// A colour table of 2, 16 or 256 entries for writing device pixels at that
// depth: black and white, the 16 standard colours, the system palette.
std::vector<QRgb> defaultColorTable(int bitCount);

}  // namespace gdi
