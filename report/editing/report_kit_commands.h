#pragma once
// The kit's insertion, deletion and ungrouping as the report page needs
// them: image frames stay joined with their detail zooms and connector
// lines when these commands are undone.
#include <drawkit/drawkit.h>

#include <vector>

// Undoing an insertion takes inserted detail zooms out with their links.
class CZylReportKitCommand14 : public CODInsertCommand {
    DECLARE_DYNAMIC(CZylReportKitCommand14)
public:
    using CODInsertCommand::CODInsertCommand;
    BOOL Unexecute() override;
};

// Undoing a deletion joins the restored zooms with their frames and
// connectors again. The creator puts the zooms and connectors linked to
// the deleted components into the set.
class CZylReportKitCommand15 : public CODDeleteCommand {
    DECLARE_DYNAMIC(CZylReportKitCommand15)
public:
    using CODDeleteCommand::CODDeleteCommand;
    // Made again after an undo, the zooms leave their sources once more.
    BOOL Execute() override;
    BOOL Unexecute() override;
};

// Dissolves every group of the set (a component with children); undoing
// puts each back together at its place in the stacking order. The page
// model also uses it, unrecorded, to open a group for a while.
class CZylReportUngroupCommand : public CODCommand {
    DECLARE_DYNAMIC(CZylReportUngroupCommand)
public:
    explicit CZylReportUngroupCommand(CODModel* model) : CODCommand(model, "Ungroup") {}
    ~CZylReportUngroupCommand() override;
    UINT GetTypeID() const override { return CODUngroupCommand::kTypeID; }
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    struct Dissolved {
        CODComponent* group;
        int position;
        CODComponentSet members;
    };
    std::vector<Dissolved> m_dissolved;
};
