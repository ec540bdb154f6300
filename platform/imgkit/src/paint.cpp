// Painting bitmaps through GDI: the paint palette, the display mode and the
// stretched, clipped transfer.
#include "imgkit/paint.h"
#include "raster.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

// Draws a bitmap into a device context, stretched and clipped, and builds a GDI palette for it. A
// paint cuts the source rectangle down to what is visible, maps that onto the destination to get a
// clip rectangle, and then stretches the full source rectangle under this clip. GDI gets the
// pixels as a DIB, straight from the bitmap's rows or from a copy with red and blue exchanged. The
// mode word here is shared by the whole process, and each paint that reaches the transfer reads it
// to choose the stretch mode.
std::atomic<DWORD> gDisplayMode{0};

// The BITMAPINFO of the bitmap's rows as a DIB: top-down for KIT_TOP_LEFT,
// bottom-up for KIT_BOTTOM_LEFT, the palette as colour table.
std::vector<BYTE> dibHeader(const KITBITMAP& bitmap)
{
    const int entries = bitmap.bitsPerPixel <= 8 ? 1 << bitmap.bitsPerPixel : 0;
    // BITMAPINFO itself holds one colour, so room for one is kept even when a 24-bit bitmap has no
    // colour table.
    std::vector<BYTE> block(sizeof(BITMAPINFOHEADER) + size_t(std::max(entries, 1)) * sizeof(RGBQUAD));
    auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = bitmap.width;
    // A negative height tells GDI that the first row in memory is the top one.
    info->bmiHeader.biHeight = bitmap.viewPerspective == KIT_BOTTOM_LEFT ? bitmap.height : -bitmap.height;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = WORD(bitmap.bitsPerPixel);
    info->bmiHeader.biCompression = BI_RGB;
    info->bmiHeader.biClrUsed = DWORD(entries);
    std::copy_n(bitmap.palette, entries, info->bmiColors);
    return block;
}

// The rows in the DIB's B, G, R order: the bitmap's own unless it holds
// 24-bit pixels R, G, B.
std::vector<BYTE> rgbSwapped(const KITBITMAP& bitmap)
{
    // Works on a copy, row padding included, because the caller's bitmap is const and must keep
    // its order.
    std::vector<BYTE> rows(bitmap.data, bitmap.data + bitmap.dataSize);
    for (int y = 0; y < bitmap.height; ++y) {
        BYTE* row = rows.data() + size_t(y) * size_t(bitmap.bytesPerLine);
        for (int x = 0; x < bitmap.width; ++x)
            std::swap(row[3 * x], row[3 * x + 2]);
    }
    return rows;
}

RECT intersection(const RECT& a, const RECT& b)
{
    // Rectangles that don't overlap give right below left or bottom below top, which isEmpty
    // recognises.
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

bool isEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Where the source part `part` lands when `source` is stretched onto
// `destination`, widened to whole device pixels.
RECT landing(const RECT& part, const RECT& source, const RECT& destination)
{
    // Left and top round down, right and bottom round up, so a partly covered device pixel is
    // kept. With 0 to 3 stretched onto 0 to 10, the part 1 to 2 gives 10 / 3 and 20 / 3, and so
    // lands on 3 to 7. The product is formed in 64 bits, and the divisor is not 0 because
    // kitPaintDC rejects an empty source first.
    auto map = [](LONG v, LONG from0, LONG from1, LONG to0, LONG to1, bool up) {
        const int64_t num = int64_t(v - from0) * (to1 - to0), den = from1 - from0;
        const int64_t q = num / den, r = num % den;
        return LONG(to0 + q + (up && r != 0 ? 1 : 0) - (!up && r < 0 ? 1 : 0));
    };
    return RECT{map(part.left, source.left, source.right, destination.left, destination.right, false),
                map(part.top, source.top, source.bottom, destination.top, destination.bottom, false),
                map(part.right, source.left, source.right, destination.left, destination.right, true),
                map(part.bottom, source.top, source.bottom, destination.top, destination.bottom, true)};
}

}  // namespace

extern "C" DWORD kitSetDisplayMode(DWORD mask, DWORD flags)
{
    DWORD previous = gDisplayMode.load();
    // A failed exchange reloads `previous`, so the new value is worked out again from the current
    // mode and changes made by other threads to bits outside the mask survive. Mode 5 with mask 3
    // and flags 2 becomes 6, and 5 is returned.
    while (!gDisplayMode.compare_exchange_weak(previous, (previous & ~mask) | (flags & mask))) {
    }
    return previous;
}

extern "C" HPALETTE kitCreatePaintPalette(HDC, const KITBITMAP* bitmap)
{
    if (bitmap == nullptr || !(bitmap->flags & KIT_ALLOCATED))
        return nullptr;
    std::vector<PALETTEENTRY> entries;
    if (bitmap->bitsPerPixel <= 8) {
        // The clamp keeps the palette at one entry or more and the reads within 256.
        for (int i = 0; i < std::clamp(bitmap->colors, 1, 256); ++i)
            entries.push_back(PALETTEENTRY{bitmap->palette[i].rgbRed, bitmap->palette[i].rgbGreen,
                                           bitmap->palette[i].rgbBlue, 0});
    } else {
        // Deeper bitmaps get a fixed palette: 6 × 6 × 6 = 216 colours in steps of 51, then 40
        // greys from 0 to 255, which together make the 256 entries.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    entries.push_back(PALETTEENTRY{BYTE(r * 51), BYTE(g * 51), BYTE(b * 51), 0});
        for (int i = 0; i < 40; ++i)
            entries.push_back(PALETTEENTRY{BYTE(i * 255 / 39), BYTE(i * 255 / 39), BYTE(i * 255 / 39), 0});
    }
    std::vector<BYTE> block(sizeof(LOGPALETTE) + entries.size() * sizeof(PALETTEENTRY));
    auto* palette = reinterpret_cast<LOGPALETTE*>(block.data());
    palette->palVersion = 0x300;
    palette->palNumEntries = WORD(entries.size());
    std::copy(entries.begin(), entries.end(), palette->palPalEntry);
    // GDI copies the entries, so the block may go on return; the caller owns the palette handle.
    return CreatePalette(palette);
}

extern "C" int kitPaintDC(HDC dc, const KITBITMAP* bitmap, const RECT* source, const RECT* sourceClip,
                          const RECT* destination, const RECT* destinationClip, DWORD rop)
{
    if (dc == nullptr || bitmap == nullptr || !(bitmap->flags & KIT_ALLOCATED))
        return KIT_ERR_BAD_PARAMETER;
    const RECT whole{0, 0, bitmap->width, bitmap->height};
    const RECT from = source != nullptr ? *source : whole;
    // Without a destination the source rectangle's own coordinates are used, so the bitmap is
    // painted unscaled.
    const RECT to = destination != nullptr ? *destination : from;
    if (isEmpty(from) || isEmpty(to))
        return KIT_ERR_BAD_PARAMETER;
    // The part of the source that is painted, and where it lands.
    const RECT shown = intersection(intersection(from, whole), sourceClip != nullptr ? *sourceClip : whole);
    // Having nothing visible to paint is a success, unlike an empty source or destination
    // rectangle.
    if (isEmpty(shown))
        return KIT_SUCCESS;
    RECT clip = landing(shown, from, to);
    if (destinationClip != nullptr)
        clip = intersection(clip, *destinationClip);
    if (isEmpty(clip))
        return KIT_SUCCESS;
    std::vector<BYTE> header = dibHeader(*bitmap);
    std::vector<BYTE> swapped;
    const BYTE* bits = bitmap->data;
    if (bitmap->bitsPerPixel == 24 && bitmap->order == KIT_ORDER_RGB) {
        // `swapped` is declared outside this block because `bits` points into it until the
        // transfer is done.
        swapped = rgbSwapped(*bitmap);
        bits = swapped.data();
    }
    // DIB source rows count from the bottom of a bottom-up DIB.
    const int sourceY = bitmap->viewPerspective == KIT_BOTTOM_LEFT ? bitmap->height - from.bottom : from.top;
    // The clip and stretch mode set below belong to the caller's device context, and RestoreDC
    // takes both back.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
    SetStretchBltMode(dc, (gDisplayMode.load() & KIT_DISPLAYMODE_RESAMPLE) ? HALFTONE : COLORONCOLOR);
    // The full rectangles are passed, not the visible part, so the scale and pixel positions stay
    // the same whatever the clips are.
    const int lines = StretchDIBits(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, from.left, sourceY,
                                    from.right - from.left, from.bottom - from.top, bits,
                                    reinterpret_cast<const BITMAPINFO*>(header.data()), DIB_RGB_COLORS, rop);
    RestoreDC(dc, saved);
    return lines > 0 ? KIT_SUCCESS : KIT_ERR_BAD_PARAMETER;
}
