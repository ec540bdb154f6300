// Undo and redo of the page's changes through the model's history, so
// that each command is taken back once and can be made again. What the
// step changed becomes the selection, as it was when the step was made.
#include "report_controller.h"

#include "report_model.h"

namespace {

// The component on the page itself that holds the component; null for one
// that is not on the page.
CODComponent* onPage(CODComponent* component, const CODModel& model) {
    while (component && component->GetParent() && component->GetParent() != &model) component = component->GetParent();
    return component && component->GetParent() == &model ? component : nullptr;
}

// The components on the page that the command (and each command of a
// macro) changed, each once.
void collectChanged(const CODCommand& command, const CODModel& model, CODComponentSet& changed) {
    if (const auto* macro = dynamic_cast<const CODMacroCommand*>(&command))
        for (int i = 0; i < macro->GetCommandCount(); ++i) collectChanged(*macro->GetCommand(i), model, changed);
    const CODComponentSet& components = command.GetComponents();
    for (int i = 0; i < components.GetSize(); ++i)
        if (CODComponent* component = onPage(components.GetAt(i), model); component && changed.Find(component) < 0)
            changed.Add(component);
}

}  // namespace

void CZylReportController::selectChanged(const CODCommand& command) {
    CODComponentSet changed;
    collectChanged(command, *GetModel(), changed);
    ClearSelection();
    for (int i = 0; i < changed.GetSize(); ++i) Select(changed.GetAt(i), TRUE);
}

BOOL CZylReportController::Undo(CODCommand* command) {
    CZylReportModel* model = GetModel();
    if (!command || !model || command != model->GetLastCommand() || !model->Undo()) return FALSE;
    selectChanged(*command);
    return TRUE;
}

BOOL CZylReportController::Redo(CODCommand* command) {
    CZylReportModel* model = GetModel();
    if (!command || !model || command != model->GetNextRedoCommand() || !model->Redo()) return FALSE;
    selectChanged(*command);
    return TRUE;
}
