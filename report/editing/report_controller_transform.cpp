// Moving, lining up and sizing components on the report page.
#include "report_controller.h"

#include "detail_zoom.h"
#include "image_frame.h"

namespace {

// The set without the detail zooms whose source frame it holds.
CODComponentSet withoutFollowingZooms(const CODComponentSet& set) {
    CODComponentSet kept;
    for (int i = 0; i < set.GetSize(); ++i) {
        const auto* zoom = dynamic_cast<const CZylReportZoomComponent*>(set.GetAt(i));
        const CODComponent* source = zoom ? static_cast<const CODComponent*>(zoom->GetSource()) : nullptr;
        if (!source || set.Find(source) < 0) kept.Add(set.GetAt(i));
    }
    return kept;
}

}  // namespace

CODCommand* CZylReportController::MoveComponents(CODComponentSet& set, int dx, int dy) {
    CODComponentSet moved = withoutFollowingZooms(set);
    return CODController::MoveComponents(moved, dx, dy);
}

CODCommand* CZylReportController::AlignComponents(CODComponentSet& set, int mode) {
    // The primary component, the last one, lines the others up; a zoom
    // that follows it lines up nothing.
    CODComponentSet aligned = withoutFollowingZooms(set);
    if (set.GetSize() > 0 && aligned.Find(set.GetAt(set.GetSize() - 1)) < 0) return nullptr;
    return CODController::AlignComponents(aligned, mode);
}

CODCommand* CZylReportController::ScaleComponents(CODComponentSet& set, float sx, float sy, int handle) {
    CODComponentSet scaled = withoutFollowingZooms(set);
    return CODController::ScaleComponents(scaled, sx, sy, handle);
}

BOOL CZylReportController::AutoScroll(POINT device, UINT flags) {
    if (!m_confined) return CODController::AutoScroll(device, flags);
    // While the pointer is kept on a source picture the window scrolls only
    // with the pointer on that picture, and the pointer is kept anew on
    // the picture's new place.
    const CZylReportImage* frame = m_trackedZoom ? m_trackedZoom->GetSource() : m_zoomSourceFrame;
    const CZylReportImageComponent* picture = frame ? frame->GetPicture() : nullptr;
    POINT logical = device;
    DPtoLP(&logical);
    if (!picture || !picture->GetBounds().PtInRect(logical)) return FALSE;
    const BOOL scrolled = CODController::AutoScroll(device, flags);
    ClipCursorToZoomSource(device, m_trackedZoom ? m_trackedZoomMoving : FALSE);
    return scrolled;
}
