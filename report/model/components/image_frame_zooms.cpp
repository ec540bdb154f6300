// The image frame's side of detail zooms: the zooms taken from the frame,
// the zoom whose area it shows, and passing its changes on to them.
#include "detail_zoom.h"
#include "image_frame.h"

#include "report_errors.h"

#include <algorithm>

namespace {

constexpr LONG kFrameAddNoZoom = 5060321;
constexpr LONG kFrameRemoveNoZoom = 5060341;

}  // namespace

void CZylReportImage::AddDetailZoom(CZylReportZoomComponent* zoom) {
    if (!zoom) repThrowError(1001, kFrameAddNoZoom);
    if (std::find(m_detailZooms.begin(), m_detailZooms.end(), zoom) == m_detailZooms.end())
        m_detailZooms.push_back(zoom);
    std::erase(m_detachedZooms, zoom);
    m_lastBounds = GetBounds();
}

// The zoom still names the frame as its source: it stays known as detached.
void CZylReportImage::RemoveDetailZoom(CZylReportZoomComponent* zoom) {
    if (m_visited) return;
    if (!zoom) repThrowError(1001, kFrameRemoveNoZoom);
    const auto at = std::find(m_detailZooms.begin(), m_detailZooms.end(), zoom);
    if (at == m_detailZooms.end()) return;
    m_detailZooms.erase(at);
    m_detachedZooms.push_back(zoom);
}

void CZylReportImage::SetZoomLink(CZylReportZoomComponent* zoom) {
    // A frame shows one zoom: one it showed before no longer has it as target.
    auto* shown = static_cast<CZylReportZoomComponent*>(m_zoomLink);
    if (shown && shown != zoom && shown->GetSource() != this) shown->ForgetFrame(this);
    m_zoomLink = zoom;
    m_lastBounds = GetBounds();
}

CZylReportImageComponent* CZylReportImage::GetZoomSourcePicture() {
    const auto* zoom = static_cast<CZylReportZoomComponent*>(m_zoomLink);
    CZylReportImage* source = zoom ? zoom->GetSource() : nullptr;
    return source && source != this ? source->GetPicture() : nullptr;
}

int CZylReportImage::CollectDetailZooms(CODComponentSet& zooms) {
    int added = 0;
    try {
        for (CODComponent* zoom : m_detailZooms) {
            if (!zoom) continue;
            zooms.Add(zoom);
            ++added;
        }
    } catch (CException* e) {
        repReportException(e);
    }
    return added;
}

void CZylReportImage::UpdateDetailZooms(int relayout, int pictureChanged) {
    if (relayout && (!GetParent() || GetParent() == GetModel())) RecalcLayout(0);
    // A zoom's update can reach this frame's list again through a chain;
    // the copy keeps the walk valid.
    const std::vector<CODComponent*> zooms = m_detailZooms;
    for (CODComponent* zoom : zooms) static_cast<CZylReportZoomComponent*>(zoom)->Update(relayout, pictureChanged);
}

void CZylReportImage::UpdateZoomPictures() { UpdateDetailZooms(0, 0); }

void CZylReportImage::OnFrameBoundsChanged() {
    const CRect o = m_lastBounds, n = GetBounds();
    if (o == n) return;
    if (m_zoomLink) static_cast<CZylReportZoomComponent*>(m_zoomLink)->UpdateConnectors();
    if (!o.IsRectEmpty() && !n.IsRectEmpty()) {
        const bool moved = o.Size() == n.Size();
        for (CODComponent* item : m_detailZooms) {
            auto* zoom = static_cast<CZylReportZoomComponent*>(item);
            if (moved)
                zoom->FollowSourceMove(n.left - o.left, n.top - o.top);
            else
                zoom->FollowSourceResize();
        }
    }
    m_lastBounds = n;
}

void CZylReportImage::ForgetZoom(const CZylReportZoomComponent* zoom) {
    std::erase(m_detailZooms, zoom);
    std::erase(m_detachedZooms, zoom);
    if (m_zoomLink == zoom) m_zoomLink = nullptr;
}

void CZylReportImage::forgetZooms() {
    for (const auto* list : {&m_detailZooms, &m_detachedZooms})
        for (CODComponent* zoom : *list) static_cast<CZylReportZoomComponent*>(zoom)->ForgetFrame(this);
    if (m_zoomLink) static_cast<CZylReportZoomComponent*>(m_zoomLink)->ForgetFrame(this);
    m_detailZooms.clear();
    m_detachedZooms.clear();
    m_zoomLink = nullptr;
}
