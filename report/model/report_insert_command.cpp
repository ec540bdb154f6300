/*
 * Runs and reverts one insertion through the page model; m_done makes Execute and Unexecute
 * alternate, so a second call in a row returns FALSE.
 */
#include "report_insert_command.h"

#include "report_model.h"

IMPLEMENT_DYNAMIC(CZylReportInsertCommand, CODCommand)

CZylReportInsertCommand::CZylReportInsertCommand(CZylReportModel* model) : CODCommand(model, "Insert") {}

BOOL CZylReportInsertCommand::Execute() {
    if (m_done) return FALSE;
    for (CZylReportGroupComponent* group : m_groups) m_model->UngroupComponents(group);
    m_done = true;
    m_model->UpdateAllViews(OD_UPDATE_ALL);
    return TRUE;
}

// Forms the groups last to first, the reverse of Execute; one without a member set is passed over.
BOOL CZylReportInsertCommand::Unexecute() {
    if (!m_done) return FALSE;
    // The kit's own grouping: the group keeps its properties.
    for (auto it = m_groups.rbegin(); it != m_groups.rend(); ++it)
        if (const CODComponentSet* members = (*it)->GetMembers()) m_model->CODModel::GroupComponents(*members, *it);
    m_done = false;
    m_model->UpdateAllViews(OD_UPDATE_ALL);
    return TRUE;
}
