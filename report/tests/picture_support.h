#pragma once
// Pictures for the tests of the picture functions: DIB blocks of every
// depth with varied pixels, written as BMP files for outside tools, and
// their parts read back.
#include "orvtest/orvtest.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace pictest {

inline size_t rowBytesOf(int width, int bits) { return (size_t(width) * size_t(bits) + 31) / 32 * 4; }

inline std::string rectText(const RECT& r)
{
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
           std::to_string(r.bottom);
}

inline size_t tableEntries(int bits) { return bits <= 8 ? size_t(1) << bits : 0; }

// A bottom-up DIB block of `bits` per pixel; every byte of the rows varies
// (padding bytes stay 0); pictures of up to 8 bits get a colour table of
// distinct colours.
inline HGLOBAL makePicture(int width, int height, int bits, uint32_t seed = 7)
{
    const size_t entries = tableEntries(bits), rowBytes = rowBytesOf(width, bits);
    const size_t bytes = sizeof(BITMAPINFOHEADER) + 4 * entries + rowBytes * size_t(height);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    auto* data = static_cast<BYTE*>(GlobalLock(block));
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(data);
    *header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, height, 1, WORD(bits), BI_RGB,
                               DWORD(rowBytes * size_t(height)), 2835, 2835, DWORD(entries), 0};
    auto* table = reinterpret_cast<RGBQUAD*>(data + sizeof(BITMAPINFOHEADER));
    for (size_t i = 0; i < entries; ++i)
        table[i] = RGBQUAD{BYTE(i * 37 + 11), BYTE(255 - i), BYTE(i * 91 + 5), 0};
    BYTE* pixels = data + sizeof(BITMAPINFOHEADER) + 4 * entries;
    uint32_t s = seed;
    const size_t used = (size_t(width) * size_t(bits) + 7) / 8;
    for (int y = 0; y < height; ++y)
        for (size_t x = 0; x < used; ++x) {
            s = s * 1664525u + 1013904223u;
            BYTE value = BYTE(s >> 24);
            // The last byte of packed rows holds only pixels of the picture.
            if (bits < 8 && x == used - 1 && (size_t(width) * size_t(bits)) % 8 != 0)
                value = BYTE(value & (0xFF << (8 - (size_t(width) * size_t(bits)) % 8)));
            if (bits == 32 && x % 4 == 3)
                value = 0;  // the unused fourth byte
            if (bits == 16 && x % 2 == 1)
                value &= 0x7F;  // 5 bits a colour, the top bit unused
            pixels[size_t(y) * rowBytes + x] = value;
        }
    GlobalUnlock(block);
    return block;
}

// The whole block as bytes.
inline std::string bytesOf(HGLOBAL block)
{
    const auto* data = static_cast<const char*>(GlobalLock(block));
    std::string bytes(data, GlobalSize(block));
    GlobalUnlock(block);
    return bytes;
}

inline BITMAPINFOHEADER headerOf(HGLOBAL block)
{
    BITMAPINFOHEADER header{};
    std::memcpy(&header, GlobalLock(block), sizeof header);
    GlobalUnlock(block);
    return header;
}

// Writes the block as a BMP file (file header, then the block).
inline std::filesystem::path writeBmp(HGLOBAL block, const std::string& name)
{
    const std::string dib = bytesOf(block);
    BITMAPINFOHEADER header{};
    std::memcpy(&header, dib.data(), sizeof header);
    const uint32_t offset = 14 + 40 + uint32_t(header.biBitCount <= 8 ? 4u << header.biBitCount : 4 * header.biClrUsed);
    std::string file = "BM";
    auto le32 = [&file](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file += char((v >> (8 * i)) & 0xFF);
    };
    le32(uint32_t(14 + dib.size()));
    le32(0);
    le32(offset);
    file += dib;
    const std::filesystem::path path = orvtest::tempDir() / name;
    orvtest::writeFile(path, file);
    return path;
}

// Runs a Python script with numpy; its standard output.
inline std::string python(const std::string& script)
{
    const orvtest::ToolResult r = orvtest::runTool(orvtest::kPython, {"-c", script});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
}

// Python that reads a BMP file written by writeBmp into `name`: the pixel
// array shown top row first: (h, w, bytes a pixel) for 16 bits and more,
// (h, w) indexes for 1, 4 and 8 bits.
inline const char* kReadPicture = R"(
import numpy as np, struct, sys
def picture(path):
    data = open(path, 'rb').read()[14:]
    size, w, h, planes, bits = struct.unpack_from('<IiiHH', data, 0)
    used = struct.unpack_from('<I', data, 32)[0]
    entries = (1 << bits) if bits <= 8 else used
    row = (w * bits + 31) // 32 * 4
    rows = np.frombuffer(data, np.uint8, row * abs(h), 40 + 4 * entries).reshape(abs(h), row)
    if bits < 8:
        per = 8 // bits
        pix = np.unpackbits(rows, axis=1).reshape(abs(h), row * per, bits)
        pix = (pix * (1 << np.arange(bits - 1, -1, -1))).sum(axis=2)[:, :w]
    else:
        pix = rows[:, :w * bits // 8].reshape(abs(h), w, bits // 8)
        if bits == 8:
            pix = pix[:, :, 0]
    return pix[::-1] if h > 0 else pix
)";

}  // namespace pictest
