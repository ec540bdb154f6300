/*
 * Fits a packed DIB into a rectangle and stretches it onto a device context, blits bitmaps with
 * one colour left out, and scans the image buffers for a free one. The thumbnail path computes the
 * fitted size first, since the palette reduction, the stretch and the frame all use it. The bitmap
 * path builds a mask and a blackened copy in memory, then combines both with the target.
 */
#include "thumbnail_drawing.h"

#include <cstring>
#include <vector>

#include "kpx/buffers.h"
#include "kpx/display.h"
#include "util.h"
#include "zylbase/image_buffers.h"
#include "zylbase/image_properties.h"
#include "zylpal/palette.h"

namespace arc_thumbnail_drawing {
bool g_direct = true;  // the device draws 24-bit colour itself
}  // namespace arc_thumbnail_drawing

int arcDibColourCount(const BITMAPINFOHEADER* header) {
    switch (header->biBitCount) {
        case 1: return 2;
        case 4: return 16;
        case 8: return 256;
        // Above 8 bits per pixel the colour table is optional, so its length comes from the header
        // and is usually 0.
        default: return static_cast<int>(header->biClrUsed);
    }
}

void arcInitThumbnailDrawing(HWND window) {
    HDC dc = ::GetDC(window);
    if (!dc) return;
    arc_thumbnail_drawing::g_direct =
        !(::GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) && ::GetDeviceCaps(dc, BITSPIXEL) >= 15;
    ::ReleaseDC(window, dc);
}

namespace arc_thumbnail_drawing {

// The sunken frame of CArcUtil: shadow and black outside-in on the top
// and left, highlight and face on the right and bottom.
void drawSunkenFrame(HDC dc, int x, int y, int width, int height) {
    // Each edge is a filled rectangle one pixel thick. The frame lies wholly outside the picture:
    // with x = 10 and width = 100 the picture covers columns 10 to 109, black and face take 9 and
    // 110, shadow and highlight 8 and 111. Callers need two spare pixels on every side.
    const auto line = [&](HBRUSH brush, int left, int top, int w, int h) {
        RECT r{left, top, left + w, top + h};
        ::FillRect(dc, &r, brush);
    };
    HBRUSH black = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    line(::GetSysColorBrush(COLOR_BTNSHADOW), x - 2, y - 2, width + 3, 1);
    line(::GetSysColorBrush(COLOR_BTNSHADOW), x - 2, y - 1, 1, height + 3);
    line(black, x - 1, y - 1, width + 1, 1);
    line(black, x - 1, y, 1, height + 1);
    line(::GetSysColorBrush(COLOR_BTNHIGHLIGHT), x + width + 1, y - 2, 1, height + 4);
    line(::GetSysColorBrush(COLOR_BTNHIGHLIGHT), x - 2, y + height + 1, width + 3, 1);
    line(::GetSysColorBrush(COLOR_BTNFACE), x + width, y - 1, 1, height + 2);
    line(::GetSysColorBrush(COLOR_BTNFACE), x - 1, y + height, width + 1, 1);
}

}  // namespace arc_thumbnail_drawing

bool arcDrawThumbnail(HGLOBAL dib, HDC dc, const RECT* rect, bool drawFrame, bool zoomMode) {
    auto* header = static_cast<BITMAPINFOHEADER*>(::GlobalLock(dib));
    if (!header || !rect) return false;
    // Both rectangles hold inclusive corners, so a 160 x 120 DIB becomes 0, 0, 159, 119 and the
    // fitted size needs the + 1 below. A top-down DIB has a negative height, hence the abs.
    const RECT inner{0, 0, header->biWidth - 1, std::abs(header->biHeight) - 1};
    const RECT outer{0, 0, rect->right - rect->left - 1, rect->bottom - rect->top - 1};
    RECT fitted{};
    CArcUtil::FitRect(&fitted, &inner, &outer);
    const int width = fitted.right - fitted.left + 1, height = fitted.bottom - fitted.top + 1;
    const int x = rect->left + fitted.left, y = rect->top + fitted.top;
    HPALETTE oldPalette = nullptr;
    if (HPALETTE palette = palGetPaletteHandle(1)) {
        // TRUE selects the palette as a background one, so realizing it maps to colours already
        // present instead of taking over the system palette.
        oldPalette = ::SelectPalette(dc, palette, TRUE);
        ::RealizePalette(dc);
    }
    // On an 8-bit device the thumbnail is reduced to the palette at its
    // drawn size, so that the palette manager's colours are used.
    std::vector<BYTE> reduced;
    const BITMAPINFOHEADER* drawn = header;
    if (::GetDeviceCaps(dc, BITSPIXEL) == 8 && header->biBitCount == 24) {
        // Rows of an 8-bit DIB are padded to four bytes: a width of 101 gives a stride of 104.
        const int stride = (width + 3) & ~3;
        // Room for a 40-byte header, 256 colour entries of four bytes and the pixel rows. The
        // vector must live until the stretch below, because drawn may point into it.
        reduced.assign(static_cast<size_t>(height) * stride + 1068, 0);
        auto* small = reinterpret_cast<BITMAPINFOHEADER*>(reduced.data());
        *small = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, height, 1, 8, BI_RGB,
                                  static_cast<DWORD>(width * height), 0, 0, 256, 256};
        // When the reduction fails, drawn stays on the 24-bit original, which is then stretched
        // directly.
        if (zoomMode ? SnglZoom(header, small) : SnglDither(header, small)) drawn = small;
    }
    const int oldMode = ::SetStretchBltMode(dc, COLORONCOLOR);
    // In a packed DIB the pixels follow the header and colour table: at offset 1064 in the reduced
    // copy, at 40 in a 24-bit DIB with a 40-byte header and no table.
    const BYTE* bits = reinterpret_cast<const BYTE*>(drawn) + drawn->biSize + 4 * arcDibColourCount(drawn);
    const bool drew = ::StretchDIBits(dc, x, y, width, height, 0, 0, drawn->biWidth, std::abs(drawn->biHeight), bits,
                                      reinterpret_cast<const BITMAPINFO*>(drawn), DIB_RGB_COLORS, SRCCOPY) != 0;
    ::SetStretchBltMode(dc, oldMode);
    if (oldPalette) ::SelectPalette(dc, oldPalette, TRUE);
    if (drawFrame) arc_thumbnail_drawing::drawSunkenFrame(dc, x, y, width, height);
    ::GlobalUnlock(dib);
    return drew;
}

// The bitmap must not be selected into another device context, or selecting it here fails. It is
// only read; all changes happen in the copy.
void arcDrawTransparentBitmap(HDC dc, int x, int y, HBITMAP bitmap, COLORREF transparentColour, bool invert) {
    BITMAP info{};
    if (!::GetObject(bitmap, sizeof info, &info)) return;
    const int w = info.bmWidth, h = info.bmHeight;
    HDC sourceDc = ::CreateCompatibleDC(dc), maskDc = ::CreateCompatibleDC(dc), copyDc = ::CreateCompatibleDC(dc);
    HBITMAP mask = ::CreateBitmap(w, h, 1, 1, nullptr), copy = ::CreateCompatibleBitmap(dc, w, h);
    HGDIOBJ oldSource = ::SelectObject(sourceDc, bitmap), oldMask = ::SelectObject(maskDc, mask),
            oldCopy = ::SelectObject(copyDc, copy);
    ::BitBlt(copyDc, 0, 0, w, h, sourceDc, 0, 0, SRCCOPY);
    // The mask: 1 where the copy has the transparent colour.
    const COLORREF oldBack = ::SetBkColor(copyDc, transparentColour);
    ::BitBlt(maskDc, 0, 0, w, h, copyDc, 0, 0, SRCCOPY);
    ::SetBkColor(copyDc, oldBack);
    // Transparent pixels of the copy turn black (destination AND NOT mask):
    // the mask's 1 bits arrive as the background colour, white.
    ::SetBkColor(copyDc, RGB(255, 255, 255));
    ::SetTextColor(copyDc, RGB(0, 0, 0));
    ::BitBlt(copyDc, 0, 0, w, h, maskDc, 0, 0, 0x220326);
    // NOTSRCERASE yields NOT (mask OR copy): opaque pixels, where the mask is 0, are inverted,
    // while transparent ones stay black, as the final OR requires.
    if (invert) ::BitBlt(copyDc, 0, 0, w, h, maskDc, 0, 0, NOTSRCERASE);
    // Black text and white background turn mask bits 0 and 1 into black and white. The AND then
    // clears the target under opaque pixels and keeps the rest; the OR adds the copy, whose black
    // pixels change nothing.
    const COLORREF oldText = ::SetTextColor(dc, RGB(0, 0, 0)), oldBackground = ::SetBkColor(dc, RGB(255, 255, 255));
    ::BitBlt(dc, x, y, w, h, maskDc, 0, 0, SRCAND);
    ::BitBlt(dc, x, y, w, h, copyDc, 0, 0, SRCPAINT);
    ::SetTextColor(dc, oldText);
    ::SetBkColor(dc, oldBackground);
    ::SelectObject(sourceDc, oldSource);
    ::SelectObject(maskDc, oldMask);
    ::SelectObject(copyDc, oldCopy);
    ::DeleteObject(mask);
    ::DeleteObject(copy);
    ::DeleteDC(sourceDc);
    ::DeleteDC(maskDc);
    ::DeleteDC(copyDc);
}

WORD arcFindFreeImageBuffer(WORD start) {
    const int count = opGetImageCount();
    if (count < 1) return 0;
    // Buffers are numbered from 1, which leaves 0 free to mean none. A start outside the range
    // begins at 1.
    int buffer = start < 1 || start > count ? 1 : start;
    for (int tested = 0; tested < count; ++tested) {
        if (bmpGetType(static_cast<WORD>(buffer)) == 0 && !imgGetProtection(static_cast<WORD>(buffer)))
            return static_cast<WORD>(buffer);
        // With four buffers and start 3 the order is 3, 4, 1, 2; the tested counter ends the walk
        // after one full round.
        buffer = buffer == count ? 1 : buffer + 1;
    }
    return 0;
}
