// The controller's mouse and key handling: selecting, moving, sizing and
// the rubber band, with the feedback drawn while the button is held.
#include "drawkit/controller.h"

#include "drawkit/link.h"
#include "drawkit/model.h"
#include "drawkit/viewport.h"

#include <algorithm>
#include <cmath>

void CODController::OnLButtonDown(UINT flags, CPoint point) {
    // The page takes the keys (Escape ends a drag).
    if (HWND window = GetWindow(); window && ::GetFocus() != window) ::SetFocus(window);
    m_anchorDevice = point;
    m_anchorLogical = point;
    DPtoLP(&m_anchorLogical);
    m_lastPoint = point;
    if (IsDrawingState(m_state)) {
        pressDrawingTool(flags);
        return;
    }
    followRotateMode(point);
    if (m_state != OD_STATE_IDLE && m_state != kStateRotateReady) return;
    m_pressedOnSelection = nullptr;
    if (StartHandleDrag(flags, point, 1) || InsertPointOnSegment(flags, point, 1) || SelectAtPoint(flags, point, 1)) {
        beginDrag();
        return;
    }
    if (!(flags & (kODShift | kODControl))) ClearSelection();
    m_state = OD_STATE_RUBBER_BAND;
    BeginTracking();
}

// The steps of a press choose a state; the drags among them start here.
void CODController::beginDrag() {
    const bool drag = m_state == OD_STATE_MOVE || m_state == OD_STATE_SIZE || m_state == OD_STATE_MOVE_POINT ||
                      m_state == OD_STATE_MOVE_LINK_END || m_state == kStateRotate;
    if (!drag || m_tracking) return;
    m_startBounds = GetSelectionBounds();
    BeginTracking();
}

BOOL CODController::StartHandleDrag(UINT flags, POINT device, int press) {
    if (press != 1 || (m_state != OD_STATE_IDLE && m_state != kStateRotateReady)) return FALSE;
    CODComponent* component = nullptr;
    m_handle = HitTestHandle(device, &component);
    if (m_handle < 0) return FALSE;
    if (!CanEditPoints(component) || m_selection.GetSize() != 1) {
        m_state = OD_STATE_SIZE;
        return TRUE;
    }
    if ((flags & kODControl) && OffersPointOperation(component)) {
        RunPointOperation(component, m_handle);
        return TRUE;
    }
    // A link's ends are where it meets the components it joins.
    const auto* link = dynamic_cast<const CODLinkComponent*>(component);
    const int last = link ? link->GetPointCount() - 1 : -1;
    m_state = link && (m_handle == 0 || m_handle == last) ? OD_STATE_MOVE_LINK_END : OD_STATE_MOVE_POINT;
    return TRUE;
}

BOOL CODController::InsertPointOnSegment(UINT, POINT, int) { return FALSE; }

BOOL CODController::SelectAtPoint(UINT flags, POINT device, int press) {
    POINT logical = device;
    DPtoLP(&logical);
    CODComponent* component = HitTestComponent(logical);
    if (!component) return FALSE;
    const bool adding = (flags & (kODShift | kODControl)) != 0;
    if (!IsSelected(component)) {
        Select(component, adding);
    } else if ((flags & kODShift) && !(flags & kODControl)) {
        // Shift on a selected component takes it out of the selection.
        Deselect(component);
        return TRUE;
    } else if (!(flags & kODControl)) {
        m_pressedOnSelection = component;
    } else {
        // Ctrl on a selected component makes it the primary (last) one.
        m_selection.Remove(component);
        m_selection.Add(component);
        CODComponentSet changed;
        changed.Add(component);
        OnSelectionChange(changed);
    }
    if (press == 1) m_state = m_state == kStateRotateReady ? kStateRotate : OD_STATE_MOVE;
    return TRUE;
}

void CODController::OnMouseMove(UINT flags, CPoint point) {
    if (!m_tracking) {
        if (m_state == OD_STATE_IDLE || m_state == kStateRotateReady) UpdatePointer(flags, point);
        return;
    }
    // Between the clicks of a point-collecting tool no button is held:
    // passing the edge does not scroll.
    if (!IsCollectingState(m_state) && AutoScroll(point, flags)) {
        // The window was drawn anew: the feedback drawn before is gone.
        if (HWND window = GetWindow()) ::UpdateWindow(window);
        m_feedbackShown = false;
    }
    m_lastPoint = point;
    if (IsDrawingState(m_state))
        moveDrawingTool(flags, point);
    else
        DrawFeedback(point);
}

void CODController::OnLButtonUp(UINT flags, CPoint point) {
    if (IsDrawingState(m_state)) {
        releaseDrawingTool(flags, point);
        return;
    }
    if (!m_tracking) return;
    EndTracking();
    const int state = m_state;
    m_state = OD_STATE_IDLE;
    switch (state) {
        case OD_STATE_MOVE: finishMove(flags, point); break;
        case OD_STATE_SIZE: finishSize(flags, point); break;
        case OD_STATE_RUBBER_BAND: finishRubberBand(point); break;
        case OD_STATE_MOVE_POINT:
        case OD_STATE_MOVE_LINK_END: finishPoint(flags, point); break;
        case kStateRotate: finishRotate(point); break;
        default: break;
    }
}

// The right button ends a tool that collects points with the shape of
// them; an armed tool ends without inserting anything.
void CODController::OnRButtonUp(UINT flags, CPoint point) {
    if (IsCollectingState(m_state))
        OnDrawingRightButtonUp(flags, point);
    else if (IsArmedState(m_state))
        EndDrawingTool();
}

void CODController::OnLButtonDblClk(UINT flags, CPoint point) {
    if (IsCollectingState(m_state)) OnDrawingDoubleClick(flags, point);
}

// The kit itself does nothing more on the timer; programs add their steps.
void CODController::OnTimer(UINT_PTR) {}

// Escape gives up a drag or a drawing: nothing changes.
void CODController::OnKeyDown(UINT key, UINT, UINT) {
    if (key == VK_ESCAPE && (m_tracking || IsDrawingState(m_state))) OnCancelMode();
    if (key == VK_DELETE) DeleteSelection();
}

void CODController::OnCancelMode() {
    if (IsDrawingState(m_state)) {
        EndDrawingTool();
        return;
    }
    if (!m_tracking) return;
    EndTracking();
    m_state = OD_STATE_IDLE;
}

// ---- tracking ----

void CODController::BeginTracking() {
    m_tracking = true;
    m_feedbackShown = false;
    if (HWND window = GetWindow()) ::SetCapture(window);
}

void CODController::EndTracking() {
    EraseFeedback();
    m_tracking = false;
    if (GetWindow() && ::GetCapture() == GetWindow()) ::ReleaseCapture();
}

void CODController::SetAnchorLogical(POINT logical) {
    m_anchorLogical = logical;
    m_anchorDevice = logical;
    LPtoDP(&m_anchorDevice);
}

CPoint CODController::movedDelta(UINT flags, POINT device) const {
    return snappedDelta(m_anchorLogical, m_startBounds, flags, device);
}

// How far components of the bounds move when the pointer went from the
// logical anchor to the device point (Shift: along a straight line).
CPoint CODController::snappedDelta(POINT anchor, const CRect& bounds, UINT flags, POINT device) const {
    POINT logical = device;
    DPtoLP(&logical);
    if (flags & kODShift) logical = ConstrainPoint(anchor, logical);
    const CPoint raw(logical.x - anchor.x, logical.y - anchor.y);
    // With the grid on, the corner lands on a grid crossing.
    const POINT corner{bounds.left + raw.x, bounds.top + raw.y};
    const POINT snapped = SnapPoint(corner);
    return CPoint(snapped.x - bounds.left, snapped.y - bounds.top);
}

void CODController::scaleFactors(POINT logical, float* sx, float* sy) const {
    const CRect& b = m_startBounds;
    auto factor = [](LONG moved, LONG fixed, LONG span, bool grows) -> float {
        if (span == 0) return 1.0f;
        return float(grows ? moved - fixed : fixed - moved) / float(span);
    };
    const int h = m_handle;
    *sx = h == 1 || h == 5 ? 1.0f : factor(logical.x, h >= 2 && h <= 4 ? b.left : b.right, b.Width(), h >= 2 && h <= 4);
    *sy = h == 3 || h == 7 ? 1.0f : factor(logical.y, h >= 4 && h <= 6 ? b.top : b.bottom, b.Height(), h >= 4 && h <= 6);
}

void CODController::finishMove(UINT flags, POINT device) {
    CODComponent* const pressed = m_pressedOnSelection;
    m_pressedOnSelection = nullptr;
    const CPoint delta = movedDelta(flags, device);
    if (delta.x == 0 && delta.y == 0) {
        if (pressed && m_selection.GetSize() > 1) Select(pressed, FALSE);
        return;
    }
    CODComponentSet set = m_selection;
    MoveComponents(set, delta.x, delta.y);
}

void CODController::finishSize(UINT, POINT device) {
    // The points of a line are no sizing handles.
    if (m_handle > 7) return;
    POINT logical = device;
    DPtoLP(&logical);
    logical = SnapPoint(logical);
    float sx = 1, sy = 1;
    scaleFactors(logical, &sx, &sy);
    CODComponentSet set = m_selection;
    ScaleComponents(set, sx, sy, m_handle);
}

void CODController::finishRubberBand(POINT device) {
    POINT end = device;
    DPtoLP(&end);
    const CRect band(std::min(m_anchorLogical.x, end.x), std::min(m_anchorLogical.y, end.y),
                     std::max(m_anchorLogical.x, end.x), std::max(m_anchorLogical.y, end.y));
    const CODModel* model = GetKitModel();
    if (!model) return;
    CODComponentSet changed;
    for (int i = 0; i < model->GetComponentCount(); ++i) {
        CODComponent* component = model->GetComponent(i);
        const CRect r = component->GetBounds();
        if (!component->IsVisible() || !IsHitTested(component) || IsSelected(component)) continue;
        if (r.left >= band.left && r.right <= band.right && r.top >= band.top && r.bottom <= band.bottom) {
            m_selection.Add(component);
            changed.Add(component);
        }
    }
    if (changed.GetSize() > 0) OnSelectionChange(changed);
}
