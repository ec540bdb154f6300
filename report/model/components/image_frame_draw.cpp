// How an image frame shows itself: its rotation read back from the turn its
// parts show, which parts are visible, and its drawing. The frame counts its
// rotation clockwise as seen on the page, as its picture does; the kit's
// transformations count counter-clockwise.
#include "image_frame.h"

#include "report_property_ids.h"

namespace {

// Grows a text rectangle before the room tests: `outer` by 2e on the side
// facing away from the picture, `along` by e.
enum Side { LEFT, TOP, RIGHT, BOTTOM };
struct Growth {
    Side outer, along;
};

void grow(CRect& r, Growth g, int e) {
    for (const auto& [side, amount] : {std::pair{g.outer, 2 * e}, std::pair{g.along, e}}) {
        switch (side) {
            case LEFT: r.left -= amount; break;
            case TOP: r.top -= amount; break;
            case RIGHT: r.right += amount; break;
            case BOTTOM: r.bottom += amount; break;
        }
    }
}

// By quarter turn: X scale text, magnification text, Y scale text.
constexpr Growth kGrowth[4][3] = {
    {{LEFT, BOTTOM}, {RIGHT, BOTTOM}, {BOTTOM, RIGHT}},
    {{TOP, LEFT}, {BOTTOM, LEFT}, {LEFT, BOTTOM}},
    {{RIGHT, TOP}, {LEFT, TOP}, {RIGHT, TOP}},
    {{BOTTOM, RIGHT}, {TOP, RIGHT}, {LEFT, BOTTOM}},
};

// Too large for the picture, or too small to be a mark.
bool outOfRoom(const CRect& r, const CRect& picture) {
    return r.Width() > picture.Width() || r.Height() > picture.Height() || r.Width() <= 5;
}

CRect boundsOf(const CODComponent* part) { return part ? part->GetBounds() : CRect(); }

void show(CODComponent* part, bool on) {
    if (part) part->SetVisible(on);
}

void hide(CODComponent* part) { show(part, false); }

}  // namespace

// ---- rotation ----

int CZylReportImage::GetPartRotation(const CODComponent* part) const {
    if (!GetParent() || !part) return m_rotation;
    const CODTransform& transform = part->GetTransform();
    const int clockwise = (3600 - transform.GetAngle()) % 3600;
    const bool negativeX = transform.GetScaleX() < 0, negativeY = transform.GetScaleY() < 0;
    if (clockwise == 900 || clockwise == 2700) return negativeX ? -clockwise : clockwise;
    if (clockwise == 1800) return negativeY ? -clockwise : clockwise;
    return negativeY ? 1800 : 0;
}

int CZylReportImage::NormaliseRotation(int stored) {
    const int shown = GetPartRotation(m_xText);
    int normal = 0;
    if (stored == 900 || stored == -2700) normal = 900;
    else if (stored == 2700 || stored == -900) normal = 2700;
    else if (stored == 1800 || stored == -1800) normal = 1800;
    if (shown != stored) AddRotation(shown - stored, TRUE);
    return normal;
}

// ---- visibility ----

int CZylReportImage::IsFrameRectangleShown() const { return isShown(REP_PROP_SHOW_OUTLINE) ? 1 : 0; }

void CZylReportImage::UpdatePartVisibility() {
    show(m_frameRect, isShown(REP_PROP_SHOW_OUTLINE));
    show(m_picture, true);
    const bool xShown = isShown(REP_PROP_SHOW_X_SCALE), yShown = isShown(REP_PROP_SHOW_Y_SCALE);
    const bool magnificationShown = isShown(REP_PROP_SHOW_MAGNIFICATION);
    show(m_xBar, xShown);
    show(m_xText, xShown);
    if (m_yBar) {
        show(m_yBar, yShown);
        show(m_yText, yShown);
    }
    const bool zShown = isShown(REP_PROP_SHOW_Z_SCALE) && !IsEmpty();
    show(m_zBar, zShown);
    show(m_zText, zShown);
    for (CODTextComponent* label : m_zLabels)
        if (label && (!zShown || label->GetBounds().Width() <= 6)) hide(label);
    show(m_magnificationText, magnificationShown);

    // Room tests: marks that do not fit beside the picture are hidden.
    if (!m_picture) return;
    const int e = Millimetres(m_margin) + 1;
    CRect picture = m_picture->GetBounds();
    --picture.right;
    --picture.bottom;
    const int rotation = GetRotation();
    CRect xText = boundsOf(m_xText), magnification = boundsOf(m_magnificationText), yText = boundsOf(m_yText);
    const Growth* growth = kGrowth[rotation / 900];
    if (xText.Width() > 5) grow(xText, growth[0], e);
    if (magnification.Width() > 5) grow(magnification, growth[1], e);
    if (yText.Width() > 5) grow(yText, growth[2], e);

    const bool xTextFits = !outOfRoom(xText, picture) && xShown;
    if (!xTextFits) hide(m_xText);
    if (outOfRoom(boundsOf(m_xBar), picture) || !xShown || !xTextFits) hide(m_xBar);
    const int besideWidth = xTextFits ? xText.Width() : 0, besideHeight = xTextFits ? xText.Height() : 0;
    if (besideWidth + magnification.Width() > picture.Width() || besideHeight + magnification.Height() > picture.Height() ||
        magnification.Width() <= 5 || !magnificationShown)
        hide(m_magnificationText);
    if (m_yBar) {
        if (outOfRoom(yText, picture) || !yShown) hide(m_yText);
        if (outOfRoom(boundsOf(m_yBar), picture) || !yShown) hide(m_yBar);
    }
    const CRect zText = boundsOf(m_zText);
    const bool upright = rotation == 0 || rotation == 1800;
    if ((upright ? zText.Height() > picture.Height() : zText.Width() > picture.Width()) || zText.Width() <= 5 || !zShown) {
        hide(m_zText);
        hide(m_zBar);
    }
}

// ---- drawing ----

void CZylReportImage::OnDraw(HDC dc) const { const_cast<CZylReportImage*>(this)->drawFrame(dc); }

// The kit draws the members after this, in its child order.
void CZylReportImage::drawFrame(HDC dc) {
    NormaliseRotation(m_rotation);
    UpdatePartVisibility();
    if (IsTracking()) return;
    std::vector<CODComponent*> marks = {m_magnificationText, m_xText, m_yText, m_xBar, m_yBar, m_zBar, m_zText};
    marks.insert(marks.end(), m_zLabels.begin(), m_zLabels.end());
    for (CODComponent* mark : marks) {
        if (!mark) continue;
        mark->SetValue(12, 1);
        mark->SetValue(22, 1);
        mark->SetValue(13, 0);
    }
    if (!isShown(REP_PROP_SHOW_OUTLINE) || !m_frameRect) return;
    const auto* line = dynamic_cast<const CODLineProperties*>(m_frameRect->GetProperty(OD_PROP_LINE));
    if (!line) return;
    const CRect r = m_frameRect->GetBounds();
    const POINT outline[5] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
    const int saved = SaveDC(dc);
    HPEN pen = CreatePen(line->m_style, line->m_width, line->m_color);
    SelectObject(dc, pen);
    Polyline(dc, outline, 5);
    RestoreDC(dc, saved);
    DeleteObject(pen);
}
