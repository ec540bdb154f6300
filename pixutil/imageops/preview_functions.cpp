// Sizing and drawing a preview window.
#include <pixutil/bridge.h>
#include <pixutil/windows.h>

#include "preview_frame_fit.h"

namespace {

// The bitmap's size, scaled down with its aspect ratio kept when it is as
// wide or as high as the available area.
SIZE previewSize(const KITBITMAP& bitmap, SIZE available)
{
    if (bitmap.width < available.cx && bitmap.height < available.cy) return {bitmap.width, bitmap.height};
    const double ratio = double(bitmap.height) / bitmap.width;
    if (double(available.cy) / available.cx <= ratio)
        return {LONG(available.cy / ratio + 0.5), available.cy};
    return {available.cx, LONG(ratio * available.cx + 0.5)};
}

}  // namespace

extern "C" DWORD bmpxAdjustWindowSize(CWnd* view, const KITBITMAP* bitmap)
{
    pixutil::FrameFit fit;
    if (!bitmap || bitmap->width <= 0 || !pixutil::measureFrame(view, fit)) return 0;
    pixutil::placeFrame(fit, previewSize(*bitmap, fit.available));
    return 1;
}

extern "C" DWORD bmpxDrawBitmapToWindow(HWND view, const KITBITMAP* bitmap)
{
    HDC dc = nullptr;
    ::SendMessage(view, BMPX_PREVIEW_GETDC, reinterpret_cast<WPARAM>(&dc), 0);
    if (!dc) return 0;
    HPALETTE palette = bmpxGetPalette(dc, bitmap);
    BOOL taken = FALSE;
    ::SendMessage(view, BMPX_PREVIEW_SETPALETTE, reinterpret_cast<WPARAM>(&taken), reinterpret_cast<LPARAM>(palette));
    if (!taken && palette) ::DeleteObject(palette);
    return DWORD(::SendMessage(view, BMPX_PREVIEW_REDRAW, 0, reinterpret_cast<LPARAM>(bitmap)));
}
