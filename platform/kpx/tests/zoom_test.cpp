// Resampling to the destination's size (bmpZoom) compared byte for byte
// with a plain per-pixel model of its rules, for every kind of pixel, for
// reductions and enlargements by ratios that do not divide, for regions and
// for a source that is also the destination.
#include "kpx_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using kpxtest::Scoped;

// The part of the image the zoom reads.
struct Window {
    int left;
    int top;
    int width;
    int height;
};

uint32_t readValue(const uint8_t* p, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

void writeValue(uint8_t* p, int bytes, uint32_t v)
{
    for (int i = 0; i < bytes; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// The rules, one pixel and one channel at a time: palette, binary and HSI
// pixels by the source pixel nearest to the centre; every other kind by the
// rounded mean of the covered source pixels, per colour byte for RGB and
// per whole value for grey.
std::vector<uint8_t> modelZoom(const std::vector<uint8_t>& image, int imageWidth, Window a, int type, int bytes,
                               int dw, int dh)
{
    std::vector<uint8_t> result(size_t(dw) * size_t(dh) * size_t(bytes));
    const bool nearest = type == KPX_TYPE_PALETTE || type == KPX_TYPE_BINARY || type == KPX_TYPE_HSI;
    const int channels = type == KPX_TYPE_RGB ? bytes : 1;
    const int valueBytes = type == KPX_TYPE_RGB ? 1 : bytes;
    auto at = [&](int x, int y) {
        return image.data() + (size_t(a.top + y) * size_t(imageWidth) + size_t(a.left + x)) * size_t(bytes);
    };
    for (int y = 0; y < dh; ++y) {
        const int y0 = int(int64_t(y) * a.height / dh);
        const int y1 = std::max(y0 + 1, int(int64_t(y + 1) * a.height / dh));
        for (int x = 0; x < dw; ++x) {
            uint8_t* out = result.data() + (size_t(y) * size_t(dw) + size_t(x)) * size_t(bytes);
            if (nearest) {
                const int sx = int((2 * int64_t(x) + 1) * a.width / (2 * int64_t(dw)));
                const int sy = int((2 * int64_t(y) + 1) * a.height / (2 * int64_t(dh)));
                std::copy_n(at(sx, sy), bytes, out);
                continue;
            }
            const int x0 = int(int64_t(x) * a.width / dw);
            const int x1 = std::max(x0 + 1, int(int64_t(x + 1) * a.width / dw));
            const uint64_t count = uint64_t(x1 - x0) * uint64_t(y1 - y0);
            for (int c = 0; c < channels; ++c) {
                uint64_t sum = 0;
                for (int sy = y0; sy < y1; ++sy)
                    for (int sx = x0; sx < x1; ++sx)
                        sum += readValue(at(sx, sy) + c * valueBytes, valueBytes);
                writeValue(out + c * valueBytes, valueBytes, uint32_t((sum + count / 2) / count));
            }
        }
    }
    return result;
}

struct Kind {
    int type;
    int bytes;
};
const Kind kKinds[] = {
    {KPX_TYPE_MONO, 1},    {KPX_TYPE_MONO, 2},    {KPX_TYPE_RGB, 3}, {KPX_TYPE_RGB, 4},
    {KPX_TYPE_FFT, 1},     {KPX_TYPE_FFT, 2},     {KPX_TYPE_FFT, 4}, {KPX_TYPE_PALETTE, 1},
    {KPX_TYPE_PALETTE, 2}, {KPX_TYPE_BINARY, 1}, {KPX_TYPE_HSI, 4},
};

// A source image, the rectangle of a region register on it (none: right
// below left) and the destination's size.
struct Sizes {
    int width;
    int height;
    RECT region;
    int dw;
    int dh;
};
constexpr RECT kWhole{0, 0, -1, -1};
const Sizes kSizes[] = {
    {1, 1, kWhole, 1, 1},
    {1, 1, kWhole, 7, 5},
    {4097, 3, kWhole, 5, 2},        // reduced by ratios that do not divide
    {4097, 3, kWhole, 1, 1},
    {4097, 3, kWhole, 8000, 7},     // enlarged by ratios that do not divide
    {3, 4097, kWhole, 2, 5},
    {37, 23, kWhole, 5, 7},
    {10, 10, kWhole, 3, 3},
    {13, 11, kWhole, 40, 29},
    {30, 20, kWhole, 45, 13},       // wider and lower
    {50, 40, kWhole, 50, 40},       // the same size
    {640, 480, kWhole, 97, 61},     // large enough for several threads
    {640, 480, RECT{101, 37, 600, 430}, 77, 55},
    {40, 30, RECT{35, 25, 60, 50}, 9, 4},  // the register reaches past the image
};

// Restores a fixed register to the whole image.
struct RegisterReset {
    WORD reference;
    ~RegisterReset()
    {
        RECT whole{0, 0, 0xFFFF, 0xFFFF};
        bmpSetROI(reference, &whole);
    }
};

constexpr WORD kRegister = 0x0E00;

// The reference of the source and the window it names.
WORD sourceOf(WORD image, const Sizes& s, Window* window)
{
    *window = Window{0, 0, s.width, s.height};
    if (s.region.right < s.region.left)
        return image;
    EXPECT_TRUE(bmpSetROI(kRegister, &s.region));
    const int right = std::min(int(s.region.right), s.width - 1);
    const int bottom = std::min(int(s.region.bottom), s.height - 1);
    *window = Window{int(s.region.left), int(s.region.top), right - int(s.region.left) + 1,
                     bottom - int(s.region.top) + 1};
    return WORD(image | kRegister);
}

TEST(KpxZoomModel, EveryKindAndRatioAsThePerPixelRules)
{
    RegisterReset reset{kRegister};
    for (const Kind& k : kKinds)
        for (const Sizes& s : kSizes) {
            Scoped image{imgAlloc(1, 1, 1)};
            const auto bytes = kpxtest::makeImage(image, s.width, s.height, k.type, k.bytes,
                                                  uint32_t(k.type + k.bytes + s.width + s.dw));
            Window window{};
            const WORD source = sourceOf(image, s, &window);
            Scoped zoomed{imgAlloc(s.dw, s.dh, k.bytes)};
            ASSERT_TRUE(bmpZoom(source, zoomed)) << k.type << "/" << k.bytes << " " << s.width << "x" << s.height;
            EXPECT_EQ(k.type, bmpGetType(zoomed));
            const auto expected = modelZoom(bytes, s.width, window, k.type, k.bytes, s.dw, s.dh);
            ASSERT_EQ(expected, kpxtest::readImage(zoomed))
                << k.type << "/" << k.bytes << " " << s.width << "x" << s.height << " to " << s.dw << "x" << s.dh;
        }
}

TEST(KpxZoomModel, FullScaleValuesStayFullScale)
{
    // Every sample at its largest: the sums of 4-byte values need 64 bits
    // and the rounding must not carry past the largest value.
    for (const Kind& k : kKinds) {
        Scoped image{imgAlloc(1, 1, 1)};
        const int w = 4097, h = 300;
        ASSERT_TRUE(bmpCreate(image, w, h, 8 * k.bytes, k.type));
        const std::vector<uint8_t> row(size_t(w) * size_t(k.bytes), 0xFF);
        for (int y = 0; y < h; ++y)
            bmpWriteRow(image, 0, y, w, row.data(), 0);
        Scoped zoomed{imgAlloc(3, 2, k.bytes)};
        ASSERT_TRUE(bmpZoom(image, zoomed));
        EXPECT_EQ(std::vector<uint8_t>(size_t(6 * k.bytes), 0xFF), kpxtest::readImage(zoomed))
            << k.type << "/" << k.bytes;
    }
}

TEST(KpxZoomModel, ASourceRegionZoomedOntoItsOwnImage)
{
    // The whole source is read before the destination, the same image, is
    // written.
    RegisterReset reset{kRegister};
    for (const Kind& k : {Kind{KPX_TYPE_RGB, 3}, Kind{KPX_TYPE_MONO, 2}, Kind{KPX_TYPE_PALETTE, 1}}) {
        Scoped image{imgAlloc(1, 1, 1)};
        const Sizes s{64, 48, RECT{5, 9, 40, 30}, 64, 48};
        const auto bytes = kpxtest::makeImage(image, s.width, s.height, k.type, k.bytes, 3);
        Window window{};
        const WORD source = sourceOf(image, s, &window);
        ASSERT_TRUE(bmpZoom(source, image));
        EXPECT_EQ(modelZoom(bytes, s.width, window, k.type, k.bytes, s.dw, s.dh), kpxtest::readImage(image))
            << k.type << "/" << k.bytes;
    }
}

}  // namespace
