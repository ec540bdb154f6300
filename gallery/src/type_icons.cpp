/*
 * Draws one icon for each image type in a fixed table and hands out the same handle on later
 * requests. A request looks the type up in the table, then in a map of icons made so far, and
 * draws with GDI when the map has none. Types outside the table get the system's question mark and
 * do not touch the map. The map owns the handles: callers must not destroy them, and must ask
 * again after a release, which makes the next request draw afresh.
 */
#include "type_icons.h"

#include <cstring>
#include <map>

namespace zylgal {

namespace {

struct TypeLook {
    int type;
    COLORREF tile;
    const char* name;
};
constexpr TypeLook kTypeLooks[] = {{0, RGB(255, 255, 255), ""},       {256, RGB(128, 128, 128), "G"},
                                   {512, RGB(200, 60, 60), "RGB"},    {1024, RGB(200, 140, 40), "HSI"},
                                   {1280, RGB(0, 0, 0), "1"},         {1536, RGB(60, 160, 60), "P"},
                                   {2048, RGB(60, 60, 200), "FFT"}};

// The map is allocated once and not deleted, so no destructor runs over it at exit;
// releaseTypeIcons has to free the icons.
std::map<int, HICON>& madeIcons() {
    static auto* icons = new std::map<int, HICON>;
    return *icons;
}

HICON makeIcon(const TypeLook& look) {
    const int w = ::GetSystemMetrics(SM_CXICON), h = ::GetSystemMetrics(SM_CYICON);
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    // The bitmap is made from the screen DC, because a new memory DC holds a monochrome bitmap and
    // would give a monochrome result.
    HBITMAP colour = ::CreateCompatibleBitmap(screen, w, h);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc, colour);
    // For a 32 by 32 icon the tile covers x 4 to 28 and y 6 to 26. The rest must stay black, since
    // colour bits under a set mask bit are XORed with the background.
    RECT whole{0, 0, w, h}, tile{4, 6, w - 4, h - 6};
    ::FillRect(dc, &whole, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    HBRUSH fill = look.type == 0 ? ::CreateHatchBrush(HS_FDIAGONAL, RGB(0xC0, 0xC0, 0xC0)) : ::CreateSolidBrush(look.tile);
    if (look.type == 0) ::FillRect(dc, &tile, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::FillRect(dc, &tile, fill);
    ::DeleteObject(fill);
    ::FrameRect(dc, &tile, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
    if (*look.name) {
        HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, look.type == 1280 ? RGB(255, 255, 255) : RGB(0, 0, 0));
        ::DrawText(dc, look.name, -1, &tile, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
        ::SelectObject(dc, oldFont);
    }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    // The mask keeps the tile and leaves the rest transparent.
    HBITMAP mask = ::CreateBitmap(w, h, 1, 1, nullptr);
    HDC maskDc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ oldMask = ::SelectObject(maskDc, mask);
    ::FillRect(maskDc, &whole, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::FillRect(maskDc, &tile, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::SelectObject(maskDc, oldMask);
    ::DeleteDC(maskDc);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    // The icon gets its own copies of both bitmaps, so they are deleted here.
    HICON icon = ::CreateIconIndirect(&info);
    ::DeleteObject(mask);
    ::DeleteObject(colour);
    return icon;
}

}  // namespace

HICON imageTypeIcon(int type) {
    for (const TypeLook& look : kTypeLooks) {
        if (look.type != type) continue;
        HICON& icon = madeIcons()[type];
        // If drawing failed, the entry stays null and the next request tries again.
        if (!icon) icon = makeIcon(look);
        return icon;
    }
    return ::LoadIcon(nullptr, IDI_QUESTION);
}

void releaseTypeIcons() {
    for (auto& [type, icon] : madeIcons())
        if (icon) ::DestroyIcon(icon);
    // Without this, later requests would return destroyed handles.
    madeIcons().clear();
}

}  // namespace zylgal
