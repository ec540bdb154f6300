#pragma once
// The stacking order on a report page: an image frame moves with its
// detail zooms and connectors, and while a record group waits, what is
// brought to the front or sent to the back stays in front of the grey
// cover and the locked components.
#include <drawkit/drawkit.h>

#include <vector>

class CZylReportKitCommand18 : public CODOrderCommand {
    DECLARE_DYNAMIC(CZylReportKitCommand18)
public:
    using CODOrderCommand::CODOrderCommand;
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    void keepInFrontOfLocked(const CODComponentSet& moved, int lockedCount);
    std::vector<CODComponent*> m_before;  // the page's list before Execute
};
