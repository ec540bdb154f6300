// The points of lines: their handles, moving one by dragging it, adding
// one on a segment and taking one away, each as an undoable command.
#include "drawkit/command_points.h"
#include "drawkit/controller.h"
#include "drawkit/model.h"
#include "drawkit/shapes.h"
#include "drawkit/viewport.h"

#include <cstdlib>

namespace {

const CODLineComponent* asLine(const CODComponent* component) {
    return dynamic_cast<const CODLineComponent*>(component);
}

// The page point in the line's own coordinates; false when its
// transformation cannot be undone.
bool toOwn(const CODLineComponent& line, POINT logical, CPoint* own) {
    // On failure `own` is left as it was, so callers must give up rather than read it.
    CODTransform back;
    if (!line.GetTransform().Invert(&back)) return false;
    *own = CPoint(back.Apply(logical));
    return true;
}

// The fewest points a line keeps: an outline needs three.
size_t fewestPoints(const CODLineComponent& line) {
    return dynamic_cast<const CODPolygonComponent*>(&line) ? 3 : 2;
}

}  // namespace

// This also settles what a handle index means: for a single selected component that passes, it is
// a point index, otherwise one of the eight box handles.
BOOL CODController::CanEditPoints(const CODComponent* component) {
    const CODLineComponent* line = asLine(component);
    return line && line->GetPointCount() >= 2;
}

// Curves can have their points moved, but none added here or, through OffersPointOperation,
// removed.
BOOL CODController::AcceptsNewPoints(const CODComponent* component) {
    return CanEditPoints(component) && !dynamic_cast<const CODCurveComponent*>(component);
}

BOOL CODController::OffersPointOperation(const CODComponent* component) {
    const CODLineComponent* line = asLine(component);
    // AcceptsNewPoints must come first, as it rules out a null line before the dereference. A
    // polygon of four points passes and one of three does not; an open line needs at least three.
    return AcceptsNewPoints(component) && line->GetPoints().size() > fewestPoints(*line);
}

// One editable line yields a handle for each point, in point order and page coordinates; any other
// selection yields the eight of its common bounds. HitTestHandle returns indices into this list,
// and StartHandleDrag keeps them in m_handle.
std::vector<POINT> CODController::GetHandlePoints(const CODComponentSet& selection) {
    if (selection.GetSize() == 1 && CanEditPoints(selection.GetAt(0))) {
        const CODLineComponent* line = asLine(selection.GetAt(0));
        std::vector<POINT> points;
        for (const CPoint& point : line->GetPoints()) points.push_back(line->GetTransform().Apply(POINT(point)));
        return points;
    }
    POINT corners[8];
    GetHandlePoints(GetSetBounds(selection), corners);
    return std::vector<POINT>(corners, corners + 8);
}

// Whichever handle is hit, the component handed back is the last selected one, the primary. On a
// miss it is set to null and the result is -1.
int CODController::HitTestHandle(POINT device, CODComponent** component) const {
    if (component) *component = nullptr;
    if (!m_viewport || m_selection.GetSize() == 0) return -1;
    const std::vector<POINT> points = GetHandlePoints(m_selection);
    for (size_t i = 0; i < points.size(); ++i) {
        const POINT at = m_viewport->LogicalToDevice(points[i]);
        // Compared in device pixels, so the reach of a handle stays the same at every zoom. Where
        // handles overlap, the lowest index wins.
        if (std::abs(at.x - device.x) <= kHandlePixels + 1 && std::abs(at.y - device.y) <= kHandlePixels + 1) {
            if (component) *component = m_selection.GetAt(m_selection.GetSize() - 1);
            return int(i);
        }
    }
    return -1;
}

// Polygons are matched on their outline here, not on their bounds as in HitTestComponent, so a
// point well inside one falls through to components earlier in the model.
CODComponent* CODController::HitTestLineSegment(POINT logical, int* segment) const {
    const CODModel* model = GetKitModel();
    if (!model) return nullptr;
    for (int i = model->GetComponentCount() - 1; i >= 0; --i) {
        CODComponent* component = model->GetComponent(i);
        if (!component->IsVisible()) continue;
        const int hit = HitTestSegment(component, logical);
        if (hit < 0) continue;
        if (segment) *segment = hit;
        return component;
    }
    return nullptr;
}

CODCommand* CODController::MovePoint(CODComponent* component, int index, POINT logical) {
    auto* line = dynamic_cast<CODLineComponent*>(component);
    CPoint own;
    // CanEditPoints rejects null and must stay ahead of the tests that dereference the line.
    if (!CanEditPoints(line) || index < 0 || index >= line->GetPointCount() || !toOwn(*line, logical, &own))
        return nullptr;
    // The change is made on a copy and the whole new list goes to the command, which leaves
    // altering the line to its execution.
    std::vector<CPoint> points = line->GetPoints();
    points[size_t(index)] = own;
    return ExecuteCommand(new CODPointsCommand(GetKitModel(), line, std::move(points)));
}

// The new point goes in front of the one at `index`, and an index equal to the count appends. To
// split segment i as HitTestSegment numbers it, pass i + 1: in a closed outline of four points,
// segment 3 takes index 4.
CODCommand* CODController::InsertPoint(CODComponent* component, int index, POINT logical) {
    auto* line = dynamic_cast<CODLineComponent*>(component);
    CPoint own;
    if (!AcceptsNewPoints(line) || index < 0 || index > line->GetPointCount() || !toOwn(*line, logical, &own))
        return nullptr;
    std::vector<CPoint> points = line->GetPoints();
    points.insert(points.begin() + index, own);
    return ExecuteCommand(new CODPointsCommand(GetKitModel(), line, std::move(points)));
}

CODCommand* CODController::RunPointOperation(CODComponent* component, int index) {
    auto* line = dynamic_cast<CODLineComponent*>(component);
    // OffersPointOperation keeps the line from dropping below its fewest points.
    if (!OffersPointOperation(line) || index < 0 || index >= line->GetPointCount()) return nullptr;
    std::vector<CPoint> points = line->GetPoints();
    points.erase(points.begin() + index);
    return ExecuteCommand(new CODPointsCommand(GetKitModel(), line, std::move(points)));
}

void CODController::finishPoint(UINT flags, POINT device) {
    // A release where the press began must do nothing; otherwise snapping alone could shift the
    // point.
    if (m_selection.GetSize() != 1 || device == m_anchorDevice) return;
    POINT logical = device;
    DPtoLP(&logical);
    if (flags & kODShift) logical = ConstrainPoint(m_anchorLogical, logical);
    // Snapping comes after the Shift constraint, so the grid has the last word.
    logical = SnapPoint(logical);
    MovePoint(m_selection.GetAt(0), m_handle, logical);
}
