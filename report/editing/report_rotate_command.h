#pragma once
// Rotation of components on a report page: an image frame turns with its
// detail zooms (a zoom chosen without its frame stays), and every frame
// turned lays itself and its zoom chain out again.
#include <drawkit/drawkit.h>

class CZylReportRotateCommand : public CODRotateCommand {
    DECLARE_DYNAMIC(CZylReportRotateCommand)
public:
    using CODRotateCommand::CODRotateCommand;
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    BOOL turn(bool undo);
};
