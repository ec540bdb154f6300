#pragma once
// Painting kit bitmaps.
#include <imgkit/imgkit.h>

extern "C" {

// Paints the bitmap on `dc` (copying the source rectangle onto the
// destination; null ones as bmpxCalcDisplayRect gives them), with `palette`
// selected and realised first when given. 1 when the kit painted it.
DWORD bmpxDisplayBitmap(HWND window, HDC dc, HPALETTE palette, const KITBITMAP* bitmap, const RECT* source,
                        const RECT* destination);
// The kit's paint palette for the bitmap on `dc`; the caller deletes it.
HPALETTE bmpxGetPalette(HDC dc, const KITBITMAP* bitmap);

}  // extern "C"
