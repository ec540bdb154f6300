// Packed DIBs: checking a header against its block, reading pixels, making
// new ones.
#include "dib_format.h"

#include "little_endian.h"

#include <win/kernel.h>

#include <bit>
#include <climits>
#include <cstring>

namespace kpx {

namespace {

// Turns the raw bytes of a packed DIB into a DibView checked against its block, and builds new
// DIBs in global memory. parseDib walks the block in storage order (header, masks, colour table,
// rows) and fills the caller's view only once all checks have passed. row and colour rely on those
// checks and test neither x nor y themselves. newDib sends its finished block through parseDib
// too, so its view follows the same rules. A view points into the block, which must outlive it.
constexpr DWORD kInfoHeaderBytes = 40;
constexpr DWORD kLargestHeader = 124;  // the fifth version of the header
constexpr int kLargestSide = 0xFFFF;

// A channel of a bit-field pixel scaled to 0..255.
uint8_t dibChannel(uint32_t pixel, uint32_t mask)
{
    // An absent mask gives 0; going on would shift by 32, which is undefined, and then divide by
    // zero.
    if (mask == 0)
        return 0;
    int shift = std::countr_zero(mask);
    uint32_t top = mask >> shift;
    uint32_t v = (pixel & mask) >> shift;
    // Adding half of top rounds to the nearest: mask 0x7C00 has top 31, so a value of 16 gives
    // (4080 + 15) / 31 = 132. The 64-bit product leaves room for a mask of all 32 bits.
    return uint8_t((uint64_t(v) * 255 + top / 2) / top);
}

}  // namespace

size_t dibStride(int width, int bits)
{
    // Bits are rounded up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, so 4 words or
    // 16 bytes.
    return ((size_t(width) * size_t(bits) + 31) / 32) * 4;
}

uint8_t* DibView::row(int y) const
{
    int stored = topDown ? y : height - 1 - y;
    return pixels + size_t(stored) * stride;
}

void DibView::colour(const uint8_t* r, int x, uint8_t* bgr, int* index) const
{
    if (bits <= 8) {
        int perByte = 8 / bits;
        // The leftmost pixel sits in the highest bits: at 1 bit, x = 10 reads byte 1 with a shift
        // of 5.
        int shift = (perByte - 1 - x % perByte) * bits;
        int i = (r[x / perByte] >> shift) & ((1 << bits) - 1);
        if (index != nullptr)
            *index = i;
        // A table may be shorter than 2^bits, so an index beyond it shows as black instead of
        // reading past the table.
        if (i < colourCount) {
            bgr[0] = colours[i].rgbBlue;
            bgr[1] = colours[i].rgbGreen;
            bgr[2] = colours[i].rgbRed;
        } else {
            bgr[0] = bgr[1] = bgr[2] = 0;
        }
        return;
    }
    if (bits == 24) {
        std::memcpy(bgr, r + size_t(x) * 3, 3);
        return;
    }
    uint32_t p = bits == 16 ? uint32_t(r[2 * size_t(x)] | r[2 * size_t(x) + 1] << 8) : readLittle(r + 4 * size_t(x), 4);
    bgr[0] = dibChannel(p, masks[2]);
    bgr[1] = dibChannel(p, masks[1]);
    bgr[2] = dibChannel(p, masks[0]);
}

bool parseDib(const void* data, size_t size, DibView* view)
{
    if (data == nullptr || size < kInfoHeaderBytes)
        return false;
    const auto* base = static_cast<const uint8_t*>(data);
    BITMAPINFOHEADER h;
    std::memcpy(&h, base, sizeof h);
    if (h.biSize < kInfoHeaderBytes || h.biSize > kLargestHeader || h.biSize > size || h.biPlanes != 1)
        return false;
    // INT_MIN has no positive counterpart in an int, so it is refused before the height is
    // negated.
    if (h.biWidth < 1 || h.biWidth > kLargestSide || h.biHeight == 0 || h.biHeight == INT_MIN ||
        (h.biHeight < 0 ? -h.biHeight : h.biHeight) > kLargestSide)
        return false;
    int bits = h.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    bool fields = h.biCompression == BI_BITFIELDS;
    if (h.biCompression != BI_RGB && !(fields && (bits == 16 || bits == 32)))
        return false;
    DibView v;
    v.width = h.biWidth;
    v.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    v.topDown = h.biHeight < 0;
    v.bits = bits;
    v.bitFields = fields;
    size_t offset = h.biSize;
    if (fields) {
        // The masks follow a plain header; later headers hold them.
        size_t at = h.biSize >= kInfoHeaderBytes + 12 ? kInfoHeaderBytes : offset;
        if (at + 12 > size)
            return false;
        for (int c = 0; c < 3; ++c)
            v.masks[c] = readLittle(base + at + 4 * size_t(c), 4);
        // Masks stored after the header push the colour table back by 12 bytes; those inside a
        // longer header are already counted in biSize.
        if (at == offset)
            offset += 12;
    } else if (bits == 16) {
        v.masks[0] = 0x7C00;
        v.masks[1] = 0x03E0;
        v.masks[2] = 0x001F;
    } else if (bits == 32) {
        v.masks[0] = 0x00FF0000;
        v.masks[1] = 0x0000FF00;
        v.masks[2] = 0x000000FF;
    }
    DWORD used = h.biClrUsed;
    if (used == 0 && bits <= 8)
        used = 1u << bits;
    if (used > 256 || (bits <= 8 && used > (1u << bits)))
        return false;
    if (offset + size_t(used) * 4 > size)
        return false;
    v.colours = reinterpret_cast<const RGBQUAD*>(base + offset);
    // Deeper DIBs may carry a table too; it is stepped over to reach the pixels but counts as no
    // colours.
    v.colourCount = bits <= 8 ? int(used) : 0;
    offset += size_t(used) * 4;
    v.stride = dibStride(v.width, bits);
    size_t rows = v.stride * size_t(v.height);
    if (offset > size || rows > size - offset)
        return false;
    v.pixels = const_cast<uint8_t*>(base) + offset;
    v.totalBytes = offset + rows;
    *view = v;
    return true;
}

HGLOBAL newDib(int width, int height, int bits, const RGBQUAD* colours, int count, DibView* view)
{
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32))
        return nullptr;
    int tableSize = bits <= 8 ? 1 << bits : 0;
    if (count < 0 || count > tableSize || (count > 0 && colours == nullptr))
        return nullptr;
    size_t stride = dibStride(width, bits);
    size_t total = kInfoHeaderBytes + size_t(tableSize) * 4 + stride * size_t(height);
    HGLOBAL block = GlobalAlloc(GHND, total);
    auto* base = static_cast<uint8_t*>(GlobalLock(block));
    // GlobalLock returns null for a null handle, so this one test covers a failed allocation as
    // well as a failed lock.
    if (base == nullptr) {
        GlobalFree(block);
        return nullptr;
    }
    BITMAPINFOHEADER h{};
    h.biSize = kInfoHeaderBytes;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = WORD(bits);
    h.biCompression = BI_RGB;
    h.biSizeImage = DWORD(stride * size_t(height));
    // The table has its full size even for fewer colours; GHND zeroes the block, so the entries
    // past count are black.
    h.biClrUsed = DWORD(tableSize);
    std::memcpy(base, &h, sizeof h);
    if (count > 0)
        std::memcpy(base + kInfoHeaderBytes, colours, size_t(count) * 4);
    if (!parseDib(base, total, view)) {
        GlobalUnlock(block);
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

}  // namespace kpx
