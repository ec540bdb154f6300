#include "drawkit/link.h"

#include <afx/archive.h>

IMPLEMENT_SERIAL(CODLinkComponent, CODLineComponent, 1)

namespace {
CPoint centreOf(const CODComponent& c) {
    const CRect r = c.GetBounds();
    return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}
}  // namespace

CODLinkComponent::~CODLinkComponent() { Disconnect(); }

CString CODLinkComponent::GetType() const { return "Link"; }

void CODLinkComponent::Connect(CODComponent* source, CODComponent* target, BOOL follow) {
    Disconnect();
    m_source = source;
    m_target = target;
    if (m_source) m_source->AddLink(this);
    if (m_target) m_target->AddLink(this);
    if (follow) FollowEnds();
}

void CODLinkComponent::Disconnect() {
    if (m_source) ForgetEnd(m_source);
    if (m_target) ForgetEnd(m_target);
    m_sourceId = m_targetId = 0;
}

void CODLinkComponent::ForgetEnd(CODComponent* end) {
    // The id stays, so that a stored link still names the end it had.
    if (end == m_source) {
        m_sourceId = end->GetId();
        m_source = nullptr;
    }
    if (end == m_target) {
        m_targetId = end->GetId();
        m_target = nullptr;
    }
    end->RemoveLink(this);
}

void CODLinkComponent::FollowEnds() {
    if (!m_source || !m_target) return;
    // The line's own points are placed so that its transformation puts
    // them on the two centres; only a plain line is kept.
    SetTransform(CODTransform());
    SetPoints({centreOf(*m_source), centreOf(*m_target)});
}

void CODLinkComponent::Serialize(CArchive& ar) {
    CODLineComponent::Serialize(ar);
    if (ar.IsStoring()) {
        ar << GetSourceId() << GetTargetId();
    } else {
        Disconnect();
        ar >> m_sourceId >> m_targetId;
    }
}
