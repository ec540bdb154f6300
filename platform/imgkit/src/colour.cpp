// Counting the colours of a bitmap and converting it to grey.
#include "color_res.h"
#include "imgkit/colour.h"

#include <vector>

namespace imgkit {

namespace {

// Both exported calls turn the caller's bitmap into a Raster first, which is either RGB with three
// bytes a pixel or one palette index a pixel. Counting marks each colour in a table with one flag
// for every 24-bit value. Grey conversion builds a new index page on a 256-step grey palette,
// which then replaces the bitmap's page.
DWORD distinctColours(const Raster& page)
{
    std::vector<bool> seen(size_t(1) << 24);
    DWORD count = 0;
    auto see = [&](uint32_t key) {
        if (!seen[key]) {
            seen[key] = true;
            ++count;
        }
    };
    if (page.rgb) {
        const uint8_t* p = page.pixels.data();
        for (size_t i = 0, n = size_t(page.width) * size_t(page.height); i < n; ++i, p += 3)
            see(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
        return count;
    }
    // Only entries that some pixel uses count, and two used entries of the same colour count once
    // because both give the same key.
    std::vector<bool> used(256);
    for (uint8_t index : page.pixels)
        used[index] = true;
    for (size_t i = 0; i < page.palette.size(); ++i)
        if (used[i])
            see(uint32_t(page.palette[i].rgbRed) << 16 | uint32_t(page.palette[i].rgbGreen) << 8 |
                page.palette[i].rgbBlue);
    return count;
}

// 0.299 R + 0.587 G + 0.114 B in thousandths, rounded half up.
uint8_t grey(int red, int green, int blue)
{
    // The weights add up to 1000, so white stays 255 and the result fits a byte; pure red gives
    // (76245 + 500) / 1000 = 76.
    return uint8_t((299 * red + 587 * green + 114 * blue + 500) / 1000);
}

Raster greyPage(const Raster& page)
{
    Raster out;
    out.allocate(page.width, page.height, false);
    out.setGrayPalette(256);
    if (page.rgb) {
        const uint8_t* p = page.pixels.data();
        for (uint8_t& v : out.pixels) {
            v = grey(p[0], p[1], p[2]);
            p += 3;
        }
        return out;
    }
    // Each palette entry is converted once and pixels just look it up; an index past the palette's
    // end finds the initial 0, black.
    uint8_t level[256] = {};
    for (size_t i = 0; i < page.palette.size(); ++i)
        level[i] = grey(page.palette[i].rgbRed, page.palette[i].rgbGreen, page.palette[i].rgbBlue);
    for (size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = level[page.pixels[i]];
    return out;
}

}  // namespace

}  // namespace imgkit

extern "C" int kitColorCount(const KITBITMAP* bitmap, DWORD* count)
{
    if (bitmap == nullptr || count == nullptr || !(bitmap->flags & KIT_ALLOCATED))
        return KIT_ERR_BAD_PARAMETER;
    return imgkit::guarded([&] {
        *count = imgkit::distinctColours(imgkit::rasterOf(*bitmap));
        return KIT_SUCCESS;
    });
}

extern "C" int kitGrayScaleBitmap(KITBITMAP* bitmap, int bitsPerPixel)
{
    if (bitmap == nullptr || !(bitmap->flags & KIT_ALLOCATED) || bitsPerPixel != 8)
        return KIT_ERR_BAD_PARAMETER;
    return imgkit::guarded([&] {
        // The grey page is finished before replacePage receives the bitmap, so the source pixels
        // are still there while they are read.
        return imgkit::replacePage(imgkit::greyPage(imgkit::rasterOf(*bitmap)), bitmap, 8, KIT_ORDER_GRAY);
    });
}
