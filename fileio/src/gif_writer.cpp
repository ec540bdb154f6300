// The GIF writer: header, logical screen, global colour table, one image
// of LZW codes (table reset by a clear code when 4,096 codes are taken)
// packed least significant bit first into 255-byte sub-blocks.
#include "codec.h"
#include "gif_writer.h"
#include "library.h"

#include <zylbase/status.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zylfile {

namespace {

// writeGif locks the DIB and hands it to a CCvtGifWriter, whose write checks the header, unpacks
// the pixels to one byte each and only then opens the file. The parts must go out in GIF order,
// from the signature to the trailer byte. encode sends codes through putCode, which gathers their
// bits in m_block, and flushBlock passes filled blocks to put. The first failed write sets
// m_failed and stops all later output, so write can ignore most results and judge the outcome once
// at its end.
constexpr int kWriterCodeLimit = 4096;

class CCvtGifWriter : public CCvtCodec {
public:
    bool write(const BYTE* dib, SIZE_T size, LPCSTR path);

private:
    bool put(const void* data, size_t n);
    bool putCode(int code, int bits);
    bool flushBlock();
    bool encode(const std::vector<BYTE>& pixels, int minimum, int width);

    BYTE m_block[255] = {};
    int m_blockFill = 0;
    uint32_t m_accumulator = 0;
    int m_bits = 0;
    bool m_failed = false;
};

bool CCvtGifWriter::put(const void* data, size_t n)
{
    if (m_failed || file_hwrite(m_file, data, LONG(n)) != LONG(n))
        m_failed = true;
    return !m_failed;
}

bool CCvtGifWriter::flushBlock()
{
    // A sub-block of length 0 ends the image data in GIF, so an empty block must not go out here;
    // encode writes that terminator itself.
    if (m_blockFill == 0)
        return true;
    BYTE length = BYTE(m_blockFill);
    m_blockFill = 0;
    return put(&length, 1) && put(m_block, length);
}

bool CCvtGifWriter::putCode(int code, int bits)
{
    // Fewer than 8 bits remain between calls, so a code of up to 12 bits fits the accumulator. The
    // first code of an 8-bit image, 256 in 9 bits, puts out the byte 0 and leaves a 1 as the
    // lowest bit of the next byte.
    m_accumulator |= uint32_t(code) << m_bits;
    m_bits += bits;
    while (m_bits >= 8) {
        m_block[m_blockFill++] = BYTE(m_accumulator);
        m_accumulator >>= 8;
        m_bits -= 8;
        if (m_blockFill == 255 && !flushBlock())
            return false;
    }
    return !m_failed;
}

int bitLength(int v)
{
    int n = 0;
    while (v > 0) {
        ++n;
        v >>= 1;
    }
    return n;
}

bool CCvtGifWriter::encode(const std::vector<BYTE>& pixels, int minimum, int height)
{
    const int clear = 1 << minimum, end = clear + 1;
    // The code of string (s, c) for every s and c, valid when stamped with
    // the current table's generation (a reset starts a new generation).
    std::vector<uint32_t> children(size_t(kWriterCodeLimit) * 256, 0);
    // Starting at 1 keeps the zero-filled entries from matching. Raising the number at a reset
    // voids the old entries without clearing the 4 MiB table.
    uint32_t generation = 1;
    int next = clear + 2, size = minimum + 1, s = -1;
    putCode(clear, size);
    size_t rowPixels = height > 0 ? pixels.size() / size_t(height) : 1;
    for (size_t i = 0; i < pixels.size() && !m_failed; ++i) {
        if (rowPixels > 0 && i % (rowPixels * 16) == 0)
            statusSetProgress(DWORD(i / rowPixels), DWORD(height));
        int c = pixels[i];
        if (s < 0) {
            s = c;
            continue;
        }
        uint32_t& child = children[size_t(s) * 256 + size_t(c)];
        if (child >> 16 == generation) {
            s = int(child & 0xFFFF);
            continue;
        }
        if (next < kWriterCodeLimit) {
            child = generation << 16 | uint32_t(next);
            putCode(s, size);
            // The width follows the entry just assigned, because a decoder builds its table one
            // code behind. With 8-bit pixels codes stay at 9 bits up to entry 511; assigning 512
            // moves the next code to 10.
            size = std::max(3, bitLength(next));
            ++next;
        } else {
            // With the table full, the pending string and the clear code still go out at 12 bits.
            // The pixel c then begins a new string, so it is not lost.
            putCode(s, size);
            putCode(clear, size);
            ++generation;
            next = clear + 2;
            size = minimum + 1;
        }
        s = c;
    }
    if (s >= 0)
        putCode(s, size);
    putCode(end, size);
    // Zero bits fill up the last byte, since putCode moves only whole bytes into the block.
    if (m_bits > 0)
        putCode(0, 8 - m_bits);
    flushBlock();
    BYTE terminator = 0;
    put(&terminator, 1);
    return !m_failed;
}

bool CCvtGifWriter::write(const BYTE* dib, SIZE_T size, LPCSTR path)
{
    if (size < 40) {
        fileEncodeError();
        return false;
    }
    BITMAPINFOHEADER h;
    std::memcpy(&h, dib, sizeof h);
    int bits = h.biBitCount;
    // More than 2^bits colours would overrun the table built below, and sides over 65,535 do not
    // fit GIF's 16-bit fields. The height is widened before abs because the lowest LONG has no
    // positive counterpart.
    if ((bits != 1 && bits != 4 && bits != 8) || h.biCompression != 0 || h.biWidth <= 0 || h.biWidth > 65535 ||
        h.biHeight == 0 || std::abs(int64_t(h.biHeight)) > 65535 || h.biClrUsed > (1u << bits)) {
        fileEncodeError();
        return false;
    }
    int width = h.biWidth, height = int(std::abs(int64_t(h.biHeight)));
    DWORD colours = h.biClrUsed != 0 ? h.biClrUsed : 1u << bits;
    // DIB rows are padded to 4 bytes: 5 pixels of 4 bits make 20 bits, which take 4 bytes.
    uint64_t rowBytes = ((uint64_t(bits) * uint64_t(width) + 31) / 32) * 4;
    uint64_t bitsAt = uint64_t(h.biSize) + uint64_t(colours) * 4;
    if (h.biSize < 40 || bitsAt + rowBytes * uint64_t(height) > size) {
        fileEncodeError();
        return false;
    }
    // Pixels top row first, one byte each.
    std::vector<BYTE> pixels(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        int stored = h.biHeight > 0 ? height - 1 - y : y;
        const BYTE* row = dib + bitsAt + uint64_t(stored) * rowBytes;
        for (int x = 0; x < width; ++x) {
            BYTE v = bits == 8 ? row[x] : bits == 4 ? BYTE((row[x / 2] >> ((x & 1) ? 0 : 4)) & 15)
                                                    : BYTE((row[x / 8] >> (7 - x % 8)) & 1);
            pixels[size_t(y) * size_t(width) + size_t(x)] = v;
        }
    }
    m_file = fileDoOpen(path, FILE_WRITE);
    if (m_file == -1)
        return false;
    BYTE screen[13] = {'G', 'I', 'F', '8', '7', 'a', BYTE(width), BYTE(width >> 8), BYTE(height), BYTE(height >> 8),
                       BYTE(0x80 + 16 * (bits - 1) + (bits - 1)), 0, 0};
    put(screen, 13);
    // The table has the 2^bits entries announced in the screen's packed byte; those past biClrUsed
    // stay black.
    std::vector<BYTE> table(size_t(3) << bits, 0);
    const BYTE* quads = dib + h.biSize;
    for (DWORD i = 0; i < colours; ++i) {
        table[3 * i] = quads[4 * i + 2];
        table[3 * i + 1] = quads[4 * i + 1];
        table[3 * i + 2] = quads[4 * i];
    }
    put(table.data(), table.size());
    BYTE descriptor[10] = {0x2C, 0, 0, 0, 0, BYTE(width), BYTE(width >> 8), BYTE(height), BYTE(height >> 8),
                           BYTE(bits - 1)};
    put(descriptor, 10);
    // GIF has no code size below 2, so a 1-bit image uses 2 and its clear code is 4.
    BYTE minimum = BYTE(bits == 1 ? 2 : bits);
    put(&minimum, 1);
    encode(pixels, minimum, height);
    BYTE trailer = 0x3B;
    put(&trailer, 1);
    statusEndProgress();
    return !m_failed;
}

}  // namespace

WORD writeGif(HGLOBAL dib, LPCSTR path)
{
    WaitCursor wait;
    const BYTE* data = dib != nullptr ? static_cast<const BYTE*>(GlobalLock(dib)) : nullptr;
    if (data == nullptr)
        return CVT_GIF_WRITE_FAILED;
    bool ok = false;
    fileSetName(path);
    try {
        CCvtGifWriter writer;
        ok = writer.write(data, GlobalSize(dib), path);
    } catch (const std::bad_alloc&) {
        fileNoMemoryError();
    }
    GlobalUnlock(dib);
    if (!ok && path != nullptr)
        std::remove(path);
    fileSetName(nullptr);
    return ok ? CVT_OK : CVT_GIF_WRITE_FAILED;
}

}  // namespace zylfile
