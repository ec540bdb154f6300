// Undo and redo of the page's changes through the model's history, so
// that each command is taken back once and can be made again.
#include "report_controller.h"

#include "report_model.h"

BOOL CZylReportController::Undo(CODCommand* command) {
    if (!command || command != m_model->GetLastCommand()) return FALSE;
    return m_model->Undo();
}

BOOL CZylReportController::Redo(CODCommand* command) {
    if (!command || command != m_model->GetNextRedoCommand()) return FALSE;
    return m_model->Redo();
}
