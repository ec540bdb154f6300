// Colour resolution: bitmaps to and from decoded pages at 1, 4, 8 or 24
// bits per pixel, with reduction to 256 colours (the exact palette when the
// image has few enough colours, else median cut), the fixed colour cube,
// the system colours or the user's palette, with or without error
// diffusion.
#include "color_res.h"
#include "error_diffusion.h"

#include <imgkit/region.h>

#include <algorithm>
#include <array>
#include <unordered_map>

namespace imgkit {

namespace {

// Median cut over colours quantised to 5 bits a channel.
struct ColorBox {
    std::vector<uint32_t> colors;  // 15-bit keys
    // Pixels counted over `colors`, the sum of their histogram entries; a split has to keep this
    // true for both halves.
    int64_t weight = 0;
};

// Keys hold red in bits 10 to 14, green in 5 to 9 and blue in 0 to 4; c is 0, 1 or 2 in that
// order.
int channelOf(uint32_t key, int c) { return int((key >> (10 - 5 * c)) & 31); }

// Starts with one box of all the colours present and splits until there are maxColors boxes or no
// box holds two colours, so fewer entries may come back. Each box gives one entry, the weighted
// mean of its keys. An empty histogram gives a single black entry.
std::vector<RGBQUAD> medianCut(const std::vector<uint32_t>& histogram, int maxColors)
{
    std::vector<ColorBox> boxes(1);
    for (uint32_t key = 0; key < histogram.size(); ++key)
        if (histogram[key] != 0) {
            boxes[0].colors.push_back(key);
            boxes[0].weight += histogram[key];
        }
    while (int(boxes.size()) < maxColors) {
        // Split the box with the most pixels that still holds two colours.
        int best = -1;
        for (size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i].colors.size() > 1 && (best < 0 || boxes[i].weight > boxes[size_t(best)].weight))
                best = int(i);
        if (best < 0)
            break;
        // A reference into `boxes`: it must not be used after the push_back below, which may move
        // the boxes.
        ColorBox& box = boxes[size_t(best)];
        int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
        for (uint32_t key : box.colors)
            for (int c = 0; c < 3; ++c) {
                lo[c] = std::min(lo[c], channelOf(key, c));
                hi[c] = std::max(hi[c], channelOf(key, c));
            }
        // The channel with the widest range is cut; a tie goes to the earlier channel, red first.
        int axis = 0;
        for (int c = 1; c < 3; ++c)
            if (hi[c] - lo[c] > hi[axis] - lo[axis])
                axis = c;
        std::sort(box.colors.begin(), box.colors.end(),
                  [axis](uint32_t a, uint32_t b) { return channelOf(a, axis) < channelOf(b, axis); });
        // Finds a cut with at most half the pixels below it and at least one colour on each side.
        // Weights 2, 3 and 5 have target 5 and are cut after the second. With 5, 1 and 1 the
        // target is 3 and no colour fits, so the step after the loop moves the first one over
        // anyway.
        int64_t half = 0, target = box.weight / 2;
        size_t cut = 0;
        while (cut + 1 < box.colors.size() && half + histogram[box.colors[cut]] <= target)
            half += histogram[box.colors[cut++]];
        if (cut == 0)
            half += histogram[box.colors[cut++]];
        // The upper half needs the old colour list and weight, so it is taken before the box is
        // shortened.
        ColorBox upper;
        upper.colors.assign(box.colors.begin() + long(cut), box.colors.end());
        upper.weight = box.weight - half;
        box.colors.resize(cut);
        box.weight = half;
        boxes.push_back(std::move(upper));
    }
    std::vector<RGBQUAD> palette;
    for (const ColorBox& box : boxes) {
        int64_t sum[3] = {0, 0, 0};
        for (uint32_t key : box.colors)
            for (int c = 0; c < 3; ++c)
                sum[c] += int64_t(channelOf(key, c)) * histogram[key];
        int64_t w = std::max<int64_t>(box.weight, 1);
        // Scales the mean from 0..31 to 0..255 and rounds by adding half the divisor: a mean of 16
        // gives 132.
        auto level = [&](int c) { return int((sum[c] * 255 + w * 31 / 2) / (w * 31)); };
        palette.push_back(makeColor(level(0), level(1), level(2)));
    }
    return palette;
}

// Six levels a channel in steps of 51 give 216 colours, at index 36r + 6g + b.
std::vector<RGBQUAD> colorCube()
{
    std::vector<RGBQUAD> palette;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                palette.push_back(makeColor(r * 51, g * 51, b * 51));
    return palette;
}

// The 20 static colours of the system palette.
std::vector<RGBQUAD> systemColours()
{
    PALETTEENTRY entries[20] = {};
    UINT n = GetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 0, 20, entries);
    std::vector<RGBQUAD> palette;
    for (UINT i = 0; i < n; ++i)
        palette.push_back(makeColor(entries[i].peRed, entries[i].peGreen, entries[i].peBlue));
    if (palette.empty())
        fail(KIT_ERR_NOMEM);
    return palette;
}

// The palette the flags name: the cube, the system colours or the user's;
// empty when the palette is to come from the image.
std::vector<RGBQUAD> namedPalette(DWORD flags, const RGBQUAD* palette, int colors, int maxColors)
{
    // The order of the tests decides when several flags are set: the cube wins over the system
    // colours, and those over the user's palette.
    if (flags & KIT_CRF_FIXEDPALETTE)
        return colorCube();
    if (flags & KIT_CRF_SYSTEMPALETTE)
        return systemColours();
    if (flags & KIT_CRF_USERPALETTE) {
        if (palette == nullptr || colors <= 0)
            fail(KIT_ERR_BAD_PARAMETER);
        return std::vector<RGBQUAD>(palette, palette + std::min(colors, maxColors));
    }
    return {};
}

// The distinct colours of an RGB page, or none when there are more than
// `maxColors`.
std::vector<RGBQUAD> exactPalette(const Raster& source, int maxColors)
{
    std::unordered_map<uint32_t, int> seen;
    std::vector<RGBQUAD> palette;
    const uint8_t* p = source.pixels.data();
    for (size_t i = 0, n = size_t(source.width) * size_t(source.height); i < n; ++i, p += 3) {
        uint32_t key = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        // emplace reports true only for a colour not seen before, so the palette keeps the order
        // of first appearance; the first colour beyond maxColors ends the scan with an empty
        // result.
        if (seen.emplace(key, 0).second) {
            if (int(palette.size()) == maxColors)
                return {};
            palette.push_back(makeColor(p[0], p[1], p[2]));
        }
    }
    return palette;
}

Raster expandToRgb(const Raster& source)
{
    Raster out;
    out.allocate(source.width, source.height, true);
    for (int y = 0; y < source.height; ++y) {
        const uint8_t* in = source.row(y);
        uint8_t* o = out.row(y);
        for (int x = 0; x < source.width; ++x) {
            // An index past the palette becomes black instead of reading outside it.
            RGBQUAD c = in[x] < source.palette.size() ? source.palette[in[x]] : RGBQUAD{};
            o[3 * x] = c.rgbRed;
            o[3 * x + 1] = c.rgbGreen;
            o[3 * x + 2] = c.rgbBlue;
        }
    }
    return out;
}

// An index page whose palette has at most `maxColors` entries: used
// entries are kept (renumbered) when they fit, else the colours are reduced.
Raster reduceIndexes(const Raster& source, int maxColors, DWORD flags, const RGBQUAD* palette, int colors)
{
    if (!(flags & (KIT_CRF_FIXEDPALETTE | KIT_CRF_SYSTEMPALETTE | KIT_CRF_USERPALETTE))) {
        if (colors > 0)
            maxColors = std::min(maxColors, colors);
        if (int(source.palette.size()) <= maxColors)
            return source;
        // Maps old indexes to new: -1 for not seen, 0 upwards in order of first use, and maxColors
        // itself as the mark for one too many. With maxColors 2, pixels 7 3 7 turn 7 into 0 and 3
        // into 1; a 9 as well would be marked 2, and the page goes to the full reduction.
        std::array<int, 256> used{};
        used.fill(-1);
        int count = 0;
        for (uint8_t v : source.pixels)
            if (used[v] < 0)
                used[v] = count < maxColors ? count++ : maxColors;
        if (count <= maxColors && std::none_of(used.begin(), used.end(), [&](int u) { return u == maxColors; })) {
            Raster out = source;
            out.palette.assign(size_t(count), RGBQUAD{});
            for (int i = 0; i < 256; ++i)
                if (used[size_t(i)] >= 0)
                    out.palette[size_t(used[size_t(i)])] = i < int(source.palette.size()) ? source.palette[size_t(i)] : RGBQUAD{};
            for (uint8_t& v : out.pixels)
                v = uint8_t(used[v]);
            return out;
        }
    }
    // toIndexes calls this function only for index pages; the expanded page is RGB, so the
    // recursion ends after one step.
    return toIndexes(expandToRgb(source), maxColors, flags, palette, colors);
}

}  // namespace

Raster toIndexes(const Raster& source, int maxColors, DWORD flags, const RGBQUAD* palette, int colors)
{
    Diffusion method = diffusionOf(flags);
    if (!source.rgb)
        return reduceIndexes(source, maxColors, flags, palette, colors);
    std::vector<RGBQUAD> chosen = namedPalette(flags, palette, colors, maxColors);
    // The 216 cube colours or 20 system colours do not fit a 1- or 4-bit page. The palette is then
    // cut from the whole 15-bit colour space with each key weighted 1, which for 16 entries gives
    // 16 boxes of 2048 keys.
    if (int(chosen.size()) > maxColors)
        chosen = medianCut(std::vector<uint32_t>(32768, 1), maxColors);
    if (chosen.empty()) {
        // From the image: `colors` entries at most when given.
        if (colors > 0)
            maxColors = std::min(maxColors, colors);
        // Few enough colours are kept exactly. An empty result means too many, and the pixels are
        // then counted at 5 bits a channel for the median cut.
        chosen = exactPalette(source, maxColors);
        if (chosen.empty()) {
            std::vector<uint32_t> histogram(32768, 0);
            const uint8_t* p = source.pixels.data();
            for (size_t i = 0, n = size_t(source.width) * size_t(source.height); i < n; ++i, p += 3)
                ++histogram[uint32_t(p[0] >> 3) << 10 | uint32_t(p[1] >> 3) << 5 | uint32_t(p[2] >> 3)];
            chosen = medianCut(histogram, maxColors);
        } else {
            method = Diffusion::None;  // every colour is exact
        }
    }
    return mapToPalette(source, chosen, method);
}

Raster rasterOf(const KITBITMAP& bitmap)
{
    Raster out;
    bool colour = bitmap.bitsPerPixel > 8;
    out.allocate(bitmap.width, bitmap.height, colour);
    if (!colour)
        out.palette.assign(bitmap.palette, bitmap.palette + std::clamp(bitmap.colors, 0, 256));
    for (int y = 0; y < bitmap.height; ++y) {
        // Page rows run top-down: in a bottom-left bitmap of height 4, page row 0 is stored row 3.
        int stored = bitmap.viewPerspective == KIT_BOTTOM_LEFT ? bitmap.height - 1 - y : y;
        const uint8_t* in = bitmap.data + size_t(stored) * size_t(bitmap.bytesPerLine);
        uint8_t* o = out.row(y);
        if (!colour) {
            unpackIndexes(in, bitmap.width, bitmap.bitsPerPixel, o);
        } else {
            bool bgr = bitmap.order != KIT_ORDER_RGB;
            for (int x = 0; x < bitmap.width; ++x) {
                o[3 * x] = in[3 * x + (bgr ? 2 : 0)];
                o[3 * x + 1] = in[3 * x + 1];
                o[3 * x + 2] = in[3 * x + (bgr ? 0 : 2)];
            }
        }
    }
    return out;
}

int bitmapFromRaster(const Raster& page, KITBITMAP* bitmap, int bits, int order, DWORD flags,
                     const RGBQUAD* palette, int colors)
{
    // Picks 24 for an RGB page, else the smallest of 1, 4 and 8 bits that holds the palette: 5
    // entries give 4 bits.
    if (bits == 0)
        bits = page.rgb ? 24 : page.palette.size() <= 2 ? 1 : page.palette.size() <= 16 ? 4 : 8;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
        return KIT_ERR_BAD_PARAMETER;
    // Points at the caller's page unless a conversion is needed; `converted` is declared out here
    // so that it outlives the branches that point to it.
    const Raster* source = &page;
    Raster converted;
    if (bits == 24 && !page.rgb) {
        converted = expandToRgb(page);
        source = &converted;
    } else if (bits <= 8) {
        converted = toIndexes(page, 1 << bits, flags, palette, colors);
        source = &converted;
    }
    // Grey order applies to 8 bits only; 24 bits take `order` as given, and the other cases store
    // BGR.
    int grey = bits == 8 && order == KIT_ORDER_GRAY ? KIT_ORDER_GRAY : (bits == 24 ? order : KIT_ORDER_BGR);
    return writePage(*source, bitmap, bits, grey, KIT_TOP_LEFT);
}

int writePage(const Raster& page, KITBITMAP* bitmap, int bits, int order, int viewPerspective)
{
    KITBITMAP made{};
    int result = kitCreateBitmap(&made, KIT_MEMORY_CONVENTIONAL, page.width, page.height, bits, order, nullptr,
                                 viewPerspective);
    if (result != KIT_SUCCESS)
        return result;
    if (bits <= 8) {
        // The page's own palette: as many entries as it has.
        size_t entries = std::max<size_t>(std::min<size_t>(page.palette.size(), size_t(1) << bits), 1);
        // Slots past the page's own entries are zeroed. `entries` is at least 1 even for an empty
        // palette, hence the second limit on the copy.
        std::fill(made.palette, made.palette + 256, RGBQUAD{});
        std::copy_n(page.palette.begin(), std::min(entries, page.palette.size()), made.palette);
        made.colors = int(entries);
    }
    for (int y = 0; y < page.height; ++y) {
        int stored = viewPerspective == KIT_BOTTOM_LEFT ? page.height - 1 - y : y;
        uint8_t* o = made.data + size_t(stored) * size_t(made.bytesPerLine);
        const uint8_t* in = page.row(y);
        if (bits <= 8) {
            packIndexes(in, page.width, bits, o);
        } else {
            bool bgr = order != KIT_ORDER_RGB;
            for (int x = 0; x < page.width; ++x) {
                o[3 * x] = in[3 * x + (bgr ? 2 : 0)];
                o[3 * x + 1] = in[3 * x + 1];
                o[3 * x + 2] = in[3 * x + (bgr ? 0 : 2)];
            }
        }
    }
    // The old bitmap goes only now that `made` is complete. The plain struct copy hands over its
    // pixel memory, so `made` must not be freed here.
    kitFreeBitmap(bitmap);
    *bitmap = made;
    return KIT_SUCCESS;
}

int replacePage(const Raster& page, KITBITMAP* bitmap, int bits, int order)
{
    // Read first because writePage replaces the whole struct. If it fails, the bitmap is unchanged
    // and the lines below store the same values again.
    int xRes = bitmap->xResolution, yRes = bitmap->yResolution;
    int result = writePage(page, bitmap, bits, order, bitmap->viewPerspective);
    bitmap->xResolution = xRes;
    bitmap->yResolution = yRes;
    return result;
}

}  // namespace imgkit

extern "C" int kitColorResBitmap(const KITBITMAP* source, KITBITMAP* destination, int bitsPerPixel, DWORD flags,
                                 const RGBQUAD* palette, int colors)
{
    if (source == nullptr || destination == nullptr || !(source->flags & KIT_ALLOCATED))
        return KIT_ERR_BAD_PARAMETER;
    int order = (flags & KIT_CRF_BYTEORDERBGR) || bitsPerPixel <= 8 ? KIT_ORDER_BGR : KIT_ORDER_RGB;
    // A 24-bit bitmap already in the order asked for keeps its pixels: only
    // the region goes, as with every conversion.
    if (source->bitsPerPixel == 24 && bitsPerPixel == 24 && source->order == order) {
        // In place there is nothing to copy, and just the region is freed.
        if (source != destination) {
            int copied = kitCopyBitmap(destination, source);
            if (copied != KIT_SUCCESS)
                return copied;
        }
        return kitFreeBitmapRgn(destination);
    }
    return imgkit::guarded([&] {
        // The page holds its own copy of the pixels, so the destination may be the source bitmap;
        // the resolution is read before the conversion for the same reason.
        imgkit::Raster page = imgkit::rasterOf(*source);
        int xRes = source->xResolution, yRes = source->yResolution;
        int result = imgkit::bitmapFromRaster(page, destination, bitsPerPixel, order, flags, palette, colors);
        if (result == KIT_SUCCESS) {
            destination->xResolution = xRes;
            destination->yResolution = yRes;
        }
        return result;
    });
}
