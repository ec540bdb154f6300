// Paste and received components: frames whose image row is gone are
// cleared, and detail zooms find their frames and connectors among the
// components that came with them.
#include "report_controller.h"

#include "detail_zoom.h"
#include "image_frame.h"
#include "rep_util.h"
#include "report_errors.h"
#include "report_model.h"
#include "report_property_ids.h"

#include <zylutil/exceptions.h>

#include <string>

namespace {

// The error of a missing image row, whatever facility bits it carries.
constexpr DWORD kImageRowMissing = 1013;

// The frame's image is looked up by its image id in the report's images;
// a frame whose row no longer exists loses its image.
void checkReceivedImage(CZylReportModel& model, CZylReportImage& frame) {
    const CZylReportImageComponent* picture = frame.GetPicture();
    const LONG imageId = picture ? picture->GetImage(FALSE) : CZylReportImageComponent::kNoImage;
    if (imageId == CZylReportImageComponent::kNoImage) return;
    try {
        std::string path;
        model.GetDatabase().GetImageFile(&path, imageId, 0);
    } catch (CZylException* e) {
        const bool missing = (e->GetErrorCode() & 0x1ED3FFFF) == kImageRowMissing;
        e->Delete();
        if (missing) frame.ClearImage(FALSE);
    }
}

// The zoom bound to the received frames and connectors that carry the
// identifiers it stored.
void relinkReceivedZoom(CZylReportZoomComponent& zoom, const CODComponentSet& received) {
    const DWORD sourceId = zoom.GetSourceId(), targetId = zoom.GetTargetId();
    const DWORD connectorIds[2] = {zoom.GetConnectorId(0), zoom.GetConnectorId(1)};
    for (int i = 0; i < received.GetSize(); ++i) {
        CODComponent* component = received.GetAt(i);
        const DWORD id = component->GetId();
        if (id == 0) continue;
        auto* frame = dynamic_cast<CZylReportImage*>(component);
        if (frame && id == sourceId) zoom.SetSource(frame);
        if (frame && id == targetId) zoom.SetTarget(frame);
        auto* line = dynamic_cast<CODLineComponent*>(component);
        for (int k = 0; k < 2; ++k)
            if (line && id == connectorIds[k] && line->GetProperty(REP_PROP_CONNECTOR_ZOOM)) zoom.SetConnector(k, line);
    }
}

}  // namespace

void CZylReportController::InsertReceivedComponents(CODComponentSet& received) {
    CODController::InsertReceivedComponents(received);
    CZylReportModel* model = GetModel();
    if (!model) return;
    CODComponentSet all = received;
    CRepUtil::AddLinkedComponents(all);
    for (int i = 0; i < all.GetSize(); ++i) {
        if (auto* frame = dynamic_cast<CZylReportImage*>(all.GetAt(i))) checkReceivedImage(*model, *frame);
        if (auto* zoom = dynamic_cast<CZylReportZoomComponent*>(all.GetAt(i))) relinkReceivedZoom(*zoom, all);
    }
}

void CZylReportController::OnUpdateEditPaste(CCmdUI* ui) {
    const CZylReportModel* model = GetModel();
    ui->Enable(model && (model->GetEditFlag() || !model->IsLocked()) &&
               ::IsClipboardFormatAvailable(GetClipboardFormat()));
}

void CZylReportController::OnEditPaste() {
    try {
        PasteComponents();
    } catch (CException* e) {
        repReportException(e);
    }
}

CODCommand* CZylReportController::PlaceReceivedComponents(CODInsertCommand* command) {
    CODCommand* done = CODController::PlaceReceivedComponents(command);
    if (!done) return nullptr;
    CODComponentSet placed = GetSelection();
    CRepUtil::AddLinkedComponents(placed);
    for (int i = 0; i < placed.GetSize(); ++i) {
        auto* zoom = dynamic_cast<CZylReportZoomComponent*>(placed.GetAt(i));
        if (!zoom) continue;
        zoom->RefreshLinkIds();
        // The connectors took new identifiers on this page too: neither
        // the stored page nor a delete may reach the original's parts.
        for (int k = 0; k < 2; ++k) {
            CODLineComponent* line = zoom->GetConnector(k);
            if (!line) continue;
            zoom->SetConnector(k, line);
            line->SetValue(REP_PROP_CONNECTOR_ZOOM, int(zoom->GetId()));
        }
    }
    return done;
}
