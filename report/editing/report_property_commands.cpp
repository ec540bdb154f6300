/*
 * Two commands that change settings on each component of their set and keep the former values for
 * undo. The first needs SetState before Execute and keeps its old values by position in the set;
 * the second takes its arrows from public fields and keeps the old ones by line. Both read the old
 * values before writing and run again on redo.
 */
#include "report_property_commands.h"

#include "line_component.h"
#include "report_property_ids.h"
#include "rep_util.h"

IMPLEMENT_DYNAMIC(CZylReportStatFixPropCommand, CZylReportCommand)
IMPLEMENT_DYNAMIC(CZylReportLineArrowCommand, CZylReportCommand)

// ---- fixed and static ----

void CZylReportStatFixPropCommand::SetState(int fixed, int isStatic) {
    // Old values belong to the earlier states, so they go; with components in the set, Unexecute
    // then refuses until Execute has run.
    m_oldFixed.clear();
    m_oldStatic.clear();
    m_fixed = fixed;
    m_static = isStatic;
    m_stateSet = TRUE;
}

BOOL CZylReportStatFixPropCommand::Execute() {
    if (!m_stateSet) return FALSE;
    m_oldFixed.clear();
    m_oldStatic.clear();
    // Read before EnsureEditProperties, so that a property missing now is remembered as missing.
    for (int i = 0; i < m_components.GetSize(); ++i) {
        m_oldFixed.push_back(repOptionalValue(*m_components.GetAt(i), REP_PROP_TEMPLATE_FIXED));
        m_oldStatic.push_back(repOptionalValue(*m_components.GetAt(i), REP_PROP_FIXED));
    }
    CRepUtil::EnsureEditProperties(m_components, FALSE);
    if (m_fixed != kLeave) CRepUtil::SetPropertyValue(m_components, REP_PROP_TEMPLATE_FIXED, m_fixed);
    if (m_static != kLeave) CRepUtil::SetPropertyValue(m_components, REP_PROP_FIXED, m_static);
    m_done = true;
    return TRUE;
}

BOOL CZylReportStatFixPropCommand::Unexecute() {
    // Old values are matched by index, so a set that has grown or shrunk since Execute is refused
    // before anything is written.
    const size_t count = size_t(m_components.GetSize());
    if (!m_stateSet || m_oldFixed.size() != count || m_oldStatic.size() != count) return FALSE;
    for (size_t i = 0; i < count; ++i) {
        // An absent static mark counts as set: marks Execute made go again.
        repRestoreValue(*m_components.GetAt(int(i)), REP_PROP_TEMPLATE_FIXED, m_oldFixed[i]);
        repRestoreValue(*m_components.GetAt(int(i)), REP_PROP_FIXED, m_oldStatic[i]);
    }
    m_done = false;
    return TRUE;
}

// ---- line arrows ----

BOOL CZylReportLineArrowCommand::Execute() {
    m_oldStart.clear();
    m_oldEnd.clear();
    for (int i = 0; i < m_components.GetSize(); ++i) {
        auto* line = dynamic_cast<CZylReportLineComponent*>(m_components.GetAt(i));
        // Other components in the set are passed over and get no entry in the maps.
        if (!line) continue;
        m_oldStart[line] = line->GetStartArrow();
        m_oldEnd[line] = line->GetEndArrow();
        line->SetStartArrow(m_startArrow);
        line->SetEndArrow(m_endArrow);
        if (m_model) m_model->UpdateComponent(line);
    }
    m_done = true;
    return TRUE;
}

BOOL CZylReportLineArrowCommand::Unexecute() {
    for (int i = 0; i < m_components.GetSize(); ++i) {
        auto* line = dynamic_cast<CZylReportLineComponent*>(m_components.GetAt(i));
        if (!line) continue;
        // A line without a remembered arrow keeps the one it has.
        if (auto start = m_oldStart.find(line); start != m_oldStart.end()) line->SetStartArrow(start->second);
        if (auto end = m_oldEnd.find(line); end != m_oldEnd.end()) line->SetEndArrow(end->second);
        if (m_model) m_model->UpdateComponent(line);
    }
    m_done = false;
    return TRUE;
}
