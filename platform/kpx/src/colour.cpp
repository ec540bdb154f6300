// Conversions between kinds, and the HSI conversions of sample arrays.
#include "buffer.h"
#include "hsi.h"
#include "kpx/colour.h"
#include "shown.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <new>
#include <vector>

namespace kpx {

namespace {

// Converts the source's area pixel by pixel into an image of the area's
// size and the given kind and pixel size in the destination. `convert`
// writes one result pixel from one source pixel; without one the rows are
// copied as they are. A destination that is not the source is written
// directly, else the image is converted aside first.
using PixelConversion = std::function<void(const uint8_t* from, uint8_t* to)>;

// The result is packed: row y starts at y * width * bytesPerPixel, with no gap between rows. The
// source is reached through a.row(y) instead, because an area may be narrower than its buffer's
// rows.
void convertRows(const Area& a, uint8_t* result, int bytesPerPixel, const PixelConversion& convert)
{
    const int from = a.buffer->bytesPerPixel;
    const size_t rowBytes = size_t(a.width) * size_t(bytesPerPixel);
    for (int y = 0; y < a.height; ++y) {
        const uint8_t* row = a.row(y);
        uint8_t* out = result + size_t(y) * rowBytes;
        // An empty conversion copies rowBytes straight from the source row, so it is right only
        // when source and result pixels have the same size; bmpCvtToRGB passes one for three-byte
        // colour alone.
        if (!convert) {
            std::memcpy(out, row, rowBytes);
            continue;
        }
        for (int x = 0; x < a.width; ++x)
            convert(row + size_t(x) * size_t(from), out + size_t(x) * size_t(bytesPerPixel));
    }
}

bool convertArea(const Area& a, WORD destination, int type, int bytesPerPixel, const PixelConversion& convert,
                 const Lut* lut)
{
    // The table is copied before fit runs, so a caller may pass one that lives in the destination
    // buffer. With a null lut the copy goes unused and the destination keeps whatever table fit
    // leaves it.
    Lut keep = lut != nullptr ? *lut : greyRamp();
    // Comparing buffer records rather than numbers tells whether fit would reshape the very pixels
    // the area still points at. When they differ, the rows can go straight into the new frame,
    // which must be packed as convertRows writes it.
    if (slot(destination) != a.buffer) {
        if (!fit(destination, a.width, a.height, type, bytesPerPixel))
            return false;
        Buffer& dst = *find(destination);
        convertRows(a, dst.frame().pixels.data(), bytesPerPixel, convert);
        if (lut != nullptr)
            dst.lut = keep;
        return true;
    }
    std::vector<uint8_t> result;
    try {
        // In place, the whole result is built first: a 640 by 480 image turned into three-byte
        // colour takes 921600 bytes here. Running out of memory returns before the image has been
        // changed.
        result.resize(size_t(a.width) * size_t(a.height) * size_t(bytesPerPixel));
    } catch (const std::bad_alloc&) {
        return false;
    }
    convertRows(a, result.data(), bytesPerPixel, convert);
    // From here on the area must not be read, since its buffer has been refitted to the new size
    // and kind.
    if (!fit(destination, a.width, a.height, type, bytesPerPixel))
        return false;
    Buffer& dst = *find(destination);
    std::memcpy(dst.frame().pixels.data(), result.data(), result.size());
    if (lut != nullptr)
        dst.lut = keep;
    return true;
}

bool isColour(const Buffer& b)
{
    return b.type == KPX_TYPE_RGB;
}

// The bytes per sample of a stride: 0 repeats one value.
const uint8_t* sampleAt(const void* base, int stride, int k)
{
    // The stride counts bytes and is widened before the multiplication. It may be negative to walk
    // backwards: stride -4 and k 3 give an offset of -12.
    return static_cast<const uint8_t*>(base) + ptrdiff_t(stride) * k;
}

uint8_t* sampleAt(void* base, int stride, int k)
{
    return static_cast<uint8_t*>(base) + ptrdiff_t(stride) * k;
}

int32_t readInt32(const uint8_t* p)
{
    // Copied with memcpy because a byte stride can put a sample at an address that is not aligned
    // for a 32-bit read.
    int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void writeInt32(uint8_t* p, int32_t v)
{
    std::memcpy(p, &v, sizeof v);
}

}  // namespace

}  // namespace kpx

using kpx::Area;
using kpx::Buffer;

extern "C" BOOL bmpCvtToRGB(WORD source, WORD destination)
{
    Area a;
    if (!kpx::area(source, &a))
        return FALSE;
    // The display settings are worked out once for the area and captured by reference; that holds
    // because convertArea calls the conversion before it returns and does not keep it.
    kpx::Shown shown = kpx::shownOf(a);
    auto toRgb = [&shown](const uint8_t* from, uint8_t* to) { kpx::shownColour(shown, from, to); };
    // Three-byte colour images are shown as their own pixels.
    const bool same = a.buffer->type == KPX_TYPE_RGB && a.buffer->bytesPerPixel == 3;
    const kpx::PixelConversion convert = same ? kpx::PixelConversion() : toRgb;
    return kpx::convertArea(a, destination, KPX_TYPE_RGB, 3, convert, nullptr) ? TRUE : FALSE;
}

extern "C" BOOL bmpColorToGray(WORD source, WORD destination, int mode, int /*reserved1*/, int /*reserved2*/,
                               double divisor)
{
    Area a;
    // The area must be found before its buffer's kind is tested, so the order of these checks
    // matters. NaN is refused here because it would pass both later comparisons and reach the cast
    // to a byte, which is undefined for it.
    if (mode != 1 || !kpx::area(source, &a) || !kpx::isColour(*a.buffer) || std::isnan(divisor))
        return FALSE;
    // Zero or a negative divisor selects the plain mean of the three channels.
    if (divisor <= 0.0)
        divisor = 3.0;
    // The sum is divided, rounded to nearest and capped at 255. Channels 10, 20 and 31 with
    // divisor 3 give 20.33, stored as 20; channels 200, 100 and 50 with divisor 1 give 350, stored
    // as 255.
    auto toGrey = [divisor](const uint8_t* from, uint8_t* to) {
        double v = std::floor((double(from[0]) + from[1] + from[2]) / divisor + 0.5);
        to[0] = uint8_t(v > 255.0 ? 255.0 : v);
    };
    return kpx::convertArea(a, destination, KPX_TYPE_MONO, 1, toGrey, nullptr) ? TRUE : FALSE;
}

extern "C" BOOL imgCvtTo8Bit(WORD source, WORD destination)
{
    Area a;
    if (!kpx::area(source, &a))
        return FALSE;
    const Buffer& src = *a.buffer;
    bool grey = src.type == KPX_TYPE_MONO || src.type == KPX_TYPE_PALETTE || src.type == KPX_TYPE_FFT ||
                src.type == KPX_TYPE_BINARY;
    // Colour and HSI images are refused, as are four-byte values; one-byte images pass and are
    // still mapped through shownIndex.
    if (!grey || src.bytesPerPixel > 2)
        return FALSE;
    kpx::Shown shown = kpx::shownOf(a);
    auto to8 = [&shown](const uint8_t* from, uint8_t* to) { to[0] = kpx::shownIndex(shown, from); };
    // The table is taken by value, as src refers to the source's own record, which convertArea may
    // refit when source and destination are the same. The kind is kept too, so a palette image
    // stays a palette image.
    kpx::Lut lut = src.lut;
    return kpx::convertArea(a, destination, src.type, 1, to8, &lut) ? TRUE : FALSE;
}

extern "C" BOOL bmpRGBtoHSI(WORD source, WORD destination)
{
    Area a;
    if (!kpx::area(source, &a) || !kpx::isColour(*a.buffer))
        return FALSE;
    // The model is read once, so the whole image is converted under the same one.
    int model = kpx::hsiModel();
    auto toHsi = [model](const uint8_t* from, uint8_t* to) {
        // Pixels are stored blue, green, red, hence the reversed indices. The hue takes two bytes,
        // low byte first: a value of 300 is stored as 44, then 1. Saturation and intensity take
        // one byte each.
        kpx::Hsi hsi = kpx::rgbToHsi(from[2], from[1], from[0], model);
        to[0] = uint8_t(hsi.hue);
        to[1] = uint8_t(hsi.hue >> 8);
        to[2] = uint8_t(hsi.saturation);
        to[3] = uint8_t(hsi.intensity);
    };
    return kpx::convertArea(a, destination, KPX_TYPE_HSI, 4, toHsi, nullptr) ? TRUE : FALSE;
}

extern "C" BOOL bufCvtRGBtoHSI(const void* r, const void* g, const void* b, int rgbStride, void* h, void* s,
                               void* i, int hStride, int sStride, int iStride, int count)
{
    // A count of zero succeeds without touching the arrays, but the six pointers must still be
    // non-null.
    if (r == nullptr || g == nullptr || b == nullptr || h == nullptr || s == nullptr || i == nullptr || count < 0)
        return FALSE;
    int model = kpx::hsiModel();
    for (int k = 0; k < count; ++k) {
        // Inputs are single bytes and outputs 32-bit integers, with strides in bytes: interleaved
        // three-byte pixels use an rgbStride of 3, a dense integer array a stride of 4. The three
        // inputs of sample k are read before its outputs are written, but outputs that overlap
        // later inputs would spoil them.
        kpx::Hsi hsi = kpx::rgbToHsi(*kpx::sampleAt(r, rgbStride, k), *kpx::sampleAt(g, rgbStride, k),
                                     *kpx::sampleAt(b, rgbStride, k), model);
        kpx::writeInt32(kpx::sampleAt(h, hStride, k), hsi.hue);
        kpx::writeInt32(kpx::sampleAt(s, sStride, k), hsi.saturation);
        kpx::writeInt32(kpx::sampleAt(i, iStride, k), hsi.intensity);
    }
    return TRUE;
}

extern "C" BOOL bufCvtHSItoRGB(const void* h, const void* s, const void* i, int hStride, int sStride, int iStride,
                               void* r, void* g, void* b, int rgbStride, int count)
{
    if (r == nullptr || g == nullptr || b == nullptr || h == nullptr || s == nullptr || i == nullptr || count < 0)
        return FALSE;
    int model = kpx::hsiModel();
    for (int k = 0; k < count; ++k) {
        // Hue, saturation and intensity have strides of their own, so a constant saturation can be
        // given as one integer with sStride 0.
        kpx::Hsi hsi{kpx::readInt32(kpx::sampleAt(h, hStride, k)), kpx::readInt32(kpx::sampleAt(s, sStride, k)),
                     kpx::readInt32(kpx::sampleAt(i, iStride, k))};
        uint8_t red = 0;
        uint8_t green = 0;
        uint8_t blue = 0;
        kpx::hsiToRgb(hsi, model, &red, &green, &blue);
        *kpx::sampleAt(r, rgbStride, k) = red;
        *kpx::sampleAt(g, rgbStride, k) = green;
        *kpx::sampleAt(b, rgbStride, k) = blue;
    }
    return TRUE;
}
