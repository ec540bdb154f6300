#include "role_column.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "kpx/buffers.h"
#include "kpx/stacks.h"
#include "local_strings.h"
#include "page.h"
#include "zylutil/stock_objects.h"

namespace zylgal {

namespace {

constexpr int kBadgeWidth = 25, kBadgeHeight = 21;

void solidRect(HDC dc, RECT r, COLORREF colour) {
    HBRUSH b = ::CreateSolidBrush(colour);
    ::FillRect(dc, &r, b);
    ::DeleteObject(b);
}

// The type mark: a small square in the colour of the image type.
COLORREF typeColour(WORD buffer) {
    switch (bmpGetType(buffer)) {
    case 0: return RGB(255, 255, 255);
    case 512: return RGB(200, 60, 60);
    case 1280: return RGB(0, 0, 0);
    case 1536: return RGB(60, 160, 60);
    case 2048: return RGB(60, 60, 200);
    default: return RGB(128, 128, 128);
    }
}

}  // namespace

bool& changeStatus() {
    static bool on = false;
    return on;
}

void drawBadge(HDC dc, int x, int y, int numberIndex, int badge, bool changed) {
    const COLORREF fill = badge == 0 ? RGB(0, 0, 128) : badge == 1 ? RGB(255, 255, 160) : RGB(255, 255, 255);
    HBRUSH brush = ::CreateSolidBrush(fill);
    HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ oldBrush = ::SelectObject(dc, brush), oldPen = ::SelectObject(dc, pen);
    ::RoundRect(dc, x, y, x + kBadgeWidth, y + kBadgeHeight, 6, 6);
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(brush);
    ::DeleteObject(pen);

    char text[8];
    if (numberIndex == -1)
        std::snprintf(text, sizeof(text), "%.5s", localString(119).c_str());
    else
        std::snprintf(text, sizeof(text), "%d", numberIndex + 1);
    HGDIOBJ oldFont = ::SelectObject(dc, utlGetStockObject(17));
    SIZE extent{};
    ::GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &extent);
    if (extent.cx > 21) {
        ::SelectObject(dc, utlGetStockObject(16));
        ::GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &extent);
    }
    const COLORREF colour = changed && changeStatus() ? RGB(180, 0, 0) : badge == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0);
    const COLORREF oldText = ::SetTextColor(dc, colour);
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    ::TextOut(dc, x + (kBadgeWidth - extent.cx) / 2, y + 4, text, static_cast<int>(std::strlen(text)));
    ::SetBkMode(dc, oldMode);
    ::SetTextColor(dc, oldText);
    ::SelectObject(dc, oldFont);
}

void paintRoleColumn(HDC dc, const RECT& column, GalleryPage& page, WORD item, bool current) {
    // A checkerboard of light and face colours.
    for (int y = column.top; y < column.bottom; y += 4)
        for (int x = column.left; x < column.right; x += 4)
            solidRect(dc, {x, y, std::min<int>(x + 4, column.right), std::min<int>(y + 4, column.bottom)},
                      ::GetSysColor(((x - column.left) / 4 + (y - column.top) / 4) % 2 ? COLOR_BTNFACE : COLOR_BTNHIGHLIGHT));
    const int icon = ::GetSystemMetrics(SM_CYICON);
    int y = column.top;
    drawBadge(dc, 3, y + 8, item - 1, current ? 1 : 2, page.table().getProperty(item - 1, 110, nullptr) != 0);
    y += icon - 4;
    if (page.type() == 1) {
        solidRect(dc, {3, y + 8, 3 + 16, y + 8 + 12}, typeColour(item));
        y += icon - 4;
        if (drawStackMark(dc, icon / 3, y + 8, item)) y += 23;
    }
    if (page.table().getProperty(item - 1, 103, nullptr)) drawProtectionMark(dc, icon / 3, y + 8);
}

void drawProtectionMark(HDC dc, int x, int y) { solidRect(dc, {x, y, x + 10, y + 12}, RGB(200, 0, 0)); }

bool drawStackMark(HDC dc, int x, int y, WORD buffer) {
    if (!bmpIsStack(buffer)) return false;
    solidRect(dc, {x, y, x + 10, y + 4}, RGB(0, 0, 160));
    return true;
}

}  // namespace zylgal
