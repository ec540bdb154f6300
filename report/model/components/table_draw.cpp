// Drawing a table: the kit draws the cells; an empty table shows a hatched
// placeholder with the table icon in its centre.
#include "table_component.h"

#include "picture_blocks.h"

namespace {

constexpr UINT kTablePlaceholderIcon = 1012;

}  // namespace

void CZylReportTableComponent::OnDraw(HDC dc) const {
    // A dragged outline and a filled table are the kit's to draw.
    if (IsTracking() || GetChildCount() > 1) return;
    repDrawPlaceholder(dc, GetBounds(), HS_BDIAGONAL, kTablePlaceholderIcon);
}
