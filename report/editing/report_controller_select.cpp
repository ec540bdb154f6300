// A press on a component: the selection rules (Shift takes a selected one
// out, Ctrl makes it the primary one, a second press changes nothing),
// then moving the selection as far as the rights allow. A detail zoom that
// is moved keeps the pointer on its source picture.
#include "report_controller.h"

#include "detail_zoom.h"
#include "edit_rights.h"
#include "report_model.h"
#include "selection_status.h"
#include "report_accessors.h"

BOOL CZylReportController::moveAllowedForSelection(const CODComponent& component) const {
    const CZylReportModel* model = GetModel();
    if (!model) return FALSE;
    if (model->GetEditFlag()) return TRUE;
    return repRightAllowed(*model, component, CODEditProperties::CanMove) && repSetUnfixed(*model, GetSelection());
}

void CZylReportController::trackZoom(CODComponent* component, BOOL moving, POINT device) {
    auto* zoom = dynamic_cast<CZylReportZoomComponent*>(component);
    if (!zoom) return;
    m_trackedZoom = zoom;
    m_trackedZoomMoving = moving;
    m_zoomGrip = RECT{0, 0, 0, 0};
    ClipCursorToZoomSource(device, moving);
}

BOOL CZylReportController::SelectAtPoint(UINT flags, POINT device, int press) {
    const CZylReportModel* model = GetModel();
    POINT logical = device;
    DPtoLP(&logical);
    CODComponent* component = HitTestComponent(logical);
    if (!model || !component) return FALSE;
    CODComponentSet& selection = GetSelection();
    const bool shift = (flags & kODShift) != 0, control = (flags & kODControl) != 0;
    CODComponentSet changed;
    bool handled = false;
    if (repSelectAllowed(*model, *component)) {
        const int count = selection.GetSize();
        CODComponent* const last = count > 0 ? selection.GetAt(count - 1) : nullptr;
        if (count == 0) {
            selection.Add(component);
            changed.Add(component);
        } else if (!IsSelected(component)) {
            if (!shift && !control) {
                changed = selection;
                selection.RemoveAll();
            } else {
                changed.Add(last);
            }
            selection.Add(component);
            changed.Add(component);
        } else if (control) {
            if (component != last) {
                changed.Add(last);
                selection.Remove(component);
                selection.Add(component);
                changed.Add(component);
            }
        } else if (press != 1) {
            handled = true;
        } else if (shift) {
            selection.Remove(component);
            changed.Add(component);
            if (component == last && count > 1) changed.Add(selection.GetAt(selection.GetSize() - 1));
            SetState(OD_STATE_IDLE);
        } else {
            SetPressedOnSelection(component);
        }
    }
    if (changed.GetSize() > 0) {
        OnSelectionChange(changed);
        if (HWND edit = GetEditWindow())
            ::RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    if (press == 1 && GetState() == OD_STATE_IDLE && moveAllowedForSelection(*component)) {
        // A detail zoom moves inside its source picture, the pointer kept there.
        if (dynamic_cast<CZylReportZoomComponent*>(component) || !CanDragDrop()) {
            trackZoom(component, TRUE, device);
            SetState(OD_STATE_MOVE);
            return TRUE;
        }
        StartDragDrop();
        return TRUE;
    }
    // In the kit's rotate mode the press turns the selection.
    if (press == 1 && GetState() != OD_STATE_IDLE && rotateAllowedForSelection(*component)) {
        SetState(kStateRotate);
        return TRUE;
    }
    return changed.GetSize() > 0 || handled;
}

void CZylReportController::UpdateSelectionDisplay(const CODComponentSet& changed) {
    repUpdateSelectionStatus(repGetCurrentDoc(TRUE));
    CODController::UpdateSelectionDisplay(changed);
}
