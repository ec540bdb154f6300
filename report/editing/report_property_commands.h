#pragma once
// Undoable changes of component settings: the fixed and static marks of
// template components, and the arrow heads of lines.
#include "report_command.h"

#include <map>
#include <optional>
#include <vector>

class CZylReportStatFixPropCommand : public CZylReportCommand {
    DECLARE_DYNAMIC(CZylReportStatFixPropCommand)
public:
    static constexpr UINT kTypeID = 1027;
    // Each state: 0 clear, 1 set, 2 leave as it is.
    enum { kClear = 0, kSet = 1, kLeave = 2 };
    explicit CZylReportStatFixPropCommand(CODModel* model)
        : CZylReportCommand(model, "CZylReportStatFixPropCommand", kTypeID) {}
    void SetState(int fixed, int isStatic);
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    BOOL m_stateSet = FALSE;
    int m_fixed = kLeave;
    int m_static = kLeave;
    // The values before Execute, one per component in set order; none
    // where the component had no such property.
    std::vector<std::optional<int>> m_oldFixed;
    std::vector<std::optional<int>> m_oldStatic;
};

class CZylReportLineArrowCommand : public CZylReportCommand {
    DECLARE_DYNAMIC(CZylReportLineArrowCommand)
public:
    static constexpr UINT kTypeID = 1030;
    explicit CZylReportLineArrowCommand(CODModel* model) : CZylReportCommand(model, "LineArrow Command", kTypeID) {}
    BOOL Execute() override;
    BOOL Unexecute() override;

    int m_startArrow = 0;
    int m_endArrow = 0;

private:
    std::map<CODComponent*, int> m_oldStart;
    std::map<CODComponent*, int> m_oldEnd;
};
