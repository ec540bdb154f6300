#pragma once
// Changing the points of a line (moving, adding or taking away one) as a
// change that can be undone: the line's point list before and after.
#include "drawkit/command.h"

class CODLineComponent;

class CODPointsCommand : public CODCommand {
    DECLARE_DYNAMIC(CODPointsCommand)
public:
    // `points` are the line's new points in its own coordinates.
    CODPointsCommand(CODModel* model, CODLineComponent* line, std::vector<CPoint> points);
    // FALSE when the points stay as they are or a line would keep fewer
    // than two.
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    CODLineComponent* m_line;
    std::vector<CPoint> m_old, m_new;
};
