#pragma once
// The undoable insertion of groups' members into the page: executing it
// dissolves each group, so that its members become top-level components of
// the page; undoing it forms the groups again from their member sets. The
// groups are not owned: a group whose members are entered holds this
// command, and the page model takes the members out before it goes.
#include "group_component.h"

#include <vector>

class CZylReportModel;

class CZylReportInsertCommand : public CODCommand {
    DECLARE_DYNAMIC(CZylReportInsertCommand)
public:
    explicit CZylReportInsertCommand(CZylReportModel* model);
    void AddGroup(CZylReportGroupComponent* group) { m_groups.push_back(group); }
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    std::vector<CZylReportGroupComponent*> m_groups;
};
