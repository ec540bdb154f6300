// Pattern pictures: the resource of each pattern and the palette rewrite.
#include "rtf_pattern.h"

#include <array>
#include <cstring>

namespace {

// Picks the PNG resource for a fill pattern and recolours it in memory. rtfRecolourPalette walks
// the chunks after the signature, overwrites two palette entries and refreshes that chunk's CRC
// with rtfPngCrc. The big-endian helpers read the chunk lengths and store the CRC.
constexpr size_t kSignatureBytes = 8;

DWORD readBigEndian(const BYTE* p) { return DWORD(p[0]) << 24 | DWORD(p[1]) << 16 | DWORD(p[2]) << 8 | DWORD(p[3]); }

void writeBigEndian(BYTE* p, DWORD value)
{
    p[0] = BYTE(value >> 24);
    p[1] = BYTE(value >> 16);
    p[2] = BYTE(value >> 8);
    p[3] = BYTE(value);
}

void writeColour(BYTE* entry, COLORREF colour)
{
    entry[0] = GetRValue(colour);
    entry[1] = GetGValue(colour);
    entry[2] = GetBValue(colour);
}

}  // namespace

UINT rtfPatternResource(int pattern)
{
    static constexpr std::array<UINT, 7> kResources{0, 144, 142, 147, 146, 145, 143};
    return pattern >= 1 && pattern <= 6 ? kResources[size_t(pattern)] : 0;
}

DWORD rtfPngCrc(const BYTE* data, size_t size)
{
    DWORD crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The subtraction gives a mask of all ones when the low bit is set and 0 otherwise, so the
        // polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

bool rtfRecolourPalette(std::vector<BYTE>& png, COLORREF first, COLORREF second)
{
    size_t at = kSignatureBytes;
    // Each chunk: length, type, data, CRC.
    while (at + 12 <= png.size()) {
        const size_t length = readBigEndian(&png[at]);
        // Subtracting on the right avoids an overflow of `at + length`; the loop condition keeps
        // the difference from going below 0.
        if (length > png.size() - at - 12)
            return false;
        BYTE* type = &png[at + 4];
        if (std::memcmp(type, "PLTE", 4) == 0) {
            if (length < 6)
                return false;
            writeColour(type + 4, first);
            writeColour(type + 7, second);
            writeBigEndian(type + 4 + length, rtfPngCrc(type, length + 4));
            return true;
        }
        // A 13-byte first chunk moves `at` from 8 to 8 + 13 + 12 = 33.
        at += length + 12;
    }
    return false;
}
