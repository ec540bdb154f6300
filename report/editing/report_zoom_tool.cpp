// The detail-zoom tool: a marked area of a frame's picture, magnified in a
// new frame beside it and joined to it by two connectors.
#include "report_controller.h"

#include "detail_zoom.h"
#include "image_frame.h"
#include "insert_tools.h"
#include "record_component.h"

#include <memory>

namespace {
constexpr int kZoomPressed = 59;

// Frees what the zoom made for the page but the page never took.
struct LooseParts {
    CODComponentSet parts;
    bool kept = false;
    ~LooseParts() {
        if (kept) return;
        for (int i = 0; i < parts.GetSize(); ++i)
            if (!parts.GetAt(i)->GetParent()) delete parts.GetAt(i);
    }
};
}  // namespace

// On a record the zoom goes to the frame that the press hits; a press
// beside every frame ends the tool.
void CZylReportController::OnZoomToolDown(CPoint point) {
    if (m_zoomSourceRecord) {
        POINT at = point;
        DPtoLP(&at);
        m_zoomSourceFrame = m_zoomSourceRecord->HitTestImage(at.x, at.y);
        if (!m_zoomSourceFrame || !m_zoomSourceFrame->GetPicture()) {
            CancelZoomTool();
            return;
        }
        ConfinePointer(m_zoomSourceFrame->GetPicture()->GetBounds());
    }
    SetState(kZoomPressed);
}

void CZylReportController::placeZoom(const CRect& area) {
    CZylReportImage* const source = m_zoomSourceFrame;
    if (!source) return;
    auto zoom = std::make_unique<CZylReportZoomComponent>();
    LooseParts made;
    zoom->CreateFromImage(source, area, made.parts);
    zoom->Create();
    KeepInsidePage(zoom.get());
    CODComponentSet set;
    set.Add(zoom.get());
    for (int i = 0; i < made.parts.GetSize(); ++i) set.Add(made.parts.GetAt(i));
    // From here the insert command owns the zoom and its parts.
    made.kept = true;
    CZylReportZoomComponent* const placed = zoom.release();
    if (!InsertComponents(set)) return;
    // The lines selected with the frame are drawn again with the new zoom.
    const CODComponentSet& selection = GetSelection();
    for (int i = 0; i < selection.GetSize(); ++i)
        if (dynamic_cast<CODLineComponent*>(selection.GetAt(i)) && set.Find(selection.GetAt(i)) < 0)
            set.Add(selection.GetAt(i));
    UpdateSelectionDisplay(set);
    placed->LinkFrames();
    source->GroupWithZooms();
    placed->Update(1, 0);
}
