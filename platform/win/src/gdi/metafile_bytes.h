#pragma once
// Little-endian record building for the metafile writers.
#include <QImage>

#include "metafile_recording.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace gdi::meta {

class Bytes {
public:
    std::vector<uint8_t> data;

    size_t size() const { return data.size(); }
    void u8(uint8_t v) { data.push_back(v); }
    void u16(uint16_t v) {
        u8(uint8_t(v));
        u8(uint8_t(v >> 8));
    }
    void u32(uint32_t v) {
        u16(uint16_t(v));
        u16(uint16_t(v >> 16));
    }
    void i16(int v) { u16(uint16_t(int16_t(clamp16(v)))); }
    void i32(int32_t v) { u32(uint32_t(v)); }
    void f32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        u32(bits);
    }
    void raw(const void* bytes, size_t count) {
        const auto* p = static_cast<const uint8_t*>(bytes);
        data.insert(data.end(), p, p + count);
    }
    void zeros(size_t count) { data.insert(data.end(), count, 0); }
    void padTo(size_t multiple) {
        while (data.size() % multiple) u8(0);
    }
    void putU32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) data[at + size_t(i)] = uint8_t(v >> (8 * i));
    }
    void putU16(size_t at, uint16_t v) {
        data[at] = uint8_t(v);
        data[at + 1] = uint8_t(v >> 8);
    }

    static int clamp16(int v) { return v < -32768 ? -32768 : v > 32767 ? 32767 : v; }
};

// A 24-bit bottom-up DIB of the image: the 40-byte header and the rows.
inline void appendDib24(Bytes& out, const QImage& image) {
    const int width = image.width(), height = image.height();
    const int stride = (width * 3 + 3) & ~3;
    out.u32(40);
    out.i32(width);
    out.i32(height);
    out.u16(1);
    out.u16(24);
    out.u32(0);  // BI_RGB
    out.u32(uint32_t(stride * height));
    out.i32(3780);  // 96 dpi
    out.i32(3780);
    out.u32(0);
    out.u32(0);
    for (int y = height - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            out.u8(uint8_t(qBlue(row[x])));
            out.u8(uint8_t(qGreen(row[x])));
            out.u8(uint8_t(qRed(row[x])));
        }
        out.zeros(size_t(stride - width * 3));
    }
}

// The fixed head of a LOGFONT record: height (negative: the em height),
// width, escapement, orientation and weight as integers of the format's
// width (`putInt`), then its eight one-byte fields (ANSI character set).
template <class PutInt>
void appendFontHead(Bytes& out, const FontSpec& font, PutInt putInt) {
    for (int v : {-font.height, 0, font.escapement, font.escapement, font.weight}) putInt(v);
    out.u8(font.italic ? 1 : 0);
    out.zeros(7);
}

inline uint32_t colorRef(QRgb c) { return uint32_t(qRed(c)) | uint32_t(qGreen(c)) << 8 | uint32_t(qBlue(c)) << 16; }

}  // namespace gdi::meta
