// The pointer's shape while the mouse moves with no button held: sizing
// arrows over the handles, the arrow elsewhere. Programs choose their own
// shapes in the three steps.
#include "drawkit/controller.h"

void CODController::UpdatePointer(UINT flags, POINT device) {
    followRotateMode(device);
    if (SetHandleCursor(flags, device) || SetPointCursor(flags, device) || SetCursorForPoint(flags, device)) return;
    SetCursorById(kArrowCursor);
}

UINT CODController::GetSizingCursor(int handle) {
    // NW-SE, N-S, NE-SW, W-E, then again from the opposite corner.
    static constexpr UINT kArrows[4] = {32642, 32645, 32643, 32644};
    return handle >= 0 && handle <= 7 ? kArrows[handle % 4] : 0;
}

BOOL CODController::SetHandleCursor(UINT, POINT device) {
    CODComponent* component = nullptr;
    const int handle = HitTestHandle(device, &component);
    if (handle < 0) return FALSE;
    const bool points = m_selection.GetSize() == 1 && CanEditPoints(component);
    SetCursorById(points ? kArrowCursor : GetSizingCursor(handle));
    return TRUE;
}

BOOL CODController::SetPointCursor(UINT, POINT) { return FALSE; }

BOOL CODController::SetCursorForPoint(UINT, POINT) { return FALSE; }
