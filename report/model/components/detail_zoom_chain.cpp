// The zoom's side of chains: collecting a zoom with its frames and
// connectors, detaching it from its source while the chain is off the page
// and registering it again when it comes back, and putting images into the
// source frame.
#include "detail_zoom.h"

#include "image_frame.h"
#include "record_component.h"
#include "report_errors.h"
#include "report_property_ids.h"

#include <functional>

namespace {

constexpr LONG kZoomAddNoSet = 5210241;
constexpr LONG kZoomRemoveNoSet = 5210261;
// The frames' refusal, given without a source to ask.
constexpr int kRefused = 1001;

void addOnce(CODComponentSet& set, CODComponent* component) {
    if (component && set.Find(component) < 0) set.Add(component);
}

}  // namespace

void CZylReportZoomComponent::AddWithParts(CODComponentSet* set, BOOL withSource) {
    if (!set) repThrowError(1001, kZoomAddNoSet);
    addOnce(*set, this);
    if (withSource && m_source && set->Find(m_source) < 0) m_source->AddWithParts(set);
    if (m_target && set->Find(m_target) < 0) m_target->AddWithParts(set);
    for (CODLineComponent* connector : m_connectors) addOnce(*set, connector);
}

int CZylReportZoomComponent::RemoveWithParts(CODComponentSet* set) {
    if (!set) repThrowError(1001, kZoomRemoveNoSet);
    int removed = m_target ? m_target->RemoveWithParts(set) : 0;
    if (m_target && set->Remove(m_target)) removed = 1;
    for (CODLineComponent* connector : m_connectors)
        if (connector && set->Remove(connector)) removed = 1;
    return removed;
}

void CZylReportZoomComponent::CollectZoomLinks(CODComponentSet& set) {
    if (m_visited) return;
    m_visited = TRUE;
    if (m_source && !GetProperty(REP_PROP_DETACHED_SOURCE)) {
        m_source->RemoveDetailZoom(this);
        SetValue(REP_PROP_DETACHED_SOURCE, int(m_source->GetId()));
    }
    if (m_target) {
        addOnce(set, m_target);
        m_target->CollectZoomLinks(set);
    }
    for (CODLineComponent* connector : m_connectors) addOnce(set, connector);
}

void CZylReportZoomComponent::ReattachToSource() {
    if (!GetProperty(REP_PROP_DETACHED_SOURCE)) return;
    m_visited = FALSE;
    // A source that went away meanwhile has told the zoom so.
    if (m_source) m_source->AddDetailZoom(this);
    GetProperties().RemoveProperty(REP_PROP_DETACHED_SOURCE);
}

void CZylReportZoomComponent::OnInsertedIntoModel(CODModel* model) {
    ReattachToSource();
    CODRectComponent::OnInsertedIntoModel(model);
}

namespace {

// The nearest record above the frame, or null.
CZylReportRecord* recordAbove(const CODComponent* frame) {
    for (CODComponent* up = frame ? frame->GetParent() : nullptr; up; up = up->GetParent())
        if (auto* record = dynamic_cast<CZylReportRecord*>(up)) return record;
    return nullptr;
}

// Runs the fill of a frame; one that belongs to a record is filled with
// the record's members entered into the page.
int fillInRecord(CZylReportImage* frame, const std::function<int()>& fill) {
    auto* record = dynamic_cast<CZylReportRecord*>(frame->GetParent());
    return record ? record->FillEntered(fill) : fill();
}

}  // namespace

// A source inside a record answers through the record.
int CZylReportZoomComponent::SourceAcceptsFrameBuffer() {
    if (!m_source) return 0;
    if (CZylReportRecord* record = recordAbove(m_source)) return record->AcceptsFrameBuffer(-1);
    return m_source->AcceptsFrameBuffer(WORD(-1));
}

int CZylReportZoomComponent::SourceAcceptsDatabaseImage() {
    if (!m_source) return 0;
    if (CZylReportRecord* record = recordAbove(m_source)) return record->AcceptsDatabaseImage();
    return m_source->AcceptsDatabaseImage();
}

int CZylReportZoomComponent::SetSourceFrameBuffer(WORD buffer) {
    if (!m_source) return kRefused;
    return fillInRecord(m_source, [&] { return m_source->SetFrameBuffer(buffer); });
}

int CZylReportZoomComponent::SetSourceDatabaseImage(const std::vector<uint32_t>& recordIds) {
    if (!m_source) return kRefused;
    return fillInRecord(m_source, [&] { return m_source->SetDatabaseImage(recordIds); });
}
