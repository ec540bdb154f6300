// Undo and redo of the page's changes through the model's history, so
// that each command is taken back once and can be made again.
#include "report_controller.h"

#include "report_model.h"

BOOL CZylReportController::Undo(CODCommand* command) {
    CZylReportModel* model = GetModel();
    if (!command || !model || command != model->GetLastCommand()) return FALSE;
    return model->Undo();
}

BOOL CZylReportController::Redo(CODCommand* command) {
    CZylReportModel* model = GetModel();
    if (!command || !model || command != model->GetNextRedoCommand()) return FALSE;
    return model->Redo();
}
