// Emptying a frame and laying out its texts again: its Z data and labels,
// its picture, and the targets of its zooms.
#include "image_frame.h"

#include "detail_zoom.h"
#include "report_model.h"
#include "report_property_ids.h"

// Null when there is no source picture or when that picture's parent is not an image frame.
CZylReportImage* CZylReportImage::zoomSourceFrame() const {
    CZylReportImageComponent* source = const_cast<CZylReportImage*>(this)->GetZoomSourcePicture();
    return source ? dynamic_cast<CZylReportImage*>(source->GetParent()) : nullptr;
}

void CZylReportImage::refreshTexts() {
    CODComponent* parent = GetParent();
    // Only a frame with no parent or directly on a page goes on; one inside a group or record
    // returns untouched.
    if (parent && !dynamic_cast<CODModel*>(parent)) return;
    UpdatePartVisibility();
    double magnification = 0;
    // FitImage supplies the magnification that UpdatePartTexts needs, so it has to run first.
    FitImage(&magnification);
    LayoutParts(1);
    UpdatePartTexts(magnification);
    LayoutParts(0);
}

void CZylReportImage::removeZLabels() {
    CODModel* model = GetModel();
    for (CODTextComponent* label : m_zLabels) {
        if (!label) continue;
        // The label leaves the child list before it is deleted, so the frame never holds a freed
        // child.
        RemoveChild(label);
        if (model) model->UpdateAllViews(OD_UPDATE_ALL);
        delete label;
    }
    m_zLabels.clear();
}

void CZylReportImage::ClearContents() { ClearImage(TRUE); }

void CZylReportImage::ClearImage(BOOL refresh) {
    SetValue(REP_PROP_NO_Z_SCALE, 0);
    m_greyTable.clear();
    m_zColours.clear();
    removeZLabels();
    if (m_picture) m_picture->Clear();
    // Cleared before refreshTexts, so the texts are laid out for the emptied frame.
    m_calibration.valid = 0;
    if (refresh) refreshTexts();
    // The targets showed parts of this picture.
    const std::vector<CODComponent*> zooms = m_detailZooms;
    // Each target clears its own targets in turn, so the whole chain below empties; targets
    // refresh even when this frame does not.
    for (CODComponent* zoom : zooms)
        if (CZylReportImage* target = static_cast<CZylReportZoomComponent*>(zoom)->GetTarget()) target->ClearImage(TRUE);
}
