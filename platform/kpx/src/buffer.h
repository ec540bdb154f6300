#pragma once
// The engine's buffer table and the record of one image buffer.
//
// Every family of the engine works on this record: the buffer functions
// (buffers.cpp, pixels.cpp), lookup tables and display maps (lut.cpp),
// stacks (stacks.cpp), properties (properties.cpp), colour (colour.cpp),
// histograms (histograms.cpp), DIBs (dib_*.cpp). Later families (views,
// overlays, particles) add their own members here and resolve references
// through slot(), find() and area() the same way.
//
// A buffer number owns its record for the life of the process; imgFree
// resets the record. Pixels of a frame lie top-down in contiguous rows of
// width × bytesPerPixel bytes; multi-byte grey values are little-endian
// unsigned integers (native on every platform we build for).

#include "kpx/types.h"
#include "overlay_items.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kpx {

inline constexpr int kBufferCount = 255;  // numbers 0 to 254; 255 is "none"

// One lookup-table entry: the colour a one-byte pixel value is shown in.
struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};
using Lut = std::array<Rgb, 256>;
// Entry i is (i, i, i).
Lut greyRamp();

// The 16-bit intensities shown as black (low) and white (high).
struct DisplayMap {
    uint16_t low = 0;
    uint16_t high = 65535;
};

// One image of a stack with its own properties.
struct Frame {
    std::vector<uint8_t> pixels;  // top-down rows, Buffer::rowBytes() apart
    double zPosition = 0.0;       // frame property 3
    bool zSet = false;            // zPosition was given (bmpSetFrameProp)
    LONG page = 0;                // frame property 1: page or index it came from
};

// A property value of the generic store (kpx/properties.h).
struct Property {
    int kind = 0;
    std::vector<uint8_t> bytes;
};

struct Buffer {
    bool allocated = false;  // the number is taken (imgAlloc, bmpAlloc, bmpCreate)
    int type = 0;            // 0 while the buffer holds no image
    int width = 0;
    int height = 0;
    int bytesPerPixel = 0;
    std::vector<Frame> frames;
    size_t currentFrame = 0;

    Lut lut = greyRamp();   // the colours of one-byte values (and of mapped 16-bit values)
    DisplayMap displayMap;  // for two-byte pixels

    std::map<int, LONG> stackValues;  // stack properties other than the Z unit
    KPXUNIT zUnit{KPX_UNIT_PIXEL, 0, 1};  // stack property 9

    std::map<std::string, Property> properties;  // kept by the base library

    Overlay overlay;  // drawn over the image (overlays.cpp)

    size_t rowBytes() const { return size_t(width) * size_t(bytesPerPixel); }
    size_t frameBytes() const { return rowBytes() * size_t(height); }
    Frame& frame() { return frames[currentFrame]; }
    const Frame& frame() const { return frames[currentFrame]; }
    uint8_t* row(int y) { return frame().pixels.data() + size_t(y) * rowBytes(); }
    const uint8_t* row(int y) const { return frame().pixels.data() + size_t(y) * rowBytes(); }
    uint8_t* pixel(int x, int y) { return row(y) + size_t(x) * size_t(bytesPerPixel); }
    const uint8_t* pixel(int x, int y) const { return row(y) + size_t(x) * size_t(bytesPerPixel); }
    // Pixel value as a number: channel mean for RGB, else the stored integer
    // (HSI: its intensity).
    double value(int x, int y);
    // Drops the image (pixels, frames, table, map, stack values, overlay);
    // the number and its properties stay.
    void clearImage();
};

// The buffer of a reference (low byte), or null for "none" or a number
// outside the table.
Buffer* slot(WORD reference);
// The buffer of a reference when it holds an image, else null.
Buffer* find(WORD reference);

// The part of an image a reference names: the whole image, or the
// rectangle of the region register in its high byte cut to the image.
struct Area {
    Buffer* buffer = nullptr;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    uint8_t* row(int y) const { return buffer->pixel(left, top + y); }
};
// False when the reference holds no image, names a register that is not
// allocated, or its rectangle misses the image.
bool area(WORD reference, Area* result);

// Whether a kind holds pixels of that many bytes (the pairs in kpx/types.h).
bool validKind(int type, int bytesPerPixel);
// The usual kind of a pixel size (imgAlloc): 1 and 2 mono, 3 RGB, 4 FFT.
int kindOfSize(int bytesPerPixel);

// (Re)creates the image of a buffer with `frames` zero-filled frames: a grey
// ramp table, the full display map, no stack values; the properties stay.
// False (and the buffer unchanged) for a refused kind or size, a size over
// the limit (kpxGetBufferLimit) or no memory.
bool create(Buffer& buffer, int width, int height, int type, int bytesPerPixel, int frames);
// Whether an image of that many bytes may be made.
bool withinLimit(int width, int height, int bytesPerPixel, size_t frames);

// Makes `destination` an image of the given size and kind unless it already
// is one (then its pixels stay). Used by conversions that write a whole
// image.
bool fit(WORD destination, int width, int height, int type, int bytesPerPixel);

// Takes the first free number (1 to 254) without creating an image; 0xFFFF
// when none is free.
WORD takeFreeNumber();

// Exchanges everything that belongs to the image of two records (kind,
// size, frames, table, map, stack values, overlay); numbers and properties
// stay.
// Members that later families attach to the image belong here too.
void swapImages(Buffer& a, Buffer& b);

// fit() with the model's kind and pixel size; an image made anew takes the
// model's table and display map.
bool fitLike(WORD destination, int width, int height, const Buffer& model);

// The mask buffer of a mask argument: null for 0xFFFF (no mask); `ok` false
// when a mask is named but holds no image of the given size.
const Buffer* maskOf(WORD mask, int width, int height, bool* ok);
// Whether a pixel may be written under a mask (null: always).
bool maskLetsThrough(const Buffer* mask, int x, int y);

// Step s of `steps` of the digital line from (x0, y0) over (dx, dy):
// rounded to the nearest pixel, halves away from the start.
POINT digitalLinePoint(int x0, int y0, int dx, int dy, int s, int steps);

// The region register of a reference's high byte: its rectangle (inclusive);
// false when it is not allocated.
bool registerRect(int selector, RECT* rect);

}  // namespace kpx
