// The frame's side of detail zooms: the zooms taken from it, the zoom whose
// area it shows, and emptying the frame.
#include "image_frame.h"

#include "report_errors.h"
#include "report_model.h"
#include "report_property_ids.h"

#include <algorithm>

namespace {

constexpr LONG kNoZoomToAdd = 5060321;
constexpr LONG kNoZoomToRemove = 5060341;

}  // namespace

void CZylReportImage::AddDetailZoom(CODComponent* zoom) {
    if (!zoom) repThrowError(1001, kNoZoomToAdd);
    if (std::find(m_detailZooms.begin(), m_detailZooms.end(), zoom) == m_detailZooms.end()) m_detailZooms.push_back(zoom);
}

void CZylReportImage::RemoveDetailZoom(CODComponent* zoom) {
    // While a chain is collected the zooms detach themselves; the list is
    // emptied by the collection.
    if (m_visited) return;
    if (!zoom) repThrowError(1001, kNoZoomToRemove);
    m_detailZooms.erase(std::remove(m_detailZooms.begin(), m_detailZooms.end(), zoom), m_detailZooms.end());
}

int CZylReportImage::CollectDetailZooms(CODComponentSet& out) {
    int appended = 0;
    try {
        for (CODComponent* zoom : m_detailZooms) {
            if (!zoom) continue;
            out.Add(zoom);
            ++appended;
        }
    } catch (CException* e) {
        repReportException(e);
    }
    return appended;
}

CZylReportImage* CZylReportImage::zoomSourceFrame() const {
    CZylReportImageComponent* source = const_cast<CZylReportImage*>(this)->GetZoomSourcePicture();
    return source ? dynamic_cast<CZylReportImage*>(source->GetParent()) : nullptr;
}

void CZylReportImage::refreshTexts() {
    CODComponent* parent = GetParent();
    if (parent && !dynamic_cast<CODModel*>(parent)) return;
    UpdatePartVisibility();
    double magnification = 0;
    FitImage(&magnification);
    LayoutParts(1);
    UpdatePartTexts(magnification);
    LayoutParts(0);
}

void CZylReportImage::removeZLabels() {
    CODModel* model = GetModel();
    for (CODTextComponent* label : m_zLabels) {
        if (!label) continue;
        RemoveChild(label);
        if (model) model->UpdateAllViews(OD_UPDATE_ALL);
        delete label;
    }
    m_zLabels.clear();
}

void CZylReportImage::ClearImage(BOOL refresh) {
    SetValue(REP_PROP_NO_Z_SCALE, 0);
    m_greyTable.clear();
    m_zColours.clear();
    removeZLabels();
    if (m_picture) m_picture->Clear();
    m_calibration.valid = 0;
    if (refresh) refreshTexts();
}
