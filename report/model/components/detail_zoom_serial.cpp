// The stored form of a detail zoom and how it finds its frames and
// connectors again by their identifiers. A page file is outside input: the
// block's size is checked, and identifiers that name the wrong component
// or would make a chain loop leave the link unbound.
#include "detail_zoom.h"

#include "image_frame.h"
#include "report_errors.h"
#include "serial_block.h"

#include <typeinfo>

namespace {

constexpr UINT kZoomSchema = 2;
constexpr LONG kZoomDamagedBlock = 5210221;

template <class Visit>
void forEachComponent(CODComponent* component, Visit& visit) {
    for (int i = 0; i < component->GetChildCount(); ++i) {
        CODComponent* child = component->GetChild(i);
        visit(child);
        forEachComponent(child, visit);
    }
}

}  // namespace

IMPLEMENT_SERIAL(CZylReportZoomComponent, CODRectComponent, kZoomSchema | VERSIONABLE_SCHEMA)

void CZylReportZoomComponent::Serialize(CArchive& ar) {
    CODRectComponent::Serialize(ar);
    if (ar.IsStoring()) {
        repWriteBlockHeader(ar, kZoomSchema, kBlockLength);
        ar << m_sourceId << m_targetId << m_connectorIds[0] << m_connectorIds[1];
        return;
    }
    uint32_t schema = 0, size = 0;
    const bool block = repReadBlockHeader(ar, schema, size);
    if (block) repCheckBlockSize(ar, size, kBlockLength, kZoomDamagedBlock);
    ar >> m_sourceId >> m_targetId >> m_connectorIds[0] >> m_connectorIds[1];
    if (block) repSkipBlockRest(ar, size, kBlockLength);
}

bool CZylReportZoomComponent::isAbove(const CZylReportImage* frame, const CZylReportImage* from) {
    // Each frame shows at most one zoom, so the walk up is a single path;
    // it is bounded in case a damaged page made it a loop already.
    const CZylReportImage* at = from;
    for (int steps = 0; at && steps < kLongestChain; ++steps) {
        if (at == frame) return true;
        const auto* link = dynamic_cast<const CZylReportZoomComponent*>(
            const_cast<CZylReportImage*>(at)->GetZoomLink());
        at = link ? link->GetSource() : nullptr;
    }
    return at != nullptr;
}

int CZylReportZoomComponent::BindById(const CODModel& page) {
    return BindById([&page](DWORD id) { return page.FindById(id); });
}

int CZylReportZoomComponent::BindById(const std::function<CODComponent*(DWORD)>& find) {
    auto* source = dynamic_cast<CZylReportImage*>(find(m_sourceId));
    auto* target = dynamic_cast<CZylReportImage*>(find(m_targetId));
    if (source && target && target->GetZoomLink() == nullptr && !isAbove(target, source)) {
        SetSource(source);
        SetTarget(target);
    }
    // Connectors are plain two-point lines of their own; a stored id that
    // names a frame's picture (a polygon) or the other connector is ignored.
    for (int i = 0; i < 2; ++i) {
        CODComponent* found = find(m_connectorIds[i]);
        auto* line = found && typeid(*found) == typeid(CODLineComponent) ? static_cast<CODLineComponent*>(found)
                                                                         : nullptr;
        m_connectors[i] = line && line->GetPointCount() == 2 && (i == 0 || line != m_connectors[0]) ? line : nullptr;
    }
    rememberBounds();
    return m_source && m_target ? 1 : 0;
}

void CZylReportZoomComponent::FollowRenewedIds(const std::vector<std::pair<DWORD, CODComponent*>>& renewed) {
    const auto fresh = [&renewed](DWORD old) -> DWORD {
        for (const auto& [was, member] : renewed)
            if (was == old && old != 0) return member->GetId();
        return 0;
    };
    m_sourceId = fresh(m_sourceId);
    m_targetId = fresh(m_targetId);
    m_connectorIds[0] = fresh(m_connectorIds[0]);
    m_connectorIds[1] = fresh(m_connectorIds[1]);
}

void CZylReportZoomComponent::RelinkAll(const CODModel& page) {
    auto bind = [&page](CODComponent* component) {
        if (auto* zoom = dynamic_cast<CZylReportZoomComponent*>(component)) zoom->BindById(page);
    };
    forEachComponent(const_cast<CODModel*>(&page), bind);
}
