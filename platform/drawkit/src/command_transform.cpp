/*
 * Moves or scales components and undoes it by calculation: the opposite offset, or the reciprocal
 * factors about the same anchor. No earlier positions are stored.
 */
#include "drawkit/command_transform.h"

#include "drawkit/component.h"

#include <cmath>

IMPLEMENT_DYNAMIC(CODMoveCommand, CODCommand)
IMPLEMENT_DYNAMIC(CODScaleCommand, CODCommand)

BOOL CODMoveCommand::Execute() {
    if (m_components.GetSize() == 0 || (m_dx == 0 && m_dy == 0)) return FALSE;
    for (int i = 0; i < m_components.GetSize(); ++i) m_components.GetAt(i)->Translate(m_dx, m_dy);
    m_done = true;
    return TRUE;
}

BOOL CODMoveCommand::Unexecute() {
    for (int i = 0; i < m_components.GetSize(); ++i) m_components.GetAt(i)->Translate(-m_dx, -m_dy);
    m_done = false;
    return TRUE;
}

namespace {
// Undo divides by the factor, so its reciprocal must be finite too: 0 fails, and so does 1e-39,
// whose reciprocal is beyond the range of a float. A negative factor such as -1 passes.
bool invertible(float factor) { return std::isfinite(factor) && std::isfinite(1.0f / factor); }
}  // namespace

BOOL CODScaleCommand::Execute() {
    if (m_components.GetSize() == 0 || !invertible(m_sx) || !invertible(m_sy) || !std::isfinite(m_anchorX) ||
        !std::isfinite(m_anchorY) || (m_sx == 1 && m_sy == 1))
        return FALSE;
    for (int i = 0; i < m_components.GetSize(); ++i) m_components.GetAt(i)->Scale(m_sx, m_sy, m_anchorX, m_anchorY);
    m_done = true;
    return TRUE;
}

BOOL CODScaleCommand::Unexecute() {
    for (int i = 0; i < m_components.GetSize(); ++i)
        m_components.GetAt(i)->Scale(1.0f / m_sx, 1.0f / m_sy, m_anchorX, m_anchorY);
    m_done = false;
    return TRUE;
}
