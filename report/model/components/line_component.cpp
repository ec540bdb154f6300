/*
 * Keeps the arrow styles of a report line as two number properties and widens the line's outline
 * by its heads. Both styles are read through arrow(), and repArrowOutline() turns them into
 * points.
 */
#include "line_component.h"

#include "line_arrow_head.h"
#include "report_property_ids.h"

#include <afx/archive.h>

#include <algorithm>

namespace {

constexpr UINT kLineSchema = 2;

}  // namespace

IMPLEMENT_SERIAL(CZylReportLineComponent, CODLineComponent, kLineSchema | VERSIONABLE_SCHEMA)

CZylReportLineComponent::~CZylReportLineComponent() = default;

void CZylReportLineComponent::Create(const std::vector<CPoint>& points) {
    SetValue(REP_PROP_START_ARROW, 0);
    SetValue(REP_PROP_END_ARROW, 0);
    SetPoints(points);
}

void CZylReportLineComponent::Create(const POINT* points, int count) {
    // A count of 0 or below gives an empty list of points.
    Create(std::vector<CPoint>(points, points + std::max(count, 0)));
}

int CZylReportLineComponent::arrow(DWORD property) const {
    // A stored page may carry any kind of record under the id.
    const auto* value = dynamic_cast<const CODValueProperty*>(GetProperty(property));
    // The number is not checked against the known styles; an unknown one simply yields no head and
    // no outline points.
    return value && !value->IsText() ? value->GetInt() : 0;
}

int CZylReportLineComponent::GetStartArrow() const { return arrow(REP_PROP_START_ARROW); }

int CZylReportLineComponent::GetEndArrow() const { return arrow(REP_PROP_END_ARROW); }

void CZylReportLineComponent::SetStartArrow(int style) { SetValue(REP_PROP_START_ARROW, style); }

void CZylReportLineComponent::SetEndArrow(int style) { SetValue(REP_PROP_END_ARROW, style); }

int CZylReportLineComponent::penWidth() const { return std::max(GetLineProperties().m_width, 0); }

std::vector<POINT> CZylReportLineComponent::GetOutline() const {
    std::vector<POINT> outline = PagePoints();
    const size_t n = outline.size();
    if (n < 2) return outline;
    const std::vector<POINT> points = outline;
    const int w = penWidth();
    // Each head points away from its neighbouring point, so the start head takes the points in
    // reverse order. For a line from (0, 0) to (100, 0) of width 2, a dot at the end adds (95, -5)
    // and (105, 5).
    for (const POINT& p : repArrowOutline(points[n - 2], points[n - 1], GetEndArrow(), w)) outline.push_back(p);
    for (const POINT& p : repArrowOutline(points[1], points[0], GetStartArrow(), w)) outline.push_back(p);
    return outline;
}
