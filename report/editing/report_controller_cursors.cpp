// The pointer's shape over the page: what a press there would do, as the
// rights of the page and of the component under the pointer allow.
#include "report_controller.h"

#include "edit_rights.h"
#include "image_frame.h"
#include "insert_tools.h"
#include "record_component.h"
#include "report_model.h"

namespace {

// The frame under the point: the hit frame, or a hit record's frame there.
CZylReportImage* frameAt(CODComponent* hit, POINT logical) {
    if (auto* frame = dynamic_cast<CZylReportImage*>(hit)) return frame;
    if (auto* record = dynamic_cast<CZylReportRecord*>(hit)) return record->HitTestImage(logical.x, logical.y);
    return nullptr;
}

// The picture shows only a part of its image.
bool showsPartOfImage(const CZylReportImageComponent& picture) {
    const CRect part = picture.GetBounds();
    // One dimension is enough: a picture 300 wide and 100 high in bounds of 200 by 100 counts as
    // partly shown.
    return picture.GetPictureWidth() > part.Width() || picture.GetPictureHeight() > part.Height();
}

}  // namespace

// The component must have editable points and carry both the right to edit them and the right to
// move; fixedRule only picks which rights check is asked.
BOOL CZylReportController::pointsEditable(const CODComponent& component, BOOL fixedRule) const {
    const CZylReportModel* model = GetModel();
    if (!model || !CanEditPoints(&component)) return FALSE;
    if (fixedRule)
        return repRightAllowedUnfixed(*model, component, kRightEditPoints) &&
               repRightAllowedUnfixed(*model, component, CODEditProperties::CanMove);
    return repRightAllowed(*model, component, kRightEditPoints) &&
           repRightAllowed(*model, component, CODEditProperties::CanMove);
}

// TRUE means the pointer was dealt with for the component hit. FALSE comes back off all
// components, with the arrow already set, or where a right is missing, with the shape left as it
// was.
BOOL CZylReportController::SetCursorForPoint(UINT, POINT device) {
    const CZylReportModel* model = GetModel();
    POINT logical = device;
    DPtoLP(&logical);
    CODComponent* hit = HitTestComponent(logical);
    const int state = GetState();
    // The zoom tool on a record stays armed wherever the pointer goes.
    const bool zoomOnRecord = state == kStateZoomArmed && m_zoomSourceRecord;
    if (!model || !hit) {
        // Off every component the state falls back to idle, which also disarms an armed pan.
        if (!zoomOnRecord) SetState(OD_STATE_IDLE);
        SetCursorById(kArrowCursor);
        return FALSE;
    }
    if (zoomOnRecord) {
        // Asks the armed record, not the component hit, so the pictures of other records get the
        // arrow.
        const CZylReportImage* frame = m_zoomSourceRecord->HitTestImage(logical.x, logical.y);
        const CZylReportImageComponent* picture = frame ? frame->GetPicture() : nullptr;
        SetCursorById(picture && picture->GetBounds().PtInRect(logical) ? kRepPlaceCursor : kArrowCursor);
        return TRUE;
    }
    // An armed pan goes on to the checks below just as idle does, so that it is offered or dropped
    // anew at each point.
    if (state != OD_STATE_IDLE && state != kStatePanArmed) {
        if (!repRightAllowedUnfixed(*model, *hit, CODEditProperties::CanRotate)) return FALSE;
        SetCursorById(kCursorRotate);
        return TRUE;
    }
    if (!repRightAllowed(*model, *hit, CODEditProperties::CanMove)) return FALSE;
    const CZylReportImage* frame = frameAt(hit, logical);
    const CZylReportImageComponent* picture = frame ? frame->GetPicture() : nullptr;
    // The command is sent, not posted: it has been handled before TRUE is returned, and the idle
    // state set below must not follow it.
    if (picture && picture->GetBounds().PtInRect(logical) && m_panOffer && IsSelected(hit) &&
        showsPartOfImage(*picture) && GetWindow()) {
        ::SendMessage(GetWindow(), WM_COMMAND, kPanCommand, 0);
        return TRUE;
    }
    SetState(OD_STATE_IDLE);
    SetCursorById(kCursorComponent);
    return TRUE;
}

BOOL CZylReportController::SetHandleCursor(UINT flags, POINT device) {
    const CZylReportModel* model = GetModel();
    if (!model || (GetState() != OD_STATE_IDLE && GetState() != 3)) return FALSE;
    CODComponent* component = nullptr;
    const int handle = HitTestHandle(device, &component);
    if (handle < 0 || !component) return FALSE;
    // Tested before the resize right, so a single selected component with editable points shows
    // point cursors on its handles even if it may not be resized.
    if (GetSelection().GetSize() == 1 && pointsEditable(*component, FALSE)) {
        const bool operation = (flags & kODControl) && OffersPointOperation(component);
        SetCursorById(operation ? kCursorPointOperation : kCursorPoint);
        return TRUE;
    }
    if (!repRightAllowedUnfixed(*model, *component, CODEditProperties::CanResize)) return FALSE;
    // A handle without a sizing cursor still counts as dealt with; the shape just stays.
    if (const UINT arrow = GetSizingCursor(handle)) SetCursorById(arrow);
    return TRUE;
}

BOOL CZylReportController::SetPointCursor(UINT flags, POINT device) {
    if (!(flags & kODControl)) return FALSE;
    POINT logical = device;
    DPtoLP(&logical);
    int segment = -1;
    CODComponent* line = HitTestLineSegment(logical, &segment);
    if (!line) return FALSE;
    // Ctrl alone over a line segment asks for no rights; only inserting a point, with Shift added,
    // does.
    if (!(flags & kODShift)) {
        SetCursorById(kCursorOutline);
        return TRUE;
    }
    // A line that refuses new points gives FALSE here and does not fall back to the outline
    // cursor.
    if (!AcceptsNewPoints(line) || !pointsEditable(*line, FALSE)) return FALSE;
    SetCursorById(kCursorInsertPoint);
    return TRUE;
}
