// The kit's bitmap record: creation, rows, palettes, copies (with the
// region); the memory limit and the helpers every reader and writer shares.
#include "raster.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace imgkit {

namespace {
// One limit serves the whole process and is read anew at each check, so a change affects later
// allocations only; pixels already held are not measured again.
SIZE_T gMemoryLimit = SIZE_T(1) << 30;  // 1 GiB of pixels
}

// Throws through fail instead of returning a code. The sides are held to 1..65535 first, which
// keeps the product of width and height below 2^32. With the starting limit, 20000 x 20000 at 3
// bytes is 1,200,000,000, above 1,073,741,824, and fails with KIT_ERR_TOO_LARGE; at 1 byte it
// passes.
void checkImageSize(int64_t width, int64_t height, int64_t bytesPerPixel)
{
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535 || bytesPerPixel <= 0)
        fail(KIT_ERR_BAD_DATA);
    if (uint64_t(width) * uint64_t(height) * uint64_t(bytesPerPixel) > gMemoryLimit)
        fail(KIT_ERR_TOO_LARGE);
}

void Raster::allocate(int w, int h, bool colour)
{
    // The check comes before any member changes, so a refused size leaves the raster as it was.
    checkImageSize(w, h, colour ? 3 : 1);
    width = w;
    height = h;
    rgb = colour;
    pixels.assign(size_t(w) * size_t(h) * (colour ? 3 : 1), 0);
}

void Raster::setGrayPalette(int entries)
{
    // Four entries give 0, 85, 170 and 255; a single entry becomes black, which avoids dividing by
    // zero.
    palette.resize(size_t(entries));
    for (int i = 0; i < entries; ++i) {
        int v = entries > 1 ? i * 255 / (entries - 1) : 0;
        palette[size_t(i)] = makeColor(v, v, v);
    }
}

RGBQUAD makeColor(int red, int green, int blue)
{
    // RGBQUAD stores blue first. The casts keep the low 8 bits only, so callers pass levels of
    // 0..255.
    return RGBQUAD{BYTE(blue), BYTE(green), BYTE(red), 0};
}

// The leftmost pixel sits in the highest bits. At 1 bit, x = 10 reads bit 5 of byte 1; at 4 bits,
// x = 3 reads the low half of byte 1. 24-bit rows have no index, so color handles them before
// calling this.
int SaveImage::index(const uint8_t* row, int x) const
{
    switch (bitmap.bitsPerPixel) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
    default: return row[x];
    }
}

RGBQUAD SaveImage::color(const uint8_t* row, int x) const
{
    if (bitmap.bitsPerPixel == 24)
        return makeColor(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    return bitmap.palette[index(row, x)];
}

bool SaveImage::grayPalette() const
{
    if (bitmap.bitsPerPixel > 8)
        return false;
    for (int i = 0; i < (1 << bitmap.bitsPerPixel); ++i) {
        const RGBQUAD& c = bitmap.palette[i];
        if (c.rgbRed != c.rgbGreen || c.rgbRed != c.rgbBlue)
            return false;
    }
    return true;
}

bool SaveImage::oneIsDark() const
{
    // The weights add up to 1000 and are left undivided, since only the comparison matters. Two
    // equally bright entries count as not dark.
    auto luminance = [](const RGBQUAD& c) { return c.rgbRed * 299 + c.rgbGreen * 587 + c.rgbBlue * 114; };
    return luminance(bitmap.palette[1]) < luminance(bitmap.palette[0]);
}

// True only when the index itself, scaled to 0..255, is the grey level: 0 and 255 at 1 bit, steps
// of 17 at 4 bits. A reversed grey palette fails here but passes grayPalette.
bool SaveImage::grayRamp() const
{
    if (bitmap.bitsPerPixel > 8)
        return false;
    int n = 1 << bitmap.bitsPerPixel;
    for (int i = 0; i < n; ++i) {
        int v = i * 255 / (n - 1);
        const RGBQUAD& c = bitmap.palette[i];
        if (c.rgbRed != v || c.rgbGreen != v || c.rgbBlue != v)
            return false;
    }
    return true;
}

// Packs one index per byte into `bits` per pixel, leftmost pixel highest; `bits` must divide 8. At
// 2 bits the indexes 1, 2, 3, 0 become 0x6C. Higher bits of an index are masked off so that they
// cannot spill into a neighbour.
void packIndexes(const uint8_t* indexes, int width, int bits, uint8_t* out)
{
    if (bits == 8) {
        std::memcpy(out, indexes, size_t(width));
        return;
    }
    // The loop only ORs bits in, so the bytes must start at zero; this also leaves the unused bits
    // of the last byte clear.
    std::memset(out, 0, size_t((int64_t(width) * bits + 7) / 8));
    int perByte = 8 / bits;
    for (int x = 0; x < width; ++x)
        out[x / perByte] |= uint8_t((indexes[x] & ((1 << bits) - 1)) << (8 - bits * (x % perByte + 1)));
}

// The inverse of packIndexes: 0x6C at 2 bits gives 1, 2, 3, 0. `out` takes one byte per pixel and
// must not overlap `packed`, or early writes would destroy bytes still to be read.
void unpackIndexes(const uint8_t* packed, int width, int bits, uint8_t* out)
{
    if (bits == 8) {
        std::memcpy(out, packed, size_t(width));
        return;
    }
    int perByte = 8 / bits;
    for (int x = 0; x < width; ++x)
        out[x] = uint8_t((packed[x / perByte] >> (8 - bits * (x % perByte + 1))) & ((1 << bits) - 1));
}

}  // namespace imgkit

using imgkit::Failure;

extern "C" SIZE_T kitGetMemoryLimit(void)
{
    return imgkit::gMemoryLimit;
}

extern "C" void kitSetMemoryLimit(SIZE_T bytes)
{
    imgkit::gMemoryLimit = bytes;
}

// The record must be zeroed or hold an earlier bitmap, because its old contents are freed on
// success. On failure it is left unchanged.
extern "C" int kitCreateBitmap(KITBITMAP* bitmap, int memoryKind, int width, int height, int bitsPerPixel,
                               int order, const RGBQUAD* palette, int viewPerspective)
{
    if (bitmap == nullptr || memoryKind != KIT_MEMORY_CONVENTIONAL)
        return KIT_ERR_BAD_PARAMETER;
    // Depth 0 asks for 8-bit grey whatever `order` says; a palette passed along with it is still
    // used.
    if (bitsPerPixel == 0) {
        bitsPerPixel = 8;
        order = KIT_ORDER_GRAY;
    }
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24)
        return KIT_ERR_BAD_PARAMETER;
    if (viewPerspective != KIT_TOP_LEFT && viewPerspective != KIT_BOTTOM_LEFT)
        return KIT_ERR_BAD_PARAMETER;
    int rowBytes = imgkit::alignedRowBytes(width, bitsPerPixel);
    try {
        // Two limits apply: one byte per pixel here, then the real row bytes below. The first is
        // the stricter for 1- and 4-bit bitmaps, the second for 24-bit ones.
        imgkit::checkImageSize(width, height, 1);
        if (uint64_t(rowBytes) * uint64_t(height) > kitGetMemoryLimit())
            return KIT_ERR_TOO_LARGE;
    } catch (const Failure& failure) {
        // The sides come from the caller, not from a file, so bad data is reported as a bad
        // parameter. Catching here also keeps the exception from leaving a C function.
        return failure.code == KIT_ERR_BAD_DATA ? KIT_ERR_BAD_PARAMETER : failure.code;
    }
    size_t bytes = size_t(rowBytes) * size_t(height);
    auto* data = static_cast<BYTE*>(std::calloc(bytes, 1));
    if (data == nullptr)
        return KIT_ERR_NOMEM;
    // Done only once the new pixels exist. It resets the whole record, so the region and
    // resolutions do not carry over, and `palette` must not point into this same bitmap.
    kitFreeBitmap(bitmap);
    bitmap->width = width;
    bitmap->height = height;
    bitmap->bitsPerPixel = bitsPerPixel;
    bitmap->bytesPerLine = rowBytes;
    bitmap->viewPerspective = viewPerspective;
    bitmap->order = order;
    bitmap->flags = KIT_ALLOCATED;
    bitmap->data = data;
    bitmap->dataSize = bytes;
    bitmap->colors = bitsPerPixel <= 8 ? 1 << bitsPerPixel : 0;
    for (int i = 0; i < bitmap->colors; ++i) {
        if (palette != nullptr) {
            bitmap->palette[i] = palette[i];
        } else if (order == KIT_ORDER_GRAY || bitsPerPixel < 8) {
            // An 8-bit bitmap that is neither grey nor given a palette skips this and keeps the
            // entries left by the reset.
            int v = i * 255 / (bitmap->colors - 1);
            bitmap->palette[i] = imgkit::makeColor(v, v, v);
        }
    }
    return KIT_SUCCESS;
}

extern "C" void kitFreeBitmap(KITBITMAP* bitmap)
{
    if (bitmap == nullptr)
        return;
    // Pixels are freed only when the flag says the record owns them, but the region always is, so
    // it must come from malloc. The reset afterwards makes a second call harmless.
    if (bitmap->flags & KIT_ALLOCATED)
        std::free(bitmap->data);
    std::free(bitmap->region);
    *bitmap = KITBITMAP{};
}

// `row` counts stored rows; the view perspective is not applied. Returns the bytes copied, cut to
// the row length.
extern "C" int kitGetBitmapRow(const KITBITMAP* bitmap, void* buffer, int row, int bytes)
{
    if (bitmap == nullptr || !(bitmap->flags & KIT_ALLOCATED) || buffer == nullptr || row < 0 ||
        row >= bitmap->height || bytes < 0)
        return KIT_ERR_BAD_PARAMETER;
    int n = std::min(bytes, bitmap->bytesPerLine);
    std::memcpy(buffer, bitmap->data + size_t(row) * size_t(bitmap->bytesPerLine), size_t(n));
    return n;
}

extern "C" int kitPutBitmapRow(KITBITMAP* bitmap, const void* buffer, int row, int bytes)
{
    if (bitmap == nullptr || !(bitmap->flags & KIT_ALLOCATED) || buffer == nullptr || row < 0 ||
        row >= bitmap->height || bytes < 0)
        return KIT_ERR_BAD_PARAMETER;
    // A short buffer changes only the start of the row; the rest keeps its pixels.
    int n = std::min(bytes, bitmap->bytesPerLine);
    std::memcpy(bitmap->data + size_t(row) * size_t(bitmap->bytesPerLine), buffer, size_t(n));
    return n;
}

extern "C" int kitGetBitmapColors(const KITBITMAP* bitmap, int start, int count, RGBQUAD* colors)
{
    if (bitmap == nullptr || colors == nullptr || start < 0 || count < 0)
        return KIT_ERR_BAD_PARAMETER;
    // With 16 colours, start 10 and count 20 give 6; a start beyond the end gives a negative
    // difference, raised to 0.
    int n = std::max(0, std::min(count, bitmap->colors - start));
    std::copy_n(bitmap->palette + start, n, colors);
    return n;
}

extern "C" int kitPutBitmapColors(KITBITMAP* bitmap, int start, int count, const RGBQUAD* colors)
{
    if (bitmap == nullptr || colors == nullptr || start < 0 || count < 0)
        return KIT_ERR_BAD_PARAMETER;
    int n = std::max(0, std::min(count, bitmap->colors - start));
    std::copy_n(colors, n, bitmap->palette + start);
    return n;
}

extern "C" int kitCopyBitmap(KITBITMAP* destination, const KITBITMAP* source)
{
    if (destination == nullptr || source == nullptr || !(source->flags & KIT_ALLOCATED))
        return KIT_ERR_BAD_PARAMETER;
    // The copy is built in a local record, so a failure leaves the destination untouched. Its
    // pixels and region then pass to the destination by plain assignment and must not be freed
    // here.
    KITBITMAP copy{};
    int result = kitCreateBitmap(&copy, KIT_MEMORY_CONVENTIONAL, source->width, source->height,
                                 source->bitsPerPixel, source->order, source->palette, source->viewPerspective);
    if (result != KIT_SUCCESS)
        return result;
    std::memcpy(copy.data, source->data, copy.dataSize);
    if (source->region != nullptr) {
        size_t pixels = size_t(source->width) * size_t(source->height);
        copy.region = static_cast<BYTE*>(std::malloc(pixels));
        if (copy.region == nullptr) {
            kitFreeBitmap(&copy);
            return KIT_ERR_NOMEM;
        }
        std::memcpy(copy.region, source->region, pixels);
    }
    // Creation set the full count for the depth; the source may use fewer.
    copy.colors = source->colors;
    copy.xResolution = source->xResolution;
    copy.yResolution = source->yResolution;
    kitFreeBitmap(destination);  // also when it is the source: its pixels are copied
    *destination = copy;
    return KIT_SUCCESS;
}
