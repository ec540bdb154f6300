// Painting kit bitmaps into windows.
#include "pixutil/bridge.h"

#include <imgkit/paint.h>
#include <win/gdi.h>
#include <win/user.h>

// Fits a kit bitmap into a window and paints it there. The fitting keeps the bitmap's proportions
// and starts at the client area's upper left corner; painting uses it for rectangles the caller
// leaves out. A palette has to be in the device context before the pixels are drawn.
extern "C" DWORD bmpxCalcDisplayRect(HWND window, const KITBITMAP* bitmap, RECT* source, RECT* destination) {
    if (bitmap == nullptr || bitmap->width <= 0 || bitmap->height <= 0) return 0;
    if (source != nullptr) *source = RECT{0, 0, bitmap->width, bitmap->height};
    RECT client{};
    if (destination == nullptr || !GetClientRect(window, &client)) return 0;
    const double ratio = double(bitmap->height) / bitmap->width;
    const int clientWidth = client.right - client.left, clientHeight = client.bottom - client.top;
    // A client area taller in proportion than the bitmap is filled in width, otherwise in height.
    // A 200 by 100 bitmap has the ratio 0.5: in 400 by 400 it becomes 400 by 200, in 400 by 100 it
    // becomes 200 by 100. The width test avoids dividing by zero.
    if (clientWidth > 0 && double(clientHeight) / clientWidth > ratio)
        *destination = RECT{0, 0, clientWidth, LONG(clientWidth * ratio + 0.5)};
    else
        *destination = RECT{0, 0, LONG(clientHeight / ratio + 0.5), clientHeight};
    return 0;
}

extern "C" DWORD bmpxDisplayBitmap(HWND window, HDC dc, HPALETTE palette, const KITBITMAP* bitmap,
                                   const RECT* source, const RECT* destination) {
    if (bitmap == nullptr || !(bitmap->flags & KIT_ALLOCATED)) return 0;
    kitSetDisplayMode(KIT_DISPLAYMODE_RESAMPLE, 0);
    if (palette != nullptr && SelectPalette(dc, palette, FALSE) != nullptr) RealizePalette(dc);
    RECT computedSource{}, computedDestination{};
    // One missing rectangle is enough to compute both, but a rectangle the caller gave still takes
    // precedence below.
    if (source == nullptr || destination == nullptr)
        bmpxCalcDisplayRect(window, bitmap, &computedSource, &computedDestination);
    const RECT* from = source != nullptr ? source : &computedSource;
    const RECT* to = destination != nullptr ? destination : &computedDestination;
    return kitPaintDC(dc, bitmap, from, from, to, to, SRCCOPY) == KIT_SUCCESS ? 1 : 0;
}

extern "C" HPALETTE bmpxGetPalette(HDC dc, const KITBITMAP* bitmap) {
    // The null returned for a missing bitmap can go on to bmpxDisplayBitmap, which then selects no
    // palette.
    return bitmap != nullptr ? kitCreatePaintPalette(dc, bitmap) : nullptr;
}
