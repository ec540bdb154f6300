// The controller's hit tests and point helpers.
#include "drawkit/controller.h"

#include "drawkit/model.h"
#include "drawkit/shapes.h"
#include "drawkit/viewport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Projects p onto the line through a and b, then clamps the projection to the segment's ends. For
// a (0,0) and b (10,0), the point (5,3) gives t 0.5 and distance 3, while (13,4) gives t 1.3,
// clamped to 1, and distance 5.
double distanceToSegment(POINT p, POINT a, POINT b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    // Two equal ends would divide by zero; t stays 0 and the result is the distance to a.
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace

// Clockwise from the top left: even indices are corners, odd ones the middles of sides.
// scaleFactors and GetSizingCursor read the handle by this order, so it must not change here
// alone.
void CODController::GetHandlePoints(const RECT& r, POINT points[8]) {
    const LONG cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const POINT all[8] = {{r.left, r.top},     {cx, r.top},        {r.right, r.top}, {r.right, cy},
                          {r.right, r.bottom}, {cx, r.bottom}, {r.left, r.bottom}, {r.left, cy}};
    std::copy(all, all + 8, points);
}

// The hit distance in logical units: kHitPixels on the screen, at least one unit.
static double hitDistance(const CODViewport* viewport) {
    if (!viewport) return 1;
    // Mapping two points and taking their difference cancels the scroll origin; abs covers an axis
    // that runs the other way.
    const POINT a = viewport->DeviceToLogical({0, 0});
    const POINT b = viewport->DeviceToLogical({CODController::kHitPixels, CODController::kHitPixels});
    return std::max<double>({1.0, double(std::abs(b.x - a.x)), double(std::abs(b.y - a.y))});
}

// Returns the first segment in point order that lies near enough, where segment i runs from point
// i to the next one; -1 stands for no hit, no line or fewer than two points.
int CODController::HitTestSegment(const CODComponent* component, POINT logical) const {
    const auto* line = dynamic_cast<const CODLineComponent*>(component);
    if (!line || line->GetPointCount() < 2) return -1;
    const bool closed = dynamic_cast<const CODPolygonComponent*>(line) != nullptr;
    const int count = line->GetPointCount();
    // Four points make three segments when open and four when closed; the modulo below then joins
    // point 3 to point 0.
    const int segments = closed ? count : count - 1;
    const double within = hitDistance(m_viewport);
    const CODTransform& transform = line->GetTransform();
    for (int i = 0; i < segments; ++i) {
        // The stored points are in the line's own coordinates, so they go through its
        // transformation before being compared with the page point.
        const POINT a = transform.Apply(POINT(line->GetPoint(i)));
        const POINT b = transform.Apply(POINT(line->GetPoint((i + 1) % count)));
        if (distanceToSegment(logical, a, b) <= within) return i;
    }
    return -1;
}

// Only a value of 0 that is found takes a component out of hit testing; when GetValue finds none,
// it takes part.
BOOL CODController::IsHitTested(const CODComponent* component) {
    int hit = 1;
    return !component->GetValue(OD_PROP_HIT_TESTED, hit) || hit != 0;
}

// Runs from the last component to the first, so where several overlap the one later in the model
// wins.
CODComponent* CODController::HitTestComponent(POINT logical) const {
    const CODModel* model = GetKitModel();
    if (!model) return nullptr;
    // Rounded up so that whole units never narrow the reach: 2.3 becomes 3.
    const LONG within = LONG(std::ceil(hitDistance(m_viewport)));
    for (int i = model->GetComponentCount() - 1; i >= 0; --i) {
        CODComponent* component = model->GetComponent(i);
        if (!component->IsVisible() || !IsHitTested(component)) continue;
        // An open line is hit on its segments only, not across its bounds.
        const auto* line = dynamic_cast<const CODLineComponent*>(component);
        if (line && !dynamic_cast<const CODPolygonComponent*>(line)) {
            if (HitTestSegment(component, logical) >= 0) return component;
            // A missed open line does not end the search; a component earlier in the model can
            // still be hit through its bounds.
            continue;
        }
        CRect bounds = component->GetBounds();
        bounds.InflateRect(within, within);
        // Both far edges count as inside, which PtInRect would leave out.
        if (logical.x >= bounds.left && logical.x <= bounds.right && logical.y >= bounds.top &&
            logical.y <= bounds.bottom)
            return component;
    }
    return nullptr;
}

// 414/1000 approximates the tangent of 22.5 degrees in whole numbers. An offset of (100,40) passes
// the first test, 40000 <= 41400, and becomes (100,0); (100,50) fails both tests and becomes
// (100,100).
POINT CODController::ConstrainPoint(POINT anchor, POINT point) {
    const LONG dx = point.x - anchor.x, dy = point.y - anchor.y;
    const LONG ax = std::abs(dx), ay = std::abs(dy);
    // Within 22.5 degrees of an axis: along it; else on the diagonal.
    if (ay * 1000 <= ax * 414) return {point.x, anchor.y};
    if (ax * 1000 <= ay * 414) return {anchor.x, point.y};
    const LONG d = std::max(ax, ay);
    return {anchor.x + (dx < 0 ? -d : d), anchor.y + (dy < 0 ? -d : d)};
}

POINT CODController::SnapPoint(POINT logical) const {
    return m_viewport ? m_viewport->SnapToGrid(logical) : logical;
}

// Gives -1, 0 or 1 for each axis, measured inside the insets. With a margin of 10 and a range of 0
// to 100, positions below 10 give -1, those from 90 on give 1. A range no wider than two margins
// gives 0, since its edge zones would leave no quiet middle.
SIZE CODController::GetAutoScrollDirection(POINT device) const {
    if (!m_viewport) return {0, 0};
    const SIZE client = m_viewport->GetClientSize();
    const RECT insets = m_viewport->GetInsets();
    auto direction = [](LONG at, LONG low, LONG high) -> LONG {
        if (high - low <= 2 * kScrollMargin) return 0;
        return at < low + kScrollMargin ? -1 : at >= high - kScrollMargin ? 1 : 0;
    };
    return {direction(device.x, insets.left, client.cx - insets.right),
            direction(device.y, insets.top, client.cy - insets.bottom)};
}

BOOL CODController::AutoScroll(POINT device, UINT) {
    const SIZE way = GetAutoScrollDirection(device);
    HWND window = GetWindow();
    // Without a viewport the direction is zero on both axes, so this test also guards the uses of
    // m_viewport below.
    if (!window || (way.cx == 0 && way.cy == 0)) return FALSE;
    const POINT before = m_viewport->GetScrollPosition();
    if (way.cx) ::SendMessage(window, WM_HSCROLL, way.cx < 0 ? SB_LINELEFT : SB_LINERIGHT, 0);
    if (way.cy) ::SendMessage(window, WM_VSCROLL, way.cy < 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    const POINT after = m_viewport->GetScrollPosition();
    // SendMessage returns after the window has handled the scroll, so the two positions can be
    // compared. At the end of the range nothing moves and FALSE tells OnMouseMove that the
    // feedback on the screen still stands.
    return before.x != after.x || before.y != after.y;
}
