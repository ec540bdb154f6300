// Presses on handles and on the segments of lines: moving a point of a
// line, the line's point operation, sizing (a detail zoom keeps the
// pointer on its source picture) and adding a point on a segment.
#include "report_controller.h"

#include "detail_zoom.h"
#include "edit_rights.h"
#include "image_frame.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_viewport.h"

#include <zylmath/geometry2d.h>

#include <algorithm>

BOOL CZylReportController::StartHandleDrag(UINT flags, POINT device, int press) {
    const CZylReportModel* model = GetModel();
    if (!model || press != 1 || (GetState() != OD_STATE_IDLE && GetState() != 3)) return FALSE;
    CODComponent* component = nullptr;
    const int handle = HitTestHandle(device, &component);
    if (handle < 0 || !component) return FALSE;
    killClickTimer();
    SetHandle(handle);
    if (GetSelection().GetSize() == 1 && pointsEditable(*component, TRUE)) {
        if ((flags & kODControl) && OffersPointOperation(component)) {
            RunPointOperation(component, handle);
            return TRUE;
        }
        const auto* link = dynamic_cast<const CODLinkComponent*>(component);
        const bool end = link && (handle == 0 || handle == link->GetPointCount() - 1);
        SetState(end ? OD_STATE_MOVE_LINK_END : OD_STATE_MOVE_POINT);
        return TRUE;
    }
    if (!repRightAllowedUnfixed(*model, *component, CODEditProperties::CanResize)) return FALSE;
    trackZoom(component, FALSE, device);
    SetState(OD_STATE_SIZE);
    return TRUE;
}

BOOL CZylReportController::InsertPointOnSegment(UINT flags, POINT device, int press) {
    if (press != 1 || !(flags & kODControl) || !(flags & kODShift)) return FALSE;
    POINT logical = device;
    DPtoLP(&logical);
    int first = -1;
    CODComponent* component = HitTestLineSegment(logical, &first);
    const auto* line = dynamic_cast<const CODLineComponent*>(component);
    if (!line || !AcceptsNewPoints(line) || !pointsEditable(*line, FALSE)) return FALSE;
    // The closing segment of an outline runs from the last point to the first.
    const int next = first + 1 < line->GetPointCount() ? first + 1 : 0;
    const POINT a = line->GetTransform().Apply(POINT(line->GetPoint(first)));
    const POINT b = line->GetTransform().Apply(POINT(line->GetPoint(next)));
    const VEC4 p0{double(a.x), double(a.y), 0, 1}, p1{double(b.x), double(b.y), 0, 1};
    const VEC4 q{double(logical.x), double(logical.y), 0, 1};
    VEC4 foot{};
    matCalcDistanceToLine(&p0, &p1, &q, &foot);
    int32_t x = 0, y = 0;
    polyMakeInt(&foot, &x, &y);
    InsertPoint(component, first + 1, POINT{x, y});
    return TRUE;
}

void CZylReportController::ClipCursorToZoomSource(POINT device, BOOL moving) {
    // A tracked zoom's source becomes the zoom source; without one the
    // zoom tool's source frame keeps the pointer.
    if (m_trackedZoom) {
        m_zoomSourceFrame = m_trackedZoom->GetSource();
        if (!m_zoomSourceFrame) repThrowError(1001, 5140041);
    } else if (!m_zoomSourceFrame) {
        repThrowError(1001, 5140042);
    }
    if (moving && !m_trackedZoom) repThrowError(1001, 5140043);
    CZylReportImage* source = m_zoomSourceFrame;
    CZylReportImageComponent* picture = source->GetPicture();
    HWND window = GetWindow();
    if (!picture || !window) return;
    RECT frame{};
    ::GetWindowRect(window, &frame);
    auto toScreen = [&](const CRect& logical) {
        POINT a = logical.TopLeft(), b = logical.BottomRight();
        LPtoDP(&a);
        LPtoDP(&b);
        return CRect(std::min(a.x, b.x) + frame.left, std::min(a.y, b.y) + frame.top, std::max(a.x, b.x) + frame.left,
                     std::max(a.y, b.y) + frame.top);
    };
    CRect r = toScreen(picture->GetBounds());
    if (moving) {
        // The whole zoom stays on the picture: the pointer keeps its
        // distances from the zoom's edges, taken at the first call of a drag.
        if (m_zoomGrip.left == 0 && m_zoomGrip.top == 0 && m_zoomGrip.right == 0 && m_zoomGrip.bottom == 0) {
            const CRect zoom = toScreen(m_trackedZoom->GetBounds());
            const POINT at{device.x + frame.left, device.y + frame.top};
            m_zoomGrip = RECT{at.x - zoom.left, at.y - zoom.top, zoom.right - at.x, zoom.bottom - at.y};
        }
        r.left += m_zoomGrip.left;
        r.top += m_zoomGrip.top;
        r.right -= m_zoomGrip.right;
        r.bottom -= m_zoomGrip.bottom;
    }
    confineToScreen(r);
}
