/*
 * Paints the marks of one list row from top to bottom: number badge, then on pages of type 1 the
 * type bitmap and stack mark, then the protection mark. paintRoleColumn fills the background and
 * keeps a running y, so a mark's place depends on those drawn above it. drawBadge reads the shared
 * changeStatus switch each time it draws.
 */
#include "role_column.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "kpx/buffers.h"
#include "kpx/stacks.h"
#include "draw_resources.h"
#include "local_strings.h"
#include "page.h"
#include "zylutil/stock_objects.h"

namespace zylgal {

namespace {

constexpr int kBadgeWidth = 25;

// The stack mark of a buffer: 18 for a stack whose stack property 3 is 0,
// 19 for one whose stack property 1 is 1000, -1 for others.
int stackMarkIndex(WORD buffer) {
    if (!bmpIsStack(buffer)) return -1;
    if (bmpGetStackProp(buffer, 3, nullptr) == 0) return kStackMark;
    if (bmpGetStackProp(buffer, 1, nullptr) == 1000) return kStackMark2;
    return -1;
}

}  // namespace

bool& changeStatus() {
    static bool on = false;
    return on;
}

void drawBadge(HDC dc, int x, int y, int numberIndex, int badge, bool changed) {
    drawResourceBitmap(dc, x, y, badge);

    char text[8];
    // paintRoleColumn passes item - 1, so item 0 arrives as -1 and shows string 119 cut to 5
    // characters, while item 1 shows "1".
    if (numberIndex == -1)
        std::snprintf(text, sizeof(text), "%.5s", localString(119).c_str());
    else
        std::snprintf(text, sizeof(text), "%d", numberIndex + 1);
    HGDIOBJ oldFont = ::SelectObject(dc, utlGetStockObject(17));
    SIZE extent{};
    ::GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &extent);
    // Text wider than 21 pixels is measured again in font 16, since the centring below needs the
    // width in the font used. oldFont stays the one from the first SelectObject.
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
    // The checkerboard in the light and face colours, or a plain inactive
    // caption colour when no pattern brush can be made.
    HBRUSH pattern = checkerBitmap() ? ::CreatePatternBrush(checkerBitmap()) : nullptr;
    // A monochrome pattern brush takes its two colours from the DC when it fills, so they are set
    // before FillRect.
    const COLORREF oldText = ::SetTextColor(dc, ::GetSysColor(COLOR_BTNHIGHLIGHT));
    const COLORREF oldBack = ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    if (pattern) {
        ::FillRect(dc, &column, pattern);
        ::DeleteObject(pattern);
    } else {
        ::FillRect(dc, &column, ::GetSysColorBrush(COLOR_INACTIVECAPTION));
    }
    ::SetTextColor(dc, oldText);
    ::SetBkColor(dc, oldBack);
    // With an icon height of 32 each step is 28: badge at top + 8, type bitmap at top + 36, stack
    // mark at top + 64. The protection mark lands at top + 87 below a stack mark, at top + 64
    // without one, and at top + 36 on pages of other types.
    const int icon = ::GetSystemMetrics(SM_CYICON);
    int y = column.top;
    drawBadge(dc, 3, y + 8, item - 1, current ? kBadgeCurrent : kBadgeOther,
              page.table().getProperty(item - 1, 110, nullptr) != 0);
    y += icon - 4;
    if (page.type() == 1) {
        drawResourceBitmap(dc, 3, y + 8, typeBitmapIndex(item));
        y += icon - 4;
        if (drawStackMark(dc, icon / 3, y + 8, item)) y += 23;
    }
    if (page.table().getProperty(item - 1, 103, nullptr)) drawProtectionMark(dc, icon / 3, y + 8);
}

void drawProtectionMark(HDC dc, int x, int y) { drawResourceBitmap(dc, x, y, kProtectionMark); }

bool drawStackMark(HDC dc, int x, int y, WORD buffer) {
    const int mark = stackMarkIndex(buffer);
    // A stack that fits neither mark also returns false, so the caller leaves no gap for it.
    if (mark < 0) return false;
    drawResourceBitmap(dc, x, y, mark);
    return true;
}

}  // namespace zylgal
