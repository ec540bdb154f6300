// Choosing a colour for a kit bitmap.
#include <pixutil/bitmap_colour_select.h>

#include <zylutil/messages.h>

#include <new>
#include <vector>

// Lets the user choose a colour through the utility library, offering an 8-bit bitmap's own
// palette and plain RGB for other depths. A missing bitmap or exhausted memory gives -1.
extern "C" int bmpxSelectColor(const KITBITMAP* bitmap, COLORREF* colour, BMPX_COLORPREVIEW callback, LPARAM data,
                               DWORD reserved, LPCSTR title)
{
    if (bitmap == nullptr)
        return -1;
    if (bitmap->bitsPerPixel != 8)
        return utlSelectColor(BMPX_SELECT_RGB, nullptr, colour, callback, data, reserved, title, nullptr);
    std::vector<RGBQUAD> palette;
    try {
        // Sized in full beforehand, because kitGetBitmapColors is asked for 256 entries.
        palette.resize(256);
    } catch (const std::bad_alloc&) {
        OutOfMemoryError();
        return -1;
    }
    kitGetBitmapColors(bitmap, 0, 256, palette.data());
    return utlSelectColor(BMPX_SELECT_PALETTE, palette.data(), colour, callback, data, reserved, title, nullptr);
}
