// Drawing pictures into a device context, and the hatch of empty picture
// areas.
#include "picture_blocks.h"
#include "picture_layout.h"

#include <kpx/monitors.h>
#include <report_module.h>
#include <zylmath/zylmath.h>
#include <zylpal/palette.h>
#include <zylutil/messages.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr UINT kMessageNothingCopied = 2535;
constexpr DWORD kApplicationPalette = 1;

// The picture part to draw, in pixels, x from the left and y from the
// bottom row.
struct SourcePart {
    // StretchDIBits takes the source origin of a bottom-up picture at its lower left corner, hence
    // y from the bottom.
    int x, y, width, height;
};

// Printers take the picture in its own colours, whatever their depth.
bool isPrinting(HDC dc)
{
    // Keeps repDrawDIB from making the 8-bit copy for a raster printer that reports 8 bits per
    // pixel.
    return GetDeviceCaps(dc, TECHNOLOGY) == DT_RASPRINTER;
}

// The shown rectangle mapped onto the picture: the part of it that the
// destination covers. Kept inside the picture, at least one pixel.
SourcePart cutPart(const RECT& d, const RECT& shown, int width, int height)
{
    // Each axis is scaled by picture pixels per shown unit. With shown from -50 to 150, a
    // destination from 0 to 100 and a picture 400 wide, the part is 100 * 400 / 200 = 200 pixels
    // wide and starts at 50 * 400 / 200 = 100.
    const double shownWidth = shown.right - shown.left, shownHeight = shown.bottom - shown.top;
    SourcePart part{};
    part.width = matRoundD((d.right - d.left) * double(width) / shownWidth);
    part.x = matRoundD((d.left - shown.left) * double(width) / shownWidth);
    part.height = matRoundD((d.bottom - d.top) * double(height) / shownHeight);
    // Measured from the two bottom edges, because the part's y counts upwards.
    part.y = matRoundD((shown.bottom - d.bottom) * double(height) / shownHeight);
    // The origin is clamped before the size, since the room left depends on it: at x = 390 of 400
    // the width can be 10 at most.
    part.x = std::clamp(part.x, 0, width - 1);
    part.y = std::clamp(part.y, 0, height - 1);
    part.width = std::clamp(part.width, 1, width - part.x);
    part.height = std::clamp(part.height, 1, height - part.y);
    return part;
}

// The colour of the first stored pixel: what stands for a picture too
// small to reach one device pixel.
COLORREF firstPixelColour(const PictureLayout& picture)
{
    const BYTE* pixel = picture.pixels;
    const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(picture.header) +
                                                         sizeof(BITMAPINFOHEADER));
    const size_t entries = picture.bits <= 8 ? repDIBColorCount(picture.header) : 0;
    switch (picture.bits) {
    case 1:
    case 4:
    case 8: {
        // The leftmost pixel sits in the highest bits of its byte: at 4 bits, 0xA3 gives index 10.
        const size_t index = size_t(pixel[0] >> (8 - picture.bits));
        return index < entries ? RGB(table[index].rgbRed, table[index].rgbGreen, table[index].rgbBlue) : RGB(0, 0, 0);
    }
    case 16: {
        const int value = pixel[0] | pixel[1] << 8;  // 5 bits a colour
        // Spreads 0 to 31 over 0 to 255, so that full intensity stays full: 31 gives 255, 16 gives
        // 131.
        auto level = [value](int shift) { return BYTE(((value >> shift) & 31) * 255 / 31); };
        return RGB(level(10), level(5), level(0));
    }
    // Pixels of 24 and 32 bits are stored blue, green, red; the fourth byte of a 32-bit pixel is
    // not used.
    default: return RGB(pixel[2], pixel[1], pixel[0]);
    }
}

RECT normalised(RECT r)
{
    // The sizes drawn later are right - left + 1 and bottom - top + 1, which need the edges in
    // order.
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

// Stretches the part into the target in the picture's own colours; tells
// the user when the system failed or nothing was copied.
void stretchPicture(HDC dc, const RECT& target, const SourcePart& part, const PictureLayout& picture)
{
    // This mode drops surplus rows and columns instead of combining their bits with the ones kept,
    // which would falsify colours.
    const int previousMode = SetStretchBltMode(dc, COLORONCOLOR);
    const int copied = StretchDIBits(dc, target.left, target.top, target.right - target.left + 1,
                                     target.bottom - target.top + 1, part.x, part.y, part.width, part.height,
                                     picture.pixels, reinterpret_cast<const BITMAPINFO*>(picture.header),
                                     DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(dc, previousMode);
    // GDI_ERROR is an unsigned value with all bits set, so the signed count is cast before
    // comparing.
    if (DWORD(copied) == DWORD(GDI_ERROR))
        utlDisplayErrorMsg(GetLastError());
    else if (copied == 0)
        repMessageBox(kMessageNothingCopied, nullptr, MB_OK | MB_ICONWARNING, IDOK);
}

}  // namespace

BOOL repDrawDIB(HGLOBAL block, HDC dc, RECT* destination, BOOL zoom, const RECT* shown)
{
    if (dc == nullptr || destination == nullptr || shown == nullptr)
        return FALSE;
    HPALETTE palette = palGetPaletteHandle(kApplicationPalette);
    const RECT d = *destination;
    HGLOBAL drawn = block;
    BOOL isCopy = FALSE;
    int width = 0, height = 0;
    {
        // Locked just long enough to read the size; the block to draw is locked again once it is
        // known whether that is the original or a copy.
        LockedPicture original(block);
        if (!original.valid())
            return FALSE;
        width = original.layout().width;
        height = original.layout().height;
    }
    // One axis larger than the destination is enough to cut; the target then stays the whole
    // destination.
    const bool cut = shown->right - shown->left > d.right - d.left || shown->bottom - shown->top > d.bottom - d.top;
    RECT target = d;
    if (!cut) {
        // The picture at one unit per pixel in the destination's corner, for repFitRect to scale
        // and centre: 400 x 300 in a destination of 0 to 199 both ways becomes (0, 25, 199, 174),
        // that is 200 x 150.
        const RECT natural{d.left, d.top, d.left + width - 1, d.top + height - 1};
        target = repFitRect(&natural, &d);
    }
    target = normalised(target);
    HPALETTE previousPalette = nullptr;
    if (palette != nullptr) {
        // TRUE selects it as a background palette, so drawing does not take over the system
        // palette. Both later ways out put the previous one back.
        previousPalette = SelectPalette(dc, palette, TRUE);
        RealizePalette(dc);
    }
    // Palette displays show an 8-bit copy, made anew at each draw.
    if (GetDeviceCaps(dc, BITSPIXEL) == 8 && !isPrinting(dc)) {
        // A picture that is not 24-bit comes back as the same block with isCopy 0. A copy has the
        // original's width and height, so the part computed below fits either.
        drawn = repDIBTo8Bit(block, width, height, zoom, &isCopy);
        if (drawn == nullptr) {
            if (previousPalette != nullptr)
                SelectPalette(dc, previousPalette, TRUE);
            return FALSE;
        }
    }
    BOOL result = FALSE;
    {
        LockedPicture picture(drawn);
        if (picture.valid()) {
            const SourcePart part = cut ? cutPart(d, *shown, width, height) : SourcePart{0, 0, width, height};
            if (target.right == target.left)
                target.right = target.left + 1;
            if (target.bottom == target.top)
                target.bottom = target.top + 1;
            // The part's size is mapped to device units; if a side shrinks to nothing, the target
            // is filled with one colour instead. At ten logical units per device pixel, a part 3
            // wide becomes 0.
            POINT extent[2] = {{0, 0}, {part.width, part.height}};
            LPtoDP(dc, extent, 2);
            if (extent[1].x == extent[0].x || extent[1].y == extent[0].y || target.right == target.left ||
                target.bottom == target.top) {
                HBRUSH fill = CreateSolidBrush(firstPixelColour(picture.layout()));
                HGDIOBJ previousBrush = SelectObject(dc, fill);
                PatBlt(dc, target.left, target.top, target.right - target.left + 1, target.bottom - target.top + 1,
                       PATCOPY);
                SelectObject(dc, previousBrush);
                DeleteObject(fill);
                // After a flat fill the caller gets its own rectangle back, not the fitted one.
                target = d;
            } else {
                stretchPicture(dc, target, part, picture.layout());
            }
            result = TRUE;
        }
    }
    // The scope above has ended, so the copy is unlocked before it is freed; the caller's block is
    // never freed here.
    if (isCopy)
        GlobalFree(drawn);
    if (previousPalette != nullptr)
        SelectPalette(dc, previousPalette, TRUE);
    if (result)
        *destination = target;
    return result;
}

HBRUSH repSelectPlaceholderBrush(HDC dc, COLORREF* previousBackground, int hatchStyle)
{
    COLORREF hatch = RGB(0xC0, 0xC0, 0xC0), background = RGB(0xFF, 0xFF, 0xFF);
    // The default colours stay unless this property is set.
    if (monGetProp(1, 9, 0) != 0) {
        hatch = COLORREF(monGetProp(1, 10, 0));
        background = COLORREF(monGetProp(1, 11, 0));
    }
    HBRUSH brush = CreateHatchBrush(hatchStyle, hatch);
    // The background colour fills the gaps between the hatch lines.
    const COLORREF previous = SetBkColor(dc, background);
    if (previousBackground != nullptr)
        *previousBackground = previous;
    HBRUSH selected = static_cast<HBRUSH>(SelectObject(dc, brush));
    SetBrushOrgEx(dc, 0, 0, nullptr);
    return selected;
}
