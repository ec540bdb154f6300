// Turning the selection by the mouse: the rotate mode, the turned outline
// while the button is held and the undoable turn at the release.
#include "drawkit/controller.h"

#include "drawkit/viewport.h"

#include <cmath>
#include <vector>

namespace {
constexpr double kPi = 3.14159265358979323846;

// Tenths of a degree taken into (-1800, 1800].
int wrapAngle(int angle) {
    // The remainder keeps the sign of the angle, hence a correction on either side: 1900 becomes
    // -1700, and -1800 becomes 1800.
    angle %= 3600;
    if (angle > 1800) angle -= 3600;
    if (angle <= -1800) angle += 3600;
    return angle;
}
}  // namespace

// Switching off drops only the ready state; a turn already being dragged runs on to its release.
void CODController::SetRotateMode(BOOL on) {
    m_rotateMode = on != 0;
    if (!m_rotateMode && m_state == kStateRotateReady) m_state = OD_STATE_IDLE;
}

// Ready only while the pointer is over a component that can be hit. Drags and drawing tools have
// other states and are left alone.
void CODController::followRotateMode(POINT device) {
    if (!m_rotateMode || (m_state != OD_STATE_IDLE && m_state != kStateRotateReady)) return;
    POINT logical = device;
    DPtoLP(&logical);
    m_state = HitTestComponent(logical) ? kStateRotateReady : OD_STATE_IDLE;
}

int CODController::GetDragAngle(POINT device) const {
    POINT centre{(m_startBounds.left + m_startBounds.right) / 2, (m_startBounds.top + m_startBounds.bottom) / 2};
    // The centre is taken to device units because both pointer positions are measured there.
    LPtoDP(&centre);
    // The window's y axis points down: a growing angle turns clockwise.
    const double from = std::atan2(double(m_anchorDevice.y - centre.y), double(m_anchorDevice.x - centre.x));
    const double to = std::atan2(double(device.y - centre.y), double(device.x - centre.x));
    // Radians to tenths of a degree. Passing the cut of atan2, from 170 to -170 degrees, gives
    // -3400, which wraps to the 200 really turned.
    const int angle = wrapAngle(int(std::lround((to - from) * 1800.0 / kPi)));
    const int step = GetDragAngleStep();
    // Rounding to a step can leave the range, so the angle is wrapped again: with a step of 150,
    // -1790 rounds to -1800 and becomes 1800.
    return step > 1 ? wrapAngle(int(std::lround(angle / double(step))) * step) : angle;
}

int CODController::GetDragAngleStep() const { return m_viewport && m_viewport->IsAngleSnap() ? kAngleSnapStep : 1; }

// The outline of the selection's bounds turned about their middle.
void CODController::drawRotateFeedback(POINT device) {
    const double radians = GetDragAngle(device) * kPi / 1800.0;
    const double c = std::cos(radians), s = std::sin(radians);
    const double cx = (m_startBounds.left + m_startBounds.right) / 2.0;
    const double cy = (m_startBounds.top + m_startBounds.bottom) / 2.0;
    // The corners are turned in logical units and only then mapped to the window. A quarter turn
    // takes the offset (10,0) to (0,10).
    const POINT corners[4] = {m_startBounds.TopLeft(), {m_startBounds.right, m_startBounds.top},
                              m_startBounds.BottomRight(), {m_startBounds.left, m_startBounds.bottom}};
    std::vector<POINT> path;
    for (const POINT& corner : corners) {
        const double dx = corner.x - cx, dy = corner.y - cy;
        POINT turned{LONG(std::lround(cx + dx * c - dy * s)), LONG(std::lround(cy + dx * s + dy * c))};
        LPtoDP(&turned);
        path.push_back(turned);
    }
    // Repeating the first corner closes the outline.
    path.push_back(path.front());
    showPath(std::move(path));
}

void CODController::finishRotate(POINT device) {
    const int angle = GetDragAngle(device);
    // No turn, no command: a plain click leaves nothing to undo.
    if (angle == 0) return;
    CODComponentSet set = m_selection;
    RotateComponents(set, angle);
}

// A positive angle is clockwise, as GetDragAngle counts it. The whole set shares one command and
// one centre, so its components keep their arrangement and turn back in one step.
CODCommand* CODController::RotateComponents(CODComponentSet& set, int angle) {
    if (set.GetSize() == 0) return nullptr;
    const CRect bounds = GetSetBounds(set);
    // The kit's rotate command counts counter-clockwise.
    auto* command = new CODRotateCommand(GetKitModel(), -angle, (bounds.left + bounds.right) / 2.f,
                                         (bounds.top + bounds.bottom) / 2.f);
    command->GetComponents() = set;
    return ExecuteCommand(command);
}
