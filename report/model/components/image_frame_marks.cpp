// The marks around a frame's picture: scale bars, their texts, the
// magnification text and the Z scale with its labels, placed by the frame's
// rotation, and hidden where they do not fit.
#include "image_frame.h"

#include "report_property_ids.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFrameTextAlignment = 210;

enum MarkSide { MARK_LEFT, MARK_TOP, MARK_RIGHT, MARK_BOTTOM };

// A text of `size` beside bar `b` on `side` with `gap`: centred along the
// bar when it is not longer than the bar, else flush with the bar's `edge`.
CRect textBesideBar(CSize size, const CRect& b, MarkSide side, int gap, MarkSide edge, bool& centred) {
    // For a bar from 100 to 200, a text 40 wide starts at 100 - (40 - 100) / 2 = 130. One 140 wide
    // with edge right starts at 200 - 140 = 60 and sticks out on the left. Any edge but right or
    // bottom means flush left or top.
    const bool horizontal = side == MARK_TOP || side == MARK_BOTTOM;
    centred = horizontal ? size.cx <= b.Width() : size.cy <= b.Height();
    int left = 0, top = 0;
    if (horizontal) {
        top = side == MARK_BOTTOM ? b.bottom + gap : b.top - gap - size.cy;
        if (centred) left = b.left - (size.cx - b.Width()) / 2;
        else left = edge == MARK_RIGHT ? b.right - size.cx : b.left;
    } else {
        left = side == MARK_RIGHT ? b.right + gap : b.left - gap - size.cx;
        if (centred) top = b.top - (size.cy - b.Height()) / 2;
        else top = edge == MARK_BOTTOM ? b.bottom - size.cy : b.top;
    }
    return CRect(CPoint(left, top), size);
}

void growTextRect(CRect& r, MarkSide outer, int far, MarkSide along, int near) {
    for (const auto& [side, amount] : {std::pair{outer, far}, std::pair{along, near}}) {
        switch (side) {
            case MARK_LEFT: r.left -= amount; break;
            case MARK_TOP: r.top -= amount; break;
            case MARK_RIGHT: r.right += amount; break;
            case MARK_BOTTOM: r.bottom += amount; break;
        }
    }
}

// Rectangles that only touch along an edge do not overlap, and an empty one overlaps nothing.
bool rectsOverlap(const CRect& a, const CRect& b) {
    CRect common;
    return common.IntersectRect(&a, &b) != 0;
}

// A width below 6 counts as unfit too, which catches a bar that hidePart shrank to 5 by 5 earlier.
bool markTooLarge(const CRect& part, const CRect& picture) {
    return part.Width() > picture.Width() || part.Height() > picture.Height() || part.Width() < 6;
}

}  // namespace

// ---- bars and texts beside the picture ----

void CZylReportImage::placeXText(const CRect& bar, int gap) {
    if (!m_xText) return;
    static constexpr MarkSide sides[] = {MARK_BOTTOM, MARK_LEFT, MARK_TOP, MARK_RIGHT};
    static constexpr MarkSide edges[] = {MARK_RIGHT, MARK_BOTTOM, MARK_LEFT, MARK_TOP};
    // Indexes both tables, so the rotation must be 0, 900, 1800 or 2700. At 900 the text goes left
    // of the bar, flush with its bottom when too long.
    const int quarter = GetRotation() / 900;
    FitText(m_xText);
    m_xText->SetValue(kFrameTextAlignment, 2);
    bool centred = false;
    const CRect placed = textBesideBar(m_xText->GetBounds().Size(), bar, sides[quarter], gap, edges[quarter], centred);
    if (centred) m_xText->SetValue(kFrameTextAlignment, 1);
    SetPartBounds(m_xText, placed);
}

void CZylReportImage::placeYText(const CRect& bar, int gap) {
    if (!m_yText) return;
    static constexpr MarkSide sides[] = {MARK_RIGHT, MARK_BOTTOM, MARK_LEFT, MARK_TOP};
    static constexpr MarkSide edges[] = {MARK_BOTTOM, MARK_LEFT, MARK_TOP, MARK_RIGHT};
    const int quarter = GetRotation() / 900;
    FitText(m_yText);
    m_yText->SetValue(kFrameTextAlignment, 2);
    bool centred = false;
    const CRect placed = textBesideBar(m_yText->GetBounds().Size(), bar, sides[quarter], gap, edges[quarter], centred);
    m_yText->SetValue(kFrameTextAlignment, centred ? 1 : 0);
    SetPartBounds(m_yText, placed);
}

void CZylReportImage::placeZParts(const CRect& picture, const CRect& yText) {
    const int rotation = GetRotation();
    const int d1 = Millimetres(1), d8 = Millimetres(8);
    // The Z parts follow outwards as text, bar and labels, each `d1` from the one before. They
    // start beyond the Y text when the Y scale is shown, else at the picture; the Z text is
    // centred along the picture in both cases.
    const CRect e = isShown(REP_PROP_SHOW_Y_SCALE) ? yText : picture;
    CRect z;
    if (m_zText) {
        FitText(m_zText);
        const CSize size = m_zText->GetBounds().Size();
        const int middleX = picture.left - (size.cx - picture.Width()) / 2;
        const int middleY = picture.top - (size.cy - picture.Height()) / 2;
        switch (rotation) {
            case 900: z = CRect(CPoint(middleX, e.bottom + d1), size); break;
            case 1800: z = CRect(CPoint(e.left - d1 - size.cx, middleY), size); break;
            case 2700: z = CRect(CPoint(middleX, e.top - d1 - size.cy), size); break;
            default: z = CRect(CPoint(e.right + d1, middleY), size); break;
        }
        SetPartBounds(m_zText, z);
        // SetPartBounds may stop short of the wanted rectangle, so the bar is placed from the
        // bounds the text really has.
        z = m_zText->GetBounds();
    }
    if (!m_zBar) return;
    // Half the first and last label along the bar, so that the end labels
    // centre on the bar's ends.
    const bool horizontal = rotation == 900 || rotation == 2700;
    auto halfAlong = [&](CODTextComponent* label) {
        if (!label) return 0;
        FitText(label);
        const CRect b = label->GetBounds();
        return (horizontal ? b.Width() : b.Height()) / 2;
    };
    // These insets keep the end labels within the picture's length: for an upright picture from 0
    // to 200 and labels 20 high the bar runs from 10 to 190, and the end labels reach 0 and 200.
    const int h0 = m_zLabels.empty() ? 0 : halfAlong(m_zLabels.front());
    const int hN = m_zLabels.empty() ? 0 : halfAlong(m_zLabels.back());
    CRect bar;
    switch (rotation) {
        case 900: bar = CRect(picture.left + h0, z.bottom + d1, picture.right - hN, z.bottom + d1 + d8); break;
        case 1800: bar = CRect(z.left - d1 - d8, picture.top + h0, z.left - d1, picture.bottom - hN); break;
        case 2700: bar = CRect(picture.left + hN, z.top - d1 - d8, picture.right - h0, z.top - d1); break;
        default: bar = CRect(z.right + d1, picture.top + hN, z.right + d1 + d8, picture.bottom - h0); break;
    }
    SetPartBounds(m_zBar, bar);
    const int count = int(m_zLabels.size());
    if (count == 0) return;
    bar = m_zBar->GetBounds();
    // Positions from one end of the bar to the other; the last label takes
    // the first position.
    double start = 0, step = 0;
    switch (rotation) {
        case 900: start = bar.right; step = -double(bar.Width()); break;
        case 1800: start = bar.bottom; step = -double(bar.Height()); break;
        case 2700: start = bar.left; step = double(bar.Width()); break;
        default: start = bar.top; step = double(bar.Height()); break;
    }
    // Five labels on a bar from 10 to 190 give a step of 180 / 4 = 45 and positions 10, 55, 100,
    // 145 and 190. A single label stays at the start, where count - 1 would divide by zero.
    if (count > 1) step /= double(count - 1);
    for (int i = 0; i < count; ++i) {
        CODTextComponent* label = m_zLabels[size_t(count - 1 - i)];
        FitText(label);
        const CSize size = label->GetBounds().Size();
        // Computed from the start each time and cut to whole units only when placed, so rounding
        // does not add up along the bar.
        const double position = start + step * i;
        CRect placed;
        switch (rotation) {
            case 900: placed = CRect(CPoint(int(position - size.cx / 2.0), bar.bottom + d1), size); break;
            case 1800: placed = CRect(CPoint(bar.left - d1 - size.cx, int(position - size.cy / 2.0)), size); break;
            case 2700: placed = CRect(CPoint(int(position - size.cx / 2.0), bar.top - d1 - size.cy), size); break;
            default: placed = CRect(CPoint(bar.right + d1, int(position - size.cy / 2.0)), size); break;
        }
        SetPartBounds(label, placed);
    }
}

void CZylReportImage::LayoutParts(int initial) {
    if (!m_picture) return;
    const int m = Millimetres(m_margin);
    const int rotation = GetRotation();
    // The picture must have its final place by now, since the marks are placed from these bounds.
    // The order below matters: a text is placed from its bar, the Z parts from the Y text, and
    // hiding comes last because it judges final places and shrinks what it hides.
    const CRect picture = m_picture->GetBounds();

    CRect xBar = m_xBar ? m_xBar->GetBounds() : CRect();
    CRect around = picture;
    CZylFrameScale::PlaceXScaleBar(&xBar, &around, initial, m, 2 * m, m, rotation);
    SetPartBounds(m_xBar, xBar);
    placeXText(xBar, m);

    if (m_magnificationText) {
        FitText(m_magnificationText);
        CRect text = m_magnificationText->GetBounds();
        CZylFrameScale::PlaceTextAtBar(&text, picture, 2 * m, m, rotation);
        SetPartBounds(m_magnificationText, text);
    }

    CRect yBar = m_yBar ? m_yBar->GetBounds() : CRect();
    // The X call got `around` by address and may have changed it, so the Y bar starts again from
    // the picture.
    around = picture;
    CZylFrameScale::PlaceYScaleBar(&yBar, &around, initial, m, 2 * m, m, rotation);
    SetPartBounds(m_yBar, yBar);
    placeYText(yBar, m);

    placeZParts(picture, m_yText ? m_yText->GetBounds() : picture);
    HideUnfittingParts();
}

// ---- what does not fit ----

void CZylReportImage::hidePart(CODComponent* part, const CRect& around) {
    if (!part) return;
    const CPoint centre = around.CenterPoint();
    // The small square also makes a hidden bar or Z text fail the size tests of a later
    // HideUnfittingParts, which ask for at least 6, more than 5 or at least 11. Visibility is only
    // turned off here; a part that fits again does not reappear through this method.
    SetPartBounds(part, CRect(centre, CSize(5, 5)));
    part->SetVisible(FALSE);
}

void CZylReportImage::HideUnfittingParts() {
    if (!m_picture) return;
    const int g = Millimetres(m_margin) + 1;
    const int quarter = GetRotation() / 900;
    FitText(m_xText);
    FitText(m_yText);
    FitText(m_magnificationText);
    const CRect picture = m_picture->GetBounds();
    CRect xText = m_xText ? m_xText->GetBounds() : CRect();
    CRect yText = m_yText ? m_yText->GetBounds() : CRect();
    CRect magnification = m_magnificationText ? m_magnificationText->GetBounds() : CRect();
    const CRect xBar = m_xBar ? m_xBar->GetBounds() : CRect();
    const CRect yBar = m_yBar ? m_yBar->GetBounds() : CRect();

    // Each text grows by 2g on its outer side and by g along one edge.
    static constexpr MarkSide xGrow[4][2] = {{MARK_LEFT, MARK_BOTTOM}, {MARK_TOP, MARK_LEFT}, {MARK_RIGHT, MARK_TOP}, {MARK_BOTTOM, MARK_RIGHT}};
    static constexpr MarkSide yGrow[4][2] = {{MARK_BOTTOM, MARK_RIGHT}, {MARK_RIGHT, MARK_TOP}, {MARK_TOP, MARK_LEFT}, {MARK_LEFT, MARK_BOTTOM}};
    static constexpr MarkSide magnificationGrow[4][2] = {{MARK_RIGHT, MARK_BOTTOM}, {MARK_BOTTOM, MARK_LEFT}, {MARK_LEFT, MARK_TOP}, {MARK_TOP, MARK_RIGHT}};
    // Only these copies grow, to keep a margin free: with g = 11 an upright X text 60 wide counts
    // as 82 and is hidden at a picture 80 wide, though the bare text would fit.
    growTextRect(xText, xGrow[quarter][0], 2 * g, xGrow[quarter][1], g);
    growTextRect(yText, yGrow[quarter][0], 2 * g, yGrow[quarter][1], g);
    growTextRect(magnification, magnificationGrow[quarter][0], 2 * g, magnificationGrow[quarter][1], g);

    const bool xTextHidden = markTooLarge(xText, picture) || !isShown(REP_PROP_SHOW_X_SCALE);
    if (xTextHidden) hidePart(m_xText, picture);
    // The tie runs one way: a hidden X text takes its bar along, but a bar hidden for its own size
    // leaves the text. The Y pair below works alike.
    if (markTooLarge(xBar, picture) || !isShown(REP_PROP_SHOW_X_SCALE) || xTextHidden) hidePart(m_xBar, picture);
    if (markTooLarge(magnification, picture) || !isShown(REP_PROP_SHOW_MAGNIFICATION) || rectsOverlap(magnification, xText))
        hidePart(m_magnificationText, picture);
    const bool yTextHidden = markTooLarge(yText, picture) || !isShown(REP_PROP_SHOW_Y_SCALE);
    if (yTextHidden) hidePart(m_yText, picture);
    if (markTooLarge(yBar, picture) || !isShown(REP_PROP_SHOW_Y_SCALE) || yTextHidden) hidePart(m_yBar, picture);

    bool zWanted = isShown(REP_PROP_SHOW_Z_SCALE) && !IsEmpty();
    if (m_zText) {
        const CRect z = m_zText->GetBounds();
        const bool upright = quarter % 2 == 0;
        // Only the extent along the picture's side is compared: the height at 0 and 1800, where
        // the text stands beside the picture, and the width at 900 and 2700.
        const bool fits = z.Width() > 5 && (upright ? z.Height() <= picture.Height() : z.Width() <= picture.Width());
        if (!zWanted || !fits) {
            hidePart(m_zText, picture);
            // Clearing the flag makes the bar and labels go with the text.
            zWanted = false;
        }
    }
    if (m_zBar && (m_zBar->GetBounds().Height() < 11 || !zWanted)) {
        hidePart(m_zBar, picture);
        for (CODTextComponent* label : m_zLabels) hidePart(label, picture);
    } else if (!m_zLabels.empty()) {
        HideOverlappingLabels(0, int(m_zLabels.size()) - 1);
    }
}

void CZylReportImage::HideOverlappingLabels(int lo, int hi) {
    // Rounds up: 0 to 4 gives 2, 0 to 1 gives 1. For neighbours or a single label the middle
    // equals an end, which stops the recursion.
    const int mid = (lo + 1 + hi) / 2;
    if (mid == lo || mid == hi) return;
    CODTextComponent* low = GetZLabel(lo);
    CODTextComponent* middle = GetZLabel(mid);
    CODTextComponent* high = GetZLabel(hi);
    if (!low || !middle || !high) return;
    FitText(low);
    FitText(middle);
    FitText(high);
    // When both pairs are clear, each half decides for itself; any overlap hides everything
    // strictly between `lo` and `hi`, so the first and last label stay. With five labels, 2 is
    // tested against 0 and 4, then 1 against 0 and 2, and 3 against 2 and 4.
    if (!rectsOverlap(low->GetBounds(), middle->GetBounds()) && !rectsOverlap(middle->GetBounds(), high->GetBounds())) {
        HideOverlappingLabels(lo, mid);
        HideOverlappingLabels(mid, hi);
        return;
    }
    // Read before the loop, so that hiding one label cannot shift the centre the next ones move
    // to.
    const CRect frame = GetBounds();
    for (int i = lo + 1; i < hi; ++i) {
        CODTextComponent* label = m_zLabels[size_t(i)];
        FitText(label);
        hidePart(label, frame);
    }
}
