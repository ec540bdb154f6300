// The geometric controller's input: one point by the current point mode,
// the measurement run, and the steps that turn an object's points into a
// result row, a drawing and a label.
#include "meas_controller.h"
#include "result_table.h"

#include <win/global_ptr.h>
#include <zylutil/keys.h>

#include <new>

namespace {

// The result layer is not among these, so FinishObject can clear them without touching earlier
// results.
constexpr int kAuxiliaryLayers = BMPX_LAYER_SCRATCH | BMPX_LAYER_INPUT | BMPX_LAYER_MARKS;

// Kinds whose points come in pairs that form lines (drawn as the pair is
// complete).
bool hasLinePairs(uint32_t kind) { return kind == 2 || kind == 256 || kind == 16 || kind == 128 || kind == 64; }

}  // namespace

// Gets one point, either directly or as the derived point of an auxiliary shape such as a circle
// or a rectangle. *point is written and the counter raised only on BMPX_INPUT_COMPLETE.
// m_coordinateMode chooses which counter, so DefineCoordinateSystem and Measure must set it before
// their first call.
int32_t CGeoMeasController::CollectPoint(VEC4* point) {
    m_tracker->ClearLayers(BMPX_LAYER_SCRATCH);
    if (m_tracker->BeginPointInput() == 0) return -1;
    const int drag = m_pointSinglePass;
    VEC4 result = {};
    int32_t r = -1;
    switch (m_pointMode) {
    case 1: r = m_tracker->GetPoint(&result); break;
    // The auxiliary shape's own points go to m_auxPoints; only the point derived from it reaches
    // the caller. drag carries the single-pass option for these shapes.
    case 2: r = m_tracker->GetSegment(&m_auxPoints[0], &m_auxPoints[1], &result, drag); break;
    case 4: {
        double radius = 0.0;
        r = m_tracker->GetCircle(m_auxPoints, &result, &radius, drag);
        break;
    }
    case 16: {
        double t[2] = {};
        r = m_tracker->GetIntersection(&m_auxPoints[0], &m_auxPoints[2], &result, t, drag);
        break;
    }
    case 32: r = m_tracker->GetRectangle(m_auxPoints, m_auxCorners, &result, drag); break;
    case 64: {
        double a = 0.0, b = 0.0, angle = 0.0;
        r = m_tracker->GetEllipse(m_auxPoints, &result, &a, &b, &angle, drag);
        break;
    }
    default: break;
    }
    if (r == BMPX_INPUT_COMPLETE) {
        *point = result;
        if (m_coordinateMode != 0)
            ++m_coordPoints;
        else
            ++m_measurePoints;
        ShowPositionStatus(&result.x);
    }
    // Reached for an unknown mode or a cancelled shape too, so that each successful
    // BeginPointInput is matched by one end.
    m_tracker->EndPointInput();
    return r;
}

int32_t CGeoMeasController::Measure() {
    m_tracker->SetListener(this);
    // The keys are read once, before the first point, and hold for the whole run. Ctrl held down
    // gives an open polygon, otherwise it is closed.
    const bool closedPolygon = utlKeyPressed(VK_CONTROL) == 0;
    const bool easyPolygon = utlKeyPressed(VK_SHIFT) != 0;
    m_coordinateMode = 0;
    // For the polygon kind the points are kept, so that an interrupted outline can be continued.
    if (m_kind != 512) FreePolygon();
    m_tracker->DrawCoordinateSystem();
    if (m_tracker->BeginInput() == 0) return 0;
    // Each pass measures one object, and the run goes on until a step is cancelled or ended. An
    // object that cannot be computed does not stop it.
    while (MeasureStep(closedPolygon, easyPolygon) == BMPX_INPUT_COMPLETE) {
    }
    m_tracker->EndInput();
    return 1;
}

int32_t CGeoMeasController::MeasureStep(bool closedPolygon, bool easyPolygon) {
    // Without this check an unknown kind would need no clicks: ClickStep would report completion
    // at once and the loop in Measure would never end.
    if (PointsNeeded() == 0) return BMPX_INPUT_CANCELLED;
    int32_t r = BMPX_INPUT_COMPLETE;
    if (m_singlePass != 0)
        r = SinglePassStep(closedPolygon, easyPolygon);
    else if (m_kind == 512)
        r = PolygonClickStep(closedPolygon);
    else
        r = ClickStep();
    if (r != BMPX_INPUT_COMPLETE) return r;
    FinishObject(closedPolygon);
    return BMPX_INPUT_COMPLETE;
}

// Index 0 is marked as a point and index 1 as the line from 0 to 1; 2 and 3 repeat this for the
// second pair.
void CGeoMeasController::MarkPoint(const VEC4* points, int32_t index, bool linePairs, BOOL wholeLines) {
    if (linePairs && index % 2 == 1)
        m_tracker->DrawLine(&points[index - 1], &points[index], BMPX_LAYER_MARKS, wholeLines);
    else
        m_tracker->DrawPoint(&points[index], BMPX_LAYER_MARKS);
}

// Starts at m_measurePoints rather than 0, so points left from an interrupted call count towards
// the object. CollectPoint raises the counter, which is why the index is taken before it.
int32_t CGeoMeasController::ClickStep() {
    const int32_t need = PointsNeeded();
    while (m_measurePoints < need) {
        const int32_t index = m_measurePoints;
        const int32_t r = CollectPoint(&m_points[index]);
        if (r != BMPX_INPUT_COMPLETE) return r;
        MarkPoint(m_points, index, hasLinePairs(m_kind), FALSE);
    }
    return BMPX_INPUT_COMPLETE;
}

// The outline has no fixed number of points, so it grows until the input is ended. The return
// value tells MeasureStep whether there is an outline to finish.
int32_t CGeoMeasController::PolygonClickStep(bool closedPolygon) {
    for (;;) {
        VEC4 point = {};
        const int32_t r = CollectPoint(&point);
        if (r == BMPX_INPUT_COMPLETE) {
            try {
                m_polygon.push_back(point);
            } catch (const std::bad_alloc&) {
                ResetInput();
                MessageBeep(0);
                return BMPX_INPUT_CANCELLED;
            }
            // The whole outline is drawn anew with each point, not just its last edge.
            m_tracker->DrawPolygon(m_polygon.data(), unsigned(m_polygon.size()), BMPX_LAYER_MARKS);
            continue;
        }
        if (r != BMPX_INPUT_ENDED) return r;
        // The right button ends the outline, unless it ended an auxiliary
        // shape that is still under way.
        if (m_tracker->GetInputState() > 0) return r;
        // Ending the input before any point leaves nothing to measure; the ended code is passed on
        // and stops the loop in Measure.
        if (m_polygon.empty()) {
            FreePolygon();
            MessageBeep(0);
            return r;
        }
        // The first point is repeated at the end, so three clicks give four points and the drawn
        // outline returns to its start.
        if (closedPolygon) m_polygon.push_back(m_polygon.front());
        return BMPX_INPUT_COMPLETE;
    }
}

// Gets the whole object by one tracker call instead of point by point, so the point mode plays no
// part. Centre, radius, corners and t are thrown away here, because FinishObject computes them
// again from the points, as it does after ClickStep.
int32_t CGeoMeasController::SinglePassStep(bool closedPolygon, bool easyPolygon) {
    ResetInput();
    VEC4* p = m_points;
    VEC4 centre = {};
    double t[2] = {};
    int32_t r = BMPX_INPUT_CANCELLED;
    switch (m_kind) {
    case 1: r = m_tracker->GetPoint(&p[0]); break;
    case 2:
    case 256: r = m_tracker->GetSegment(&p[0], &p[1], &centre, 1); break;
    case 4: {
        double radius = 0.0;
        r = m_tracker->GetCircle(p, &centre, &radius, 1);
        break;
    }
    case 16: r = m_tracker->GetIntersection(&p[0], &p[2], &centre, t, 1); break;
    case 32: {
        VEC4 corners[4] = {};
        r = m_tracker->GetRectangle(p, corners, &centre, 1);
        break;
    }
    case 64: r = m_tracker->GetPolar(&p[0], &p[1], &centre, 1); break;
    case 128: r = m_tracker->GetAngle(&p[0], &p[2], &centre, t, 1); break;
    case 512: {
        VEC4* list = nullptr;
        unsigned count = 0;
        r = m_tracker->GetPolygon(&list, &count, closedPolygon ? 1 : 0, easyPolygon ? 1 : 0, 1);
        if (r == BMPX_INPUT_COMPLETE && list != nullptr) {
            try {
                // The points are copied because the tracker's list is released below.
                m_polygon.assign(list, list + count);
            } catch (const std::bad_alloc&) {
                r = BMPX_INPUT_CANCELLED;
            }
        }
        // The list belongs to this function once GetPolygon returns. It is freed outside the try
        // block, so a failed copy does not leak it.
        if (list != nullptr) GlobalFreePtr(list);
        if (r == BMPX_INPUT_COMPLETE && m_polygon.empty()) r = BMPX_INPUT_CANCELLED;
        break;
    }
    default: break;
    }
    // Sets the counter as if the points had been clicked. The polygon is left out, as its number
    // of points is open.
    if (r == BMPX_INPUT_COMPLETE && m_kind != 512) m_measurePoints = PointsNeeded();
    return r;
}

// The common end of all input ways. The order matters: the drawing and the row come first and
// LabelResult last, since that closes the history entry and records the overlay position behind
// everything drawn for this object.
void CGeoMeasController::FinishObject(bool closedPolygon) {
    m_tracker->ClearLayers(kAuxiliaryLayers);
    const bool polygon = m_kind == 512;
    const VEC4* points = polygon ? m_polygon.data() : m_points;
    const uint32_t count = polygon ? uint32_t(m_polygon.size()) : uint32_t(PointsNeeded());
    GeoMeasResult result;
    if (GeoMeasCompute(m_kind, points, count, closedPolygon, m_tracker->IsCounterClockwise() == 1, &result) == 0) {
        // Points that give no result, such as a circle that cannot be computed, are dropped with a
        // beep, and no row, drawing or history entry is made.
        MessageBeep(0);
        ResetInput();
        return;
    }
    const int mask = BMPX_LAYER_RESULTS;
    switch (m_kind) {
    case 1: m_tracker->DrawPoint(&points[0], mask); break;
    case 2:
    case 256: m_tracker->DrawSegment(&points[0], &points[1], &result.centre, mask); break;
    case 4: m_tracker->DrawCircle(points, &result.centre, result.radius, mask); break;
    case 16: m_tracker->DrawIntersection(&points[0], &points[2], &result.centre, result.t, mask); break;
    case 32: m_tracker->DrawRectangle(result.corners, points, &result.centre, mask); break;
    case 64: m_tracker->DrawPolar(&points[0], &points[1], &result.reference, mask); break;
    case 128: m_tracker->DrawAngle(&points[0], &points[2], &result.centre, result.t, mask); break;
    case 512: m_tracker->DrawPolygon(points, count, mask); break;
    default: break;
    }
    const DWORD colour = m_tracker->GetMarkColour();
    const char* name = m_tracker->GetImageName();
    const double* v = result.values;
    int row = int(m_lastRow);
    // The values are passed as separate arguments, so each possible count needs its own call.
    switch (result.valueCount) {
    case 1: AppendMeasRow(&m_table, m_displayFlags, &row, m_kind, m_image, colour, name, v[0]); break;
    case 2: AppendMeasRow(&m_table, m_displayFlags, &row, m_kind, m_image, colour, name, v[0], v[1]); break;
    case 3: AppendMeasRow(&m_table, m_displayFlags, &row, m_kind, m_image, colour, name, v[0], v[1], v[2]); break;
    case 4:
        AppendMeasRow(&m_table, m_displayFlags, &row, m_kind, m_image, colour, name, v[0], v[1], v[2], v[3]);
        break;
    case 6:
        AppendMeasRow(&m_table, m_displayFlags, &row, m_kind, m_image, colour, name, v[0], v[1], v[2], v[3], v[4],
                      v[5]);
        break;
    case 7:
        AppendMeasRow(&m_table, m_displayFlags, &row, m_kind, m_image, colour, name, v[0], v[1], v[2], v[3], v[4],
                      v[5], v[6]);
        break;
    default: break;
    }
    // The row number comes back through row, and LabelResult prints it and then raises it, so it
    // must be stored before that call.
    m_lastRow = uint32_t(row);
    LabelResult(&result.label, mask);
    m_tracker->NextMarkColour();
    ResetInput();
}
