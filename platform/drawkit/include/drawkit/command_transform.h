#pragma once
// Moving and scaling components as changes that can be undone.
#include "drawkit/command.h"

// Moves the components by a distance in logical units.
class CODMoveCommand : public CODCommand {
    DECLARE_DYNAMIC(CODMoveCommand)
public:
    CODMoveCommand(CODModel* model, int dx, int dy) : CODCommand(model, "Move"), m_dx(dx), m_dy(dy) {}
    int GetDX() const { return m_dx; }
    int GetDY() const { return m_dy; }
    // FALSE for no components or no distance.
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    int m_dx, m_dy;
};

// Scales the components about an anchor point. A factor of 0 (or one
// that is not finite) is refused: the shape could not be brought back.
class CODScaleCommand : public CODCommand {
    DECLARE_DYNAMIC(CODScaleCommand)
public:
    CODScaleCommand(CODModel* model, float sx, float sy, float anchorX, float anchorY)
        : CODCommand(model, "Scale"), m_sx(sx), m_sy(sy), m_anchorX(anchorX), m_anchorY(anchorY) {}
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    float m_sx, m_sy, m_anchorX, m_anchorY;
};
