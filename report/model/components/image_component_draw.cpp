// Drawing the picture component: the visible part of its picture, loaded
// on demand, or the placeholder of an empty frame.
#include "image_component.h"

#include "picture_blocks.h"
#include "report_module.h"

namespace {

// How far the placeholder stays inside the bounds.
constexpr int kPicturePlaceholderInset = 6;
constexpr UINT kPicturePlaceholderIcon = 1007;
constexpr int kPicturePlaceholderIconSize = 64;

}  // namespace

// Drawing loads the picture when it is first needed and keeps the picture
// rectangle covering the bounds, so it changes the component.
void CZylReportImageComponent::OnDraw(HDC dc) const { const_cast<CZylReportImageComponent*>(this)->draw(dc); }

void CZylReportImageComponent::draw(HDC dc) {
    if (IsOutlineOnly()) {
        CODPolygonComponent::OnDraw(dc);
        return;
    }
    const CRect bounds = GetBounds();
    RECT shown{};
    GetSourceRect(&shown, TRUE);
    EnsurePicture();
    if (m_picture) {
        RECT destination = bounds;
        repDrawDIB(m_picture, dc, &destination, FALSE, &shown);
        return;
    }
    drawPlaceholder(dc, bounds);
}

void CZylReportImageComponent::drawPlaceholder(HDC dc, const CRect& bounds) {
    CRect inner = bounds;
    inner.DeflateRect(kPicturePlaceholderInset, kPicturePlaceholderInset);
    if (inner.Width() > 0 && inner.Height() > 0) {
        FillRect(dc, &inner, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        COLORREF previousBackground = 0;
        const HBRUSH previous = repSelectPlaceholderBrush(dc, &previousBackground);
        PatBlt(dc, inner.left, inner.top, inner.Width(), inner.Height(), PATCOPY);
        DeleteObject(SelectObject(dc, previous));
        SetBkColor(dc, previousBackground);
    }
    const CPoint centre = bounds.CenterPoint();
    if (HICON icon = LoadIcon(repGetModule().GetResourceHandle(), MAKEINTRESOURCE(kPicturePlaceholderIcon)))
        DrawIconEx(dc, centre.x - kPicturePlaceholderIconSize / 2, centre.y - kPicturePlaceholderIconSize / 2, icon, kPicturePlaceholderIconSize, kPicturePlaceholderIconSize, 0, nullptr,
                   DI_NORMAL);
}
