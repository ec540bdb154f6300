// The image frame's side of zoom chains: collecting a frame with the zooms
// taken from it and the zoom it shows (and so the whole chain), taking the
// chain out of a set, detaching it for leaving the page, and grouping it.
#include "detail_zoom.h"
#include "image_frame.h"
#include "record_component.h"

#include "report_errors.h"
#include "report_property_ids.h"

#include <algorithm>

namespace {

constexpr LONG kFrameRemoveNoSet = 5060381;
constexpr LONG kFrameAddNoSet = 5060421;
constexpr LONG kFrameNoGroup = 5060441;

CZylReportZoomComponent* asZoom(CODComponent* component) { return static_cast<CZylReportZoomComponent*>(component); }

void addOnce(CODComponentSet& set, CODComponent* component) {
    if (component && set.Find(component) < 0) set.Add(component);
}

// The component of the page's list that holds the component, or null when
// it does not lie on that page.
CODComponent* topLevelOf(CODComponent* component, const CODModel& page) {
    while (component && component->GetParent() != &page) component = component->GetParent();
    return component;
}

}  // namespace

void CZylReportImage::AddWithParts(CODComponentSet* set) {
    if (!set) repThrowError(1001, kFrameAddNoSet);
    addOnce(*set, this);
    // A frame of a record goes with its record.
    if (auto* record = dynamic_cast<CZylReportRecord*>(GetParent())) record->AddWithParts(set);
    if (m_zoomLink && set->Find(m_zoomLink) < 0) asZoom(m_zoomLink)->AddWithParts(set, TRUE);
    // A zoom's chain can reach this frame's list again; the copy keeps the
    // walk valid.
    const std::vector<CODComponent*> zooms = m_detailZooms;
    for (CODComponent* zoom : zooms)
        if (set->Find(zoom) < 0) asZoom(zoom)->AddWithParts(set, TRUE);
}

int CZylReportImage::RemoveWithParts(CODComponentSet* set) {
    if (!set) repThrowError(1001, kFrameRemoveNoSet);
    int removed = set->Remove(this) ? 1 : 0;
    if (auto* record = dynamic_cast<CZylReportRecord*>(GetParent()); record && record->RemoveFrom(set)) removed = 1;
    for (CODComponent* zoom : m_detailZooms) {
        const int below = asZoom(zoom)->RemoveWithParts(set);
        const BOOL itself = set->Remove(zoom);
        if (below || itself) removed = 1;
    }
    return removed;
}

void CZylReportImage::CollectZoomLinks(CODComponentSet& set) {
    m_visited = 1;
    const std::vector<CODComponent*> zooms = m_detailZooms;
    for (CODComponent* item : zooms) {
        CZylReportZoomComponent* zoom = asZoom(item);
        if (zoom->IsVisited()) continue;
        addOnce(set, zoom);
        zoom->CollectZoomLinks(set);
    }
    if (auto* link = asZoom(m_zoomLink); link && !link->IsVisited()) {
        addOnce(set, link);
        link->CollectZoomLinks(set);
    }
    // The zooms keep naming the frame as their source until they return.
    for (CODComponent* zoom : m_detailZooms)
        if (std::find(m_detachedZooms.begin(), m_detachedZooms.end(), zoom) == m_detachedZooms.end())
            m_detachedZooms.push_back(zoom);
    m_detailZooms.clear();
}

void CZylReportImage::OnInsertedIntoModel(CODModel* model) {
    m_visited = 0;
    CZylReportGroupComponent::OnInsertedIntoModel(model);
}

CODComponent* CZylReportImage::groupSet(const CODComponentSet& set, BOOL record) {
    CODModel* page = GetModel();
    // Members inside another group take that group along; the group goes
    // to the place of the lowest of them.
    CODComponentSet tops;
    for (int i = 0; page && i < set.GetSize(); ++i) addOnce(tops, topLevelOf(set.GetAt(i), *page));
    if (!tops.GetSize()) {
        if (record) repThrowError(1001, kFrameNoGroup);
        return nullptr;
    }
    auto* command = new CODGroupCommand(page);
    command->GetComponents() = tops;
    if (record) {
        if (!page->ExecuteCommand(command)) {
            delete command;
            repThrowError(1001, kFrameNoGroup);
        }
        return command->GetGroup();
    }
    CODComponent* group = command->Execute() ? command->GetGroup() : nullptr;
    delete command;
    return group;
}

void CZylReportImage::GroupWithZooms() {
    CZylReportImage* root = this;
    for (int steps = 0; steps < CZylReportZoomComponent::kLongestChain; ++steps) {
        const CZylReportZoomComponent* link = asZoom(root->m_zoomLink);
        if (!link || !link->GetSource()) break;
        root = link->GetSource();
    }
    CODComponentSet set;
    root->AddWithParts(&set);
    for (int i = set.GetSize() - 1; i >= 0; --i)
        if (set.GetAt(i)->GetProperty(REP_PROP_NO_ZOOM_GROUP)) set.RemoveAt(i);
    groupSet(set, TRUE);
}

CODComponent* CZylReportImage::GroupChain(CODComponentSet* handled) {
    if (m_detailZooms.empty() || m_zoomLink) return nullptr;
    CODComponentSet set;
    AddWithParts(&set);
    const int removed = handled ? RemoveWithParts(handled) : 0;
    CODComponent* group = groupSet(set, FALSE);
    if (group && removed) handled->Add(group);
    return group;
}
