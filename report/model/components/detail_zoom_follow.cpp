// How a detail zoom keeps its place: connectors routed between the zoom
// and its target, the zoom following its source picture when that moves or
// changes size, and kept on the picture when the user moves it.
#include "detail_zoom.h"

#include "image_frame.h"
#include "record_component.h"
#include "report_errors.h"
#include "report_property_ids.h"

#include <cmath>

namespace {

constexpr LONG kZoomNoConnectorLinks = 5210121;
constexpr LONG kZoomTargetWithoutPicture = 5210122;
constexpr LONG kZoomResizeNoSource = 5210141;
constexpr LONG kZoomResizeNoPicture = 5210142;
constexpr LONG kZoomResizeEmptyPicture = 5210143;
constexpr LONG kZoomMoveNoSource = 5210162;
constexpr LONG kZoomMoveNoPicture = 5210163;
constexpr LONG kZoomNoConnector = 5210202;

// The corners a connector may join, each as (corner of the target, corner of
// the zoom) with the test that it runs outside both rectangles.
struct CornerPair {
    CPoint (*corner)(const CRect&);
    bool (*applies)(const CRect& t, const CRect& z);
};

CPoint topLeft(const CRect& r) { return {r.left, r.top}; }
CPoint topRight(const CRect& r) { return {r.right, r.top}; }
CPoint bottomRight(const CRect& r) { return {r.right, r.bottom}; }
CPoint bottomLeft(const CRect& r) { return {r.left, r.bottom}; }

// The order sets which connector gets which corner. With the zoom at (100,200)-(150,250) and the
// target at (300,100)-(400,200), only top left and bottom right apply, so connector 0 takes the
// former and connector 1 the latter. Those two tests accept equal edges and the other two do not,
// so aligned rectangles still find a pair.
const CornerPair kCornerPairs[4] = {
    {topLeft,
     [](const CRect& t, const CRect& z) {
         return (t.left >= z.left && t.top <= z.top) || (t.left <= z.left && t.top >= z.top);
     }},
    {topRight,
     [](const CRect& t, const CRect& z) {
         return (t.right < z.right && t.top < z.top) || (t.right > z.right && t.top > z.top);
     }},
    {bottomRight,
     [](const CRect& t, const CRect& z) {
         return (t.right >= z.right && t.bottom <= z.bottom) || (t.right <= z.right && t.bottom >= z.bottom);
     }},
    {bottomLeft,
     [](const CRect& t, const CRect& z) {
         return (t.left > z.left && t.bottom > z.bottom) || (t.left < z.left && t.bottom < z.bottom);
     }},
};

// Rounding half away from zero.
int roundAway(double value) { return int(std::lround(value)); }

// Compares only the distance between the top left corners; sizes play no part.
bool sameOffset(const CRect& a, const CRect& aOrigin, const CRect& b, const CRect& bOrigin) {
    return a.left - aOrigin.left == b.left - bOrigin.left && a.top - aOrigin.top == b.top - bOrigin.top;
}

// Rounding can shrink a small zoom to nothing, which would leave no area to copy.
CRect atLeastOnePixel(CRect r) {
    if (r.Width() == 0) r.right = r.left + 1;
    if (r.Height() == 0) r.bottom = r.top + 1;
    return r;
}

}  // namespace

void CZylReportZoomComponent::rememberBounds() {
    m_lastBounds = GetBounds();
    // Without a source picture the bounds remembered earlier stay in place.
    if (CZylReportImageComponent* picture = m_source ? m_source->GetPicture() : nullptr)
        m_lastPictureBounds = picture->GetBounds();
}

void CZylReportZoomComponent::setBounds(const CRect& rect) { CZylReportImage::SetPartBounds(this, rect); }

void CZylReportZoomComponent::moveConnectorPoint(CODLineComponent* line, int index, int dx, int dy) {
    if (!line) repThrowError(1001, kZoomNoConnector);
    // An index outside the line is ignored, whereas a missing line is an error.
    if (index < 0 || index >= line->GetPointCount()) return;
    // The points are taken onto the page, so that the line keeps no
    // transformation that the move would have to pass through.
    std::vector<CPoint> points;
    for (int i = 0; i < line->GetPointCount(); ++i) {
        const POINT p = line->GetTransform().Apply(POINT(line->GetPoint(i)));
        points.emplace_back(i == index ? CPoint(p.x + dx, p.y + dy) : CPoint(p));
    }
    // Cleared only after the loop has applied it to each point; the points now hold page positions
    // and must not be transformed again.
    line->SetTransform(CODTransform{});
    line->SetPoints(std::move(points));
}

void CZylReportZoomComponent::UpdateConnectors() {
    // A zoom without a parent is an error here, which is why the follow operations test GetParent
    // before they call.
    if (!m_target || !m_connectors[0] || !m_connectors[1] || !GetParent())
        repThrowError(1001, kZoomNoConnectorLinks);
    // A zoom inside a record leaves its connectors where the record keeps
    // them.
    if (dynamic_cast<CZylReportRecord*>(GetParent())) return;
    const CRect z = GetBounds();
    int outline = 0;
    CRect t;
    // The lines meet what is visible: the frame's edge when its outline is shown, otherwise the
    // edge of the picture inside it.
    if (m_target->GetValue(REP_PROP_SHOW_OUTLINE, outline) && outline) {
        t = m_target->GetBounds();
    } else {
        const CZylReportImageComponent* picture = m_target->GetPicture();
        if (!picture) repThrowError(1001, kZoomTargetWithoutPicture);
        t = picture->GetBounds();
    }
    int routed = 0;
    for (int pair = 0; pair < 4 && (pair < 2 || routed < 2); ++pair) {
        if (routed == 2 || !kCornerPairs[pair].applies(t, z)) continue;
        CODLineComponent* line = m_connectors[routed];
        const CPoint toTarget = kCornerPairs[pair].corner(t), toZoom = kCornerPairs[pair].corner(z);
        // Both ends are read as page positions before either moves. Moving point 0 leaves point 1
        // at its place on the page, so the second offset still holds.
        const POINT p0 = line->GetTransform().Apply(POINT(line->GetPoint(0)));
        const POINT p1 = line->GetTransform().Apply(POINT(line->GetPoint(1)));
        moveConnectorPoint(line, 0, toTarget.x - p0.x, toTarget.y - p0.y);
        moveConnectorPoint(line, 1, toZoom.x - p1.x, toZoom.y - p1.y);
        ++routed;
    }
    // Connectors without a fitting corner are hidden: a target that encloses the zoom on all four
    // sides passes none of the tests, and both lines vanish.
    m_connectors[0]->SetVisible(routed >= 1);
    m_connectors[1]->SetVisible(routed >= 2);
    if (CODModel* page = GetModel()) page->UpdateAllViews(OD_UPDATE_ALL);
}

void CZylReportZoomComponent::FollowSourceResize() {
    // A zoom inside another component, such as a record, is not moved here; one without a parent
    // is still adjusted, but its connectors are not.
    if (GetParent() && GetParent() != GetModel()) return;
    if (!m_source) repThrowError(1001, kZoomResizeNoSource);
    CZylReportImageComponent* picture = sourcePicture(kZoomResizeNoPicture);
    const CRect n = picture->GetBounds(), o = m_lastPictureBounds;
    if (n.IsRectNull() || n.Width() == 0 || n.Height() == 0 || o.Width() == 0 || o.Height() == 0)
        repThrowError(1001, kZoomResizeEmptyPicture);
    // Old size over new size. When the picture shrinks from (100,100)-(500,400) to
    // (100,100)-(300,250), both factors are 2 and a zoom at (200,160)-(300,220) becomes
    // (150,130)-(200,160).
    const double kx = double(o.Width()) / n.Width(), ky = double(o.Height()) / n.Height();
    const CRect z = GetBounds();
    CRect r;
    r.left = n.left + roundAway((z.left - o.left) / kx);
    r.top = n.top + roundAway((z.top - o.top) / ky);
    // Width and height are rounded by themselves rather than from the far edge, so the zoom's size
    // does not depend on its position.
    r.right = r.left + roundAway(z.Width() / kx);
    r.bottom = r.top + roundAway(z.Height() / ky);
    setBounds(atLeastOnePixel(r));
    // The new bounds become the base for the next resize; without this the same change would be
    // applied again.
    rememberBounds();
    if (GetParent()) UpdateConnectors();
}

void CZylReportZoomComponent::FollowSourceMove(int dx, int dy) {
    if (GetParent() && GetParent() != GetModel()) return;
    if (!m_source) repThrowError(1001, kZoomMoveNoSource);
    const CRect s = sourcePicture(kZoomMoveNoPicture)->GetBounds();
    CRect z = GetBounds();
    // A zoom moved together with its picture still has the remembered offset and must not be
    // shifted twice. If the offset was 30 and only the picture moved by 50, it is now -20, and the
    // shift by dx restores 30.
    if (!sameOffset(z, s, m_lastBounds, m_lastPictureBounds)) {
        z.OffsetRect(dx, dy);
        setBounds(z);
    }
    rememberBounds();
    if (GetParent()) UpdateConnectors();
}

void CZylReportZoomComponent::OnZoomRectChanged(CRect wanted) {
    // With no picture to stay on, or inside another component, the wanted rectangle is taken as it
    // is and the target is not updated.
    if ((GetParent() && GetParent() != GetModel()) || !m_source || !m_source->GetPicture()) {
        setBounds(wanted);
        return;
    }
    const CRect s = m_source->GetPicture()->GetBounds(), o = m_lastPictureBounds, l = m_lastBounds;
    CRect r = wanted;
    r.NormalizeRect();
    if (r == l) return;
    // The rectangle is pushed back inside before it is cut, so a zoom that fits keeps its size.
    // One spanning -10 to 130 on a picture from 0 to 100 is shifted to -40 to 100, then to 0 to
    // 140, and finally cut to 0 to 100.
    if (r.right > s.right) r.OffsetRect(s.right - r.right, 0);
    if (r.left < s.left) r.OffsetRect(s.left - r.left, 0);
    if (r.top < s.top) r.OffsetRect(0, s.top - r.top);
    if (r.bottom > s.bottom) r.OffsetRect(0, s.bottom - r.bottom);
    r.IntersectRect(r, s);
    if (r == GetBounds() && r == l) return;
    const bool moved = r.Size() == l.Size();
    // The same size at the same offset from the picture marks the same area, so the target needs
    // no new copy.
    if (moved && sameOffset(r, s, l, o)) return;
    setBounds(atLeastOnePixel(r));
    // A move shows another area of the same size; a resize asks the target
    // to lay its picture out again.
    Update(moved ? 0 : 1, 0);
    UpdateConnectors();
}
