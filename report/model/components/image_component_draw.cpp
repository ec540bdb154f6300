// Drawing the picture component: the visible part of its picture, loaded
// on demand, or the placeholder of an empty frame.
#include "image_component.h"

#include "picture_blocks.h"

namespace {

constexpr UINT kPicturePlaceholderIcon = 1007;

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
    repDrawPlaceholder(dc, bounds, HS_FDIAGONAL, kPicturePlaceholderIcon);
}
