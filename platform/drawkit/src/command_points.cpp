/*
 * Replaces the points of one line as an undoable change, keeping the old points for the way back
 * and telling the model, if there is one, after each change.
 */
#include "drawkit/command_points.h"

#include "drawkit/model.h"
#include "drawkit/shapes.h"

IMPLEMENT_DYNAMIC(CODPointsCommand, CODCommand)

CODPointsCommand::CODPointsCommand(CODModel* model, CODLineComponent* line, std::vector<CPoint> points)
    : CODCommand(model, "Edit Points"), m_line(line), m_new(std::move(points)) {
    if (m_line) m_components.Add(m_line);
}

BOOL CODPointsCommand::Execute() {
    // Fewer than two points make no line, and equal points would leave an undo step without
    // effect.
    if (!m_line || m_new.size() < 2 || m_new == m_line->GetPoints()) return FALSE;
    m_old = m_line->GetPoints();
    m_line->SetPoints(m_new);
    if (m_model) m_model->UpdateComponent(m_line);
    m_done = true;
    return TRUE;
}

BOOL CODPointsCommand::Unexecute() {
    if (!m_line) return FALSE;
    m_line->SetPoints(m_old);
    if (m_model) m_model->UpdateComponent(m_line);
    m_done = false;
    return TRUE;
}
