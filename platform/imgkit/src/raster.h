#pragma once
// What the kit's readers and writers share: the decoded page, the error
// that ends a reader or writer, bounded byte access over untrusted data and
// the size checks made before allocating.
#include "imgkit/imgkit.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace imgkit {

using Bytes = std::vector<uint8_t>;

// Ends a reader or writer with a KIT_ERR_ code; the entry points catch it.
struct Failure {
    int code;
};
[[noreturn]] inline void fail(int code) { throw Failure{code}; }

// Runs the body of an entry point: a Failure becomes its code, a lack of
// memory KIT_ERR_NOMEM.
template <typename Body>
int guarded(Body body)
{
    try {
        return body();
    } catch (const Failure& failure) {
        return failure.code;
    } catch (const std::bad_alloc&) {
        return KIT_ERR_NOMEM;
    }
}

// Throws KIT_ERR_TOO_LARGE unless width × height × bytes per pixel fits the
// memory limit, and KIT_ERR_BAD_DATA for sizes of 0 or above 65535.
void checkImageSize(int64_t width, int64_t height, int64_t bytesPerPixel);

// A decoded page: one byte per pixel (a palette index) or three (R, G, B),
// top-down rows without padding.
struct Raster {
    int width = 0;
    int height = 0;
    bool rgb = false;
    std::vector<RGBQUAD> palette;  // for index pixels; at most 256 entries
    Bytes pixels;

    // Allocates the pixels after checking the size.
    void allocate(int w, int h, bool colour);
    uint8_t* row(int y) { return pixels.data() + size_t(y) * size_t(width) * (rgb ? 3 : 1); }
    const uint8_t* row(int y) const { return pixels.data() + size_t(y) * size_t(width) * (rgb ? 3 : 1); }
    void setGrayPalette(int entries);  // an ascending ramp of `entries` greys
};

RGBQUAD makeColor(int red, int green, int blue);

// Bounded reading of untrusted bytes: every access past the end throws
// KIT_ERR_BAD_DATA.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    explicit Reader(const Bytes& bytes) : Reader(bytes.data(), bytes.size()) {}

    size_t size() const { return size_; }
    size_t pos() const { return pos_; }
    size_t left() const { return size_ - pos_; }
    void seek(uint64_t at) {
        if (at > size_) fail(KIT_ERR_BAD_DATA);
        pos_ = size_t(at);
    }
    void skip(uint64_t n) { seek(pos_ + n > size_ ? uint64_t(size_) + 1 : pos_ + n); }
    const uint8_t* take(uint64_t n) {
        if (n > left()) fail(KIT_ERR_BAD_DATA);
        const uint8_t* p = data_ + pos_;
        pos_ += size_t(n);
        return p;
    }
    uint8_t u8() { return *take(1); }
    uint16_t le16() { const uint8_t* p = take(2); return uint16_t(p[0] | p[1] << 8); }
    uint16_t be16() { const uint8_t* p = take(2); return uint16_t(p[0] << 8 | p[1]); }
    uint32_t le32() { const uint8_t* p = take(4); return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
    uint32_t be32() { const uint8_t* p = take(4); return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]); }
    const uint8_t* at(uint64_t offset, uint64_t n) const {
        if (offset > size_ || n > size_ - offset) fail(KIT_ERR_BAD_DATA);
        return data_ + offset;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Appending little- and big-endian values.
class Writer {
public:
    Bytes out;
    void u8(unsigned v) { out.push_back(uint8_t(v)); }
    void le16(unsigned v) { u8(v); u8(v >> 8); }
    void be16(unsigned v) { u8(v >> 8); u8(v); }
    void le32(uint32_t v) { le16(v & 0xFFFF); le16(v >> 16); }
    void be32(uint32_t v) { be16(v >> 16); be16(v & 0xFFFF); }
    void bytes(const void* p, size_t n) { out.insert(out.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n); }
    void text(const std::string& s) { bytes(s.data(), s.size()); }
    void zeros(size_t n) { out.insert(out.end(), n, 0); }
    void putLe16(size_t at, unsigned v) { out[at] = uint8_t(v); out[at + 1] = uint8_t(v >> 8); }
    void putLe32(size_t at, uint32_t v) { putLe16(at, v & 0xFFFF); putLe16(at + 2, v >> 16); }
    void putBe16(size_t at, unsigned v) { out[at] = uint8_t(v >> 8); out[at + 1] = uint8_t(v); }
    void putBe32(size_t at, uint32_t v) { putBe16(at, v >> 16); putBe16(at + 2, v & 0xFFFF); }
};

// Row bytes of `bits`-per-pixel rows padded to 32 bits, as in DIBs and kit
// bitmaps.
inline int alignedRowBytes(int width, int bits) { return int(((int64_t(width) * bits + 31) / 32) * 4); }

// The pixels a writer stores: the bitmap converted to the bits the format
// takes (1, 4, 8 or 24), top-down, 24-bit pixels B, G, R.
struct SaveImage {
    const KITBITMAP& bitmap;
    int bits() const { return bitmap.bitsPerPixel; }
    int width() const { return bitmap.width; }
    int height() const { return bitmap.height; }
    const uint8_t* row(int y) const { return bitmap.data + size_t(y) * size_t(bitmap.bytesPerLine); }
    // Pixel x of a row of up to 8 bits: its palette index.
    int index(const uint8_t* row, int x) const;
    // The colour of pixel x of a row (palette entry or B, G, R pixel).
    RGBQUAD color(const uint8_t* row, int x) const;
    // True when the palette is an ascending grey ramp over the bit depth.
    bool grayRamp() const;
    // True when every palette entry is grey (pixels can go as grey values).
    bool grayPalette() const;
    // For 1-bit images: true when index 1 is the darker colour.
    bool oneIsDark() const;
    int xResolution() const { return bitmap.xResolution > 0 ? bitmap.xResolution : 72; }
    int yResolution() const { return bitmap.yResolution > 0 ? bitmap.yResolution : 72; }
};

// Packs indexes (one byte each) into `bits`-per-pixel bytes, most
// significant first; the result has (width × bits + 7) / 8 bytes.
void packIndexes(const uint8_t* indexes, int width, int bits, uint8_t* out);
// Unpacks `bits`-per-pixel bytes into one index per pixel.
void unpackIndexes(const uint8_t* packed, int width, int bits, uint8_t* out);

// PackBits runs (the Macintosh byte-run scheme of PICT, PSD and TIFF).
void packBits(const uint8_t* data, size_t size, Bytes& out);
// Unpacks exactly `size` bytes from `in` into `out`; runs that overshoot
// are BAD_DATA.
void unpackBits(Reader& in, uint8_t* out, size_t size);

}  // namespace imgkit
