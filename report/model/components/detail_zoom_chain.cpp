// The zoom's side of chains: collecting a zoom with its frames and
// connectors, detaching it from its source while the chain is off the page
// and registering it again when it comes back, and putting images into the
// source frame.
#include "detail_zoom.h"

#include "image_frame.h"
#include "report_errors.h"
#include "report_property_ids.h"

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

// Records do not exist yet: the source frame answers and takes the image
// itself.
int CZylReportZoomComponent::SourceAcceptsFrameBuffer() {
    return m_source ? m_source->AcceptsFrameBuffer(WORD(-1)) : 0;
}

int CZylReportZoomComponent::SourceAcceptsDatabaseImage() { return m_source ? m_source->AcceptsDatabaseImage() : 0; }

int CZylReportZoomComponent::SetSourceFrameBuffer(WORD buffer) {
    return m_source ? m_source->SetFrameBuffer(buffer) : kRefused;
}

int CZylReportZoomComponent::SetSourceDatabaseImage(const std::vector<uint32_t>& recordIds) {
    return m_source ? m_source->SetDatabaseImage(recordIds) : kRefused;
}
