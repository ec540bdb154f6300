// The controller's drawing tools: rectangles and ellipses by a drag;
// polylines, polygons, curves and closed curves by clicks, ended by the
// right button or a double click. Each new shape is one undoable insert.
#include "drawkit/controller.h"

#include "drawkit/command.h"
#include "drawkit/properties.h"
#include "drawkit/shapes.h"

#include <algorithm>
#include <cmath>

namespace {

struct ToolStates {
    UINT command;
    int armed;
};

// Each tool's armed state; pressed and dragging (collecting) follow it.
constexpr ToolStates kTools[] = {
    {ID_OD_DRAW_RECT, OD_STATE_RECT_ARMED},
    {ID_OD_DRAW_POLYLINE, OD_STATE_POLYLINE_ARMED},
    {ID_OD_DRAW_POLYGON, OD_STATE_POLYGON_ARMED},
    {ID_OD_DRAW_CURVE, OD_STATE_CURVE_ARMED},
    {ID_OD_DRAW_CLOSED_CURVE, OD_STATE_CLOSED_CURVE_ARMED},
    {ID_OD_DRAW_ELLIPSE, OD_STATE_ELLIPSE_ARMED},
};

// The tool's armed state for any of its three states; 0 outside the tools.
int armedOf(int state) {
    for (const ToolStates& tool : kTools)
        if (state >= tool.armed && state <= tool.armed + 2) return tool.armed;
    return 0;
}

bool dragsRect(int armed) { return armed == OD_STATE_RECT_ARMED || armed == OD_STATE_ELLIPSE_ARMED; }

// Cubic Bézier segments through the points: each segment's control points
// follow the direction from the point before to the point after (the ends
// of an open curve take themselves as their neighbours).
std::vector<CPoint> curveThrough(const std::vector<CPoint>& points, bool closed) {
    const int n = int(points.size());
    auto at = [&](int i) { return closed ? points[size_t((i % n + n) % n)] : points[size_t(std::clamp(i, 0, n - 1))]; };
    auto towards = [](CPoint from, CPoint before, CPoint after, int sign) {
        return CPoint(from.x + sign * LONG(std::lround((after.x - before.x) / 6.0)),
                      from.y + sign * LONG(std::lround((after.y - before.y) / 6.0)));
    };
    std::vector<CPoint> out{points.front()};
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        out.push_back(towards(at(i), at(i - 1), at(i + 1), 1));
        out.push_back(towards(at(i + 1), at(i), at(i + 2), -1));
        out.push_back(at(i + 1));
    }
    return out;
}

}  // namespace

int CODController::GetArmedState(UINT id) {
    for (const ToolStates& tool : kTools)
        if (tool.command == id) return tool.armed;
    return OD_STATE_IDLE;
}

BOOL CODController::IsDrawingState(int state) { return armedOf(state) != 0; }

BOOL CODController::IsArmedState(int state) { return state != 0 && armedOf(state) == state; }

BOOL CODController::IsCollectingState(int state) {
    const int armed = armedOf(state);
    return armed != 0 && !dragsRect(armed) && state == armed + 2;
}

void CODController::OnDrawTool(UINT id) {
    if (m_tracking) EndTracking();
    m_drawnPoints.clear();
    m_state = GetArmedState(id);
    m_rotateMode = id == kRotateCommand;
    SetCursorById(m_state == OD_STATE_IDLE ? kArrowCursor : kCrossCursor);
}

void CODController::EndDrawingTool() {
    EndTracking();
    m_drawnPoints.clear();
    m_state = OD_STATE_IDLE;
    SetCursorById(kArrowCursor);
}

void CODController::PrepareNewComponent(CODComponent* component) {
    if (!component->GetProperty(OD_PROP_LINE)) component->AddProperty(new CODLineProperties);
    if (!component->GetProperty(OD_PROP_FILL)) component->AddProperty(new CODFillProperties);
}

CODCommand* CODController::InsertNewComponent(CODComponent* component) {
    auto* command = new CODInsertCommand(GetKitModel());
    command->GetComponents().Add(component);
    return ExecuteCommand(command);
}

void CODController::PlaceDrawnComponent(CODComponent* component) {
    EndDrawingTool();
    PrepareNewComponent(component);
    if (InsertNewComponent(component)) Select(component, FALSE);
}

// ---- the tool's steps ----

// The logical point of the pointer: Shift keeps it on a horizontal,
// vertical or diagonal line through the point before, then the grid snaps it.
POINT CODController::drawnPoint(UINT flags, POINT device) const {
    POINT logical = device;
    DPtoLP(&logical);
    const POINT from = m_drawnPoints.empty() ? POINT(m_anchorLogical) : POINT(m_drawnPoints.back());
    if (flags & kODShift) logical = ConstrainPoint(from, logical);
    return SnapPoint(logical);
}

void CODController::addDrawnPoint(POINT logical) {
    if (m_drawnPoints.empty() || m_drawnPoints.back() != CPoint(logical)) m_drawnPoints.push_back(logical);
}

void CODController::pressDrawingTool(UINT flags) {
    const int armed = armedOf(m_state);
    if (IsCollectingState(m_state)) {
        addDrawnPoint(drawnPoint(flags, m_anchorDevice));
        return;
    }
    if (m_state != armed) return;
    m_anchorLogical = SnapPoint(m_anchorLogical);
    m_drawnPoints.clear();
    if (!dragsRect(armed)) m_drawnPoints.push_back(m_anchorLogical);
    m_state = armed + 1;
    BeginTracking();
}

void CODController::moveDrawingTool(UINT flags, POINT device) {
    const int armed = armedOf(m_state);
    if (m_state == armed) return;
    if (dragsRect(armed)) {
        m_state = armed + 2;
        POINT end = drawnPoint(flags, device);
        LPtoDP(&end);
        DrawRubberBand(end);
        return;
    }
    drawPointsFeedback(drawnPoint(flags, device));
}

void CODController::releaseDrawingTool(UINT flags, POINT device) {
    const int armed = armedOf(m_state);
    if (m_state == armed || IsCollectingState(m_state)) return;
    if (armed == OD_STATE_RECT_ARMED) {
        EndRectangleTool(flags, device);
    } else if (armed == OD_STATE_ELLIPSE_ARMED) {
        const CRect rect = EndDraggedRect(flags, device);
        if (rect.IsRectEmpty())
            EndDrawingTool();
        else
            PlaceDrawnComponent(new CODEllipseComponent(rect));
    } else {
        // Between the clicks the pointer is free to reach other windows;
        // the rubber line follows it over the page.
        m_state = armed + 2;
        if (GetWindow() && ::GetCapture() == GetWindow()) ::ReleaseCapture();
    }
}

CRect CODController::EndDraggedRect(UINT flags, POINT device) {
    EndTracking();
    const POINT end = drawnPoint(flags, device);
    CRect rect(m_anchorLogical, end);
    rect.NormalizeRect();
    return rect;
}

void CODController::EndRectangleTool(UINT flags, POINT device) {
    const CRect rect = EndDraggedRect(flags, device);
    if (rect.IsRectEmpty())
        EndDrawingTool();
    else
        PlaceDrawnComponent(new CODRectComponent(rect));
}

void CODController::OnDrawingRightButtonUp(UINT flags, POINT device) {
    if (m_state == OD_STATE_POLYLINE_COLLECTING)
        OnPolylineRightButtonUp(flags, device);
    else
        finishPoints();
}

void CODController::OnPolylineRightButtonUp(UINT, POINT) { finishPoints(); }

void CODController::OnDrawingDoubleClick(UINT flags, POINT device) {
    addDrawnPoint(drawnPoint(flags, device));
    finishPoints();
}

// The shape of the collected points; too few for it end the tool alone.
void CODController::finishPoints() {
    const std::vector<CPoint> points = m_drawnPoints;
    const int count = int(points.size());
    CODComponent* shape = nullptr;
    switch (armedOf(m_state)) {
        case OD_STATE_POLYLINE_ARMED:
            if (count >= 2) shape = new CODLineComponent(points);
            break;
        case OD_STATE_POLYGON_ARMED:
            if (count >= 3) shape = new CODPolygonComponent(points);
            break;
        case OD_STATE_CURVE_ARMED:
            if (count >= 2) shape = new CODCurveComponent(curveThrough(points, false));
            break;
        case OD_STATE_CLOSED_CURVE_ARMED:
            if (count >= 3) shape = new CODClosedCurveComponent(curveThrough(points, true));
            break;
        default: break;
    }
    if (shape)
        PlaceDrawnComponent(shape);
    else
        EndDrawingTool();
}

// The collected points and the rubber segment to the pointer.
void CODController::drawPointsFeedback(POINT logical) {
    std::vector<POINT> path(m_drawnPoints.begin(), m_drawnPoints.end());
    path.push_back(logical);
    for (POINT& point : path) LPtoDP(&point);
    showPath(std::move(path));
}
