// The placeholder that empty pictures of a page show: image frames,
// diagrams, graphs and tables alike, each with its hatch and icon.
#include "picture_blocks.h"
#include "report_module.h"

#include <afx/geometry.h>

namespace {

// How far the placeholder stays inside the bounds.
constexpr int kPlaceholderInset = 6;
constexpr int kPlaceholderIconSize = 64;

}  // namespace

void repDrawPlaceholder(HDC dc, const RECT& bounds, int hatchStyle, UINT icon) {
    CRect inner = bounds;
    inner.DeflateRect(kPlaceholderInset, kPlaceholderInset);
    if (inner.Width() > 0 && inner.Height() > 0) {
        FillRect(dc, &inner, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        COLORREF previousBackground = 0;
        const HBRUSH previous = repSelectPlaceholderBrush(dc, &previousBackground, hatchStyle);
        PatBlt(dc, inner.left, inner.top, inner.Width(), inner.Height(), PATCOPY);
        DeleteObject(SelectObject(dc, previous));
        SetBkColor(dc, previousBackground);
    }
    const CPoint centre = CRect(bounds).CenterPoint();
    if (HICON picture = LoadIcon(repGetModule().GetResourceHandle(), MAKEINTRESOURCE(icon)))
        DrawIconEx(dc, centre.x - kPlaceholderIconSize / 2, centre.y - kPlaceholderIconSize / 2, picture,
                   kPlaceholderIconSize, kPlaceholderIconSize, 0, nullptr, DI_NORMAL);
}
