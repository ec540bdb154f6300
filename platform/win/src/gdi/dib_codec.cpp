/*
 * Translates between packed DIB memory and 32-bit Qt pixels in both directions. readDibFormat
 * checks a header and turns it into a DibFormat; the scan and pixel functions then take stride,
 * masks and colours from that struct as given, so a format must pass through it before its bits
 * are touched. Rows are converted one pixel at a time by decodePixel or storePixel. Writing to an
 * indexed depth looks up the closest table colour through Nearest, whose cache lasts for one
 * encode call.
 */
#include "dib_codec.h"

#include <bit>
#include <climits>
#include <cstring>
#include <unordered_map>

namespace gdi {
namespace {

// Bounds width times height. The product is taken in 64 bits, so a 65536 x 65536 header counts as
// 2^32 and is refused instead of wrapping to 0.
constexpr int64_t kMaxPixels = int64_t{1} << 28;

DWORD readDword(const uint8_t* p) {
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
           static_cast<DWORD>(p[3]) << 24;
}

// Scales a field by its own maximum: in a 5-bit field 31 gives 255 and 16 gives 16 * 255 / 31 =
// 131. A zero mask must return early, since countr_zero would give 32, an invalid shift, and max
// would be no usable divisor.
int channel(DWORD value, DWORD mask) {
    if (!mask) return 0;
    int shift = std::countr_zero(mask);
    DWORD max = mask >> shift;
    return static_cast<int>(((value & mask) >> shift) * 255 / max);
}

// Inverse of channel; the + 127 rounds to nearest, so 131 in a 5-bit field gives (131 * 31 + 127)
// / 255 = 16, the value it was decoded from.
DWORD pack(int v, DWORD mask) {
    if (!mask) return 0;
    int shift = std::countr_zero(mask);
    DWORD max = mask >> shift;
    return ((static_cast<DWORD>(v) * max + 127) / 255) << shift & mask;
}

// Index of the table colour with the smallest squared RGB distance. Ties go to the lowest index,
// and an empty table yields 0. The table is held by reference and must outlive this object and
// stay unchanged, or cached answers go stale.
struct Nearest {
    const std::vector<QRgb>& table;
    std::unordered_map<QRgb, int> cache;
    int operator()(QRgb c) {
        // Alpha is dropped so that pixels differing only in their top byte share one cache entry.
        c &= 0xFFFFFF;
        auto it = cache.find(c);
        if (it != cache.end()) return it->second;
        int best = INT_MAX, index = 0;
        for (size_t i = 0; i < table.size(); ++i) {
            int dr = qRed(table[i]) - qRed(c), dg = qGreen(table[i]) - qGreen(c), db = qBlue(table[i]) - qBlue(c);
            int d = dr * dr + dg * dg + db * db;
            if (d < best) {
                best = d;
                index = static_cast<int>(i);
                if (d == 0) break;
            }
        }
        cache.emplace(c, index);
        return index;
    }
};

// An index past the end of a short colour table decodes as black. In 1-bit rows the leftmost pixel
// is the highest bit: x = 10 reads bit 5 of byte 1. In 4-bit rows even x is the high nibble.
QRgb decodePixel(const DibFormat& f, const uint8_t* row, int x) {
    auto color = [&](unsigned i) { return i < f.colors.size() ? f.colors[i] : qRgb(0, 0, 0); };
    switch (f.bitCount) {
    case 1: return color((row[x >> 3] >> (7 - (x & 7))) & 1);
    case 4: return color((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15);
    case 8: return color(row[x]);
    case 16: {
        DWORD v = static_cast<DWORD>(row[2 * x]) | static_cast<DWORD>(row[2 * x + 1]) << 8;
        return qRgb(channel(v, f.masks[0]), channel(v, f.masks[1]), channel(v, f.masks[2]));
    }
    case 24: return qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    default: {
        DWORD v = readDword(row + 4 * x);
        return qRgb(channel(v, f.masks[0]), channel(v, f.masks[1]), channel(v, f.masks[2]));
    }
    }
}

// The 1-bit and 4-bit cases rewrite only their own bits of the shared byte, which lets encodePixel
// change one pixel without disturbing its neighbours.
void storePixel(const DibFormat& f, Nearest& nearest, QRgb c, uint8_t* row, int x) {
    switch (f.bitCount) {
    case 1: {
        uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
        row[x >> 3] = static_cast<uint8_t>(nearest(c) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit));
        break;
    }
    case 4: {
        int i = nearest(c);
        row[x >> 1] = static_cast<uint8_t>((x & 1) ? ((row[x >> 1] & 0xF0) | i) : ((row[x >> 1] & 0x0F) | (i << 4)));
        break;
    }
    case 8: row[x] = static_cast<uint8_t>(nearest(c)); break;
    case 16: {
        DWORD v = pack(qRed(c), f.masks[0]) | pack(qGreen(c), f.masks[1]) | pack(qBlue(c), f.masks[2]);
        row[2 * x] = static_cast<uint8_t>(v);
        row[2 * x + 1] = static_cast<uint8_t>(v >> 8);
        break;
    }
    case 24:
        row[3 * x] = static_cast<uint8_t>(qBlue(c));
        row[3 * x + 1] = static_cast<uint8_t>(qGreen(c));
        row[3 * x + 2] = static_cast<uint8_t>(qRed(c));
        break;
    default: {
        DWORD v = pack(qRed(c), f.masks[0]) | pack(qGreen(c), f.masks[1]) | pack(qBlue(c), f.masks[2]);
        std::memcpy(row + 4 * x, &v, 4);  // little-endian host
        break;
    }
    }
}

}  // namespace

std::optional<DibFormat> readDibFormat(const BITMAPINFO* info, UINT usage, const Palette* palette,
                                       size_t available) {
    if (!info || available < sizeof(BITMAPINFOHEADER)) return std::nullopt;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0) return std::nullopt;
    DibFormat f;
    f.width = h.biWidth;
    f.topDown = h.biHeight < 0;
    f.height = f.topDown ? -h.biHeight : h.biHeight;
    f.bitCount = h.biBitCount;
    f.compression = h.biCompression;
    if (int64_t{f.width} * f.height > kMaxPixels) return std::nullopt;
    switch (f.bitCount) {
    case 1: case 4: case 8: case 24:
        if (f.compression != BI_RGB) return std::nullopt;
        break;
    case 16: case 32:
        if (f.compression != BI_RGB && f.compression != BI_BITFIELDS) return std::nullopt;
        break;
    default:
        return std::nullopt;
    }
    // Rounds the row up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // units, 12 bytes.
    f.stride = ((static_cast<size_t>(f.width) * f.bitCount + 31) / 32) * 4;

    const auto* base = reinterpret_cast<const uint8_t*>(info);
    size_t offset = h.biSize;
    if (h.biSize > available) return std::nullopt;
    if (f.compression == BI_BITFIELDS) {
        // Either header size puts the masks at byte 40, so this one check covers both before they
        // are read.
        if (sizeof(BITMAPINFOHEADER) + 12 > available) return std::nullopt;
        // Masks follow a 40-byte header; larger headers hold them inside.
        const uint8_t* m = base + (h.biSize == sizeof(BITMAPINFOHEADER) ? h.biSize : sizeof(BITMAPINFOHEADER));
        for (int i = 0; i < 3; ++i) f.masks[i] = readDword(m + 4 * i);
        // Only masks outside the header push the colour table back; otherwise biSize already
        // includes them.
        if (h.biSize == sizeof(BITMAPINFOHEADER)) offset += 12;
    } else if (f.bitCount == 16) {
        f.masks[0] = 0x7C00; f.masks[1] = 0x03E0; f.masks[2] = 0x001F;
    } else if (f.bitCount == 32) {
        f.masks[0] = 0xFF0000; f.masks[1] = 0x00FF00; f.masks[2] = 0x0000FF;
    }

    // The table holds 2^bits entries unless the header names fewer; for
    // deeper pixels it is optional (an optimisation hint) and unused here.
    size_t entries = 0;
    if (f.bitCount <= 8) {
        size_t full = size_t{1} << f.bitCount;
        // A count of zero or one beyond the depth's range means a full table: at 4 bits, 10 gives
        // 10 entries, while 0 or 20 gives 16.
        entries = (h.biClrUsed && h.biClrUsed < full) ? h.biClrUsed : full;
    } else {
        entries = h.biClrUsed <= 256 ? h.biClrUsed : 256;
    }
    const uint8_t* table = base + offset;
    size_t entryBytes = usage == DIB_PAL_COLORS ? 2 : 4;
    // Also the offset of the pixels in a packed DIB: a 40-byte header with 256 four-byte entries
    // gives 1064. It is compared with `available` before any table entry is read.
    f.headerBytes = offset + entries * entryBytes;
    if (f.headerBytes > available) return std::nullopt;
    if (f.bitCount <= 8) {
        f.colors.resize(entries);
        for (size_t i = 0; i < entries; ++i) {
            if (usage == DIB_PAL_COLORS) {
                WORD index = static_cast<WORD>(table[2 * i] | table[2 * i + 1] << 8);
                // Without a palette, or with an index past its end, the entry becomes black and
                // the header is still accepted.
                const PALETTEENTRY* e = (palette && index < palette->entries.size()) ? &palette->entries[index] : nullptr;
                f.colors[i] = e ? qRgb(e->peRed, e->peGreen, e->peBlue) : qRgb(0, 0, 0);
            } else {
                f.colors[i] = qRgb(table[4 * i + 2], table[4 * i + 1], table[4 * i]);
            }
        }
    }
    return f;
}

// Scan numbers count storage rows, so in a bottom-up DIB of height 10 scan 0 lands on image row 9.
// `bits` starts at firstScan, hence the row address uses s and not scan; scans outside the image
// are skipped but still take up their stride.
void decodeScans(const DibFormat& f, const uint8_t* bits, int firstScan, int scans, QImage& image) {
    for (int s = 0; s < scans; ++s) {
        int scan = firstScan + s;
        if (scan < 0 || scan >= f.height) continue;
        int y = f.topDown ? scan : f.height - 1 - scan;
        const uint8_t* row = bits + static_cast<size_t>(s) * f.stride;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < f.width; ++x) out[x] = decodePixel(f, row, x);
    }
}

void encodeScans(const DibFormat& f, const QImage& image, int firstScan, int scans, uint8_t* bits) {
    Nearest nearest{f.colors, {}};
    for (int s = 0; s < scans; ++s) {
        int scan = firstScan + s;
        if (scan < 0 || scan >= f.height) continue;
        int y = f.topDown ? scan : f.height - 1 - scan;
        uint8_t* row = bits + static_cast<size_t>(s) * f.stride;
        // Clears the padding bytes too, so the output does not depend on what the buffer held
        // before.
        std::memset(row, 0, f.stride);
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < f.width; ++x) storePixel(f, nearest, in[x], row, x);
    }
}

// Here `bits` is the start of the whole DIB, and x and y must lie inside the image. Each call
// builds a new Nearest, so an indexed depth costs a table search per pixel; encodeScans suits
// larger areas.
void encodePixel(const DibFormat& f, QRgb color, int x, int y, uint8_t* bits) {
    Nearest nearest{f.colors, {}};
    storePixel(f, nearest, color, bits + static_cast<size_t>(f.scanLine(y)) * f.stride, x);
}

// Depths other than 1, 4 and 8 get an empty table.
std::vector<QRgb> defaultColorTable(int bitCount) {
    std::vector<QRgb> t;
    if (bitCount == 1) {
        t = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    } else if (bitCount == 4) {
        static const int vga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                       {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {128, 128, 128},
                                       {192, 192, 192}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                       {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
        for (const auto& c : vga) t.push_back(qRgb(c[0], c[1], c[2]));
    } else if (bitCount == 8) {
        for (const PALETTEENTRY& e : systemPalette()) t.push_back(qRgb(e.peRed, e.peGreen, e.peBlue));
    }
    return t;
}

}  // namespace gdi
