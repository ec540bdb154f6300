// Defining a user coordinate system: the defining points are entered like
// measurement points (in the base system), then the construction of the
// kind builds the new system, which is pushed onto the tracker's stack.
#include "meas_controller.h"

#include <pixutil/geometry.h>
#include <zylmath/matrix4.h>


namespace {

// Kinds whose points come in pairs that form lines, and whether those
// lines are marked across the whole image.
bool coordLinePairs(uint32_t kind) { return kind == 2 || kind == 4 || kind == 8 || kind == 16 || kind == 32; }
// Kinds 2 and 4 also collect a pair but get FALSE here, so MarkPoint draws their line without the
// whole-line flag.
BOOL coordWholeLines(uint32_t kind) { return kind == 8 || kind == 16 || kind == 32 ? TRUE : FALSE; }

}  // namespace

// The points must already lie in m_coordinatePoints, including p[0] for kinds 128 and 512, which
// ask for no clicks. An unlisted kind leaves ok at 0, so the tracker's system is not touched.
int32_t CGeoMeasController::BuildCoordinateSystem() {
    double m[16];
    double inverse[16];
    const VEC4* p = m_coordinatePoints;
    VEC4 point = {0.0, 0.0, 0.0, 1.0};
    int32_t ok = 0;
    switch (m_coordKind) {
    case 1: ok = geoxGetCoordParallelShift(m, inverse, &p[0]); break;
    // Kinds 2 and 4 pass the same two points and differ only in the last argument.
    case 2: ok = geoxGetMatrixFromSegment(m, inverse, &p[0], &p[1], 1); break;
    case 4: ok = geoxGetMatrixFromSegment(m, inverse, &p[0], &p[1], 0); break;
    case 8: ok = geoxGetMatrixPerpendicular(m, inverse, &p[0], &p[1], &p[2]); break;
    case 16: ok = geoxGetMatrixParallelLine(m, inverse, &p[0], &p[1], &p[2]); break;
    // The four points are two lines, p[0]-p[1] and p[2]-p[3], each passed by its first point.
    case 32: ok = geoxGetMatrixIntersect(m, inverse, &p[0], &p[2]); break;
    case 64:
        // The call works on a copy, so the stored point stays as it was entered.
        point = p[0];
        ok = geoxGetMatrixFromRotate(m, inverse, &point);
        break;
    case 128:
    case 512:
        point = p[0];
        ok = geoxGetCoordParallelShift(m, inverse, &point);
        break;
    default: break;
    }
    // m and inverse are not initialised above, so they may be used only after a construction
    // reports success.
    if (ok != 0) m_tracker->SetCoordSys(m, inverse);
    return ok;
}

// A call that stops early does not reset m_coordPoints itself, so the next call can go on at the
// following point. *changed becomes 1 only when a system was popped or built.
int32_t CGeoMeasController::DefineCoordinateSystem(int32_t* changed) {
    int32_t unused = 0;
    if (changed == nullptr) changed = &unused;
    *changed = 0;
    m_tracker->SetListener(this);
    m_coordinateMode = 1;
    if (m_coordKind == BMPX_COORDSYS_PREVIOUS) {
        m_tracker->ClearLayers(BMPX_LAYER_INPUT | BMPX_LAYER_MARKS);
        m_coordPoints = 0;
        m_tracker->PopCoordSys();
        *changed = 1;
        m_tracker->DrawCoordinateSystem();
        return BMPX_INPUT_COMPLETE;
    }
    const int32_t need = CoordPointsNeeded();
    if (need < 0) return -1;
    double identity[16];
    matLoadIdentityMatrix4(identity);
    // The identity has to be in force before the first point is entered, or the points would be
    // read in the current user system.
    m_tracker->SetCoordSys(identity, identity);
    m_tracker->DrawCoordinateSystem();
    if (m_tracker->BeginCoordInput() == 0) return -1;
    int32_t r = BMPX_INPUT_COMPLETE;
    if (m_coordKind == BMPX_COORDSYS_IMAGE_CENTRE) {
        if (m_tracker->GetImagePoint(&m_coordinatePoints[0], 2) == 0) r = -1;
    } else if (m_coordKind == BMPX_COORDSYS_IMAGE) {
        m_coordinatePoints[0] = {0.0, 0.0, 0.0, 1.0};
    }
    while (r == BMPX_INPUT_COMPLETE && m_coordPoints < need) {
        // CollectPoint raises m_coordPoints itself, as m_coordinateMode is 1, so the slot is noted
        // before the call and marked after it.
        const int32_t index = m_coordPoints;
        r = CollectPoint(&m_coordinatePoints[index]);
        if (r == BMPX_INPUT_COMPLETE)
            MarkPoint(m_coordinatePoints, index, coordLinePairs(m_coordKind), coordWholeLines(m_coordKind));
    }
    if (r == BMPX_INPUT_COMPLETE) {
        if (BuildCoordinateSystem() != 0) {
            m_tracker->SetCalibrated(m_calibration);
            m_tracker->SetYAxisDown(m_topLeft);
            *changed = 1;
        } else {
            MessageBeep(0);
        }
        m_tracker->ClearLayers(BMPX_LAYER_INPUT | BMPX_LAYER_MARKS);
        m_coordPoints = 0;
    }
    m_tracker->EndCoordInput();
    if (r == BMPX_INPUT_COMPLETE) m_tracker->PushCoordSys();
    m_tracker->DrawCoordinateSystem();
    return r;
}
