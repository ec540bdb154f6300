// Button bitmaps in the current system colours.
#include "afx/syscolor_bitmap.h"

#include <algorithm>
#include <vector>

namespace {

// 0x00RRGGBB as a 32-bit DIB stores it, from a COLORREF (0x00BBGGRR).
DWORD dibColor(COLORREF color) { return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color); }

}  // namespace

// Returns a new 32-bit bitmap that the caller must delete, or null when the resource cannot be
// loaded or read.
HBITMAP AfxLoadSysColorBitmap(HINSTANCE instance, HRSRC resource, BOOL) {
    if (!resource) return nullptr;
    const void* data = ::LockResource(::LoadResource(instance, resource));
    HBITMAP loaded = data ? ::winBitmapFromPackedDib(data, ::SizeofResource(instance, resource)) : nullptr;
    BITMAP facts{};
    if (!loaded || !::GetObject(loaded, sizeof facts, &facts) || facts.bmWidth <= 0 || facts.bmHeight <= 0) {
        if (loaded) ::DeleteObject(loaded);
        return nullptr;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = facts.bmWidth;
    // A negative height asks for top-down rows. The same header serves for reading and for the new
    // section, so the pixel order matches.
    info.bmiHeader.biHeight = -facts.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> pixels(size_t(facts.bmWidth) * size_t(facts.bmHeight));
    HDC screen = ::GetDC(nullptr);
    const int rows = ::GetDIBits(screen, loaded, 0, UINT(facts.bmHeight), pixels.data(), &info, DIB_RGB_COLORS);
    ::DeleteObject(loaded);
    // A partial read counts as failure, since the remaining rows would come out black.
    if (rows != facts.bmHeight) {
        ::ReleaseDC(nullptr, screen);
        return nullptr;
    }
    const struct {
        DWORD from;
        int to;
    } map[] = {{0x000000, COLOR_BTNTEXT}, {0x808080, COLOR_BTNSHADOW}, {0xC0C0C0, COLOR_BTNFACE},
               {0xFFFFFF, COLOR_BTNHIGHLIGHT}};
    // The top byte is ignored in the comparison, and colours outside the table stay as they are.
    for (DWORD& pixel : pixels)
        for (const auto& entry : map)
            if ((pixel & 0xFFFFFF) == entry.from) {
                pixel = dibColor(::GetSysColor(entry.to));
                // Stopping at the first match keeps a replaced pixel from being mapped again, as
                // when the button text colour is itself 0x808080.
                break;
            }
    void* bits = nullptr;
    HBITMAP mapped = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ::ReleaseDC(nullptr, screen);
    if (!mapped || !bits) return mapped;
    // Rows of 32-bit pixels need no padding, so the whole image copies as one block.
    std::copy(pixels.begin(), pixels.end(), static_cast<DWORD*>(bits));
    return mapped;
}
