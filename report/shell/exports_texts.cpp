#include "exports_texts.h"

#include "exports_components.h"
#include "report_accessors.h"
#include "report_model.h"
#include "report_text_command.h"
#include "text_component.h"

extern "C" {

BOOL WINAPI repSetText(LPCSTR componentName, LPCSTR text) {
    if (!text) return FALSE;
    return repChangeNamedComponent(componentName, false, [text](CODComponent& component) {
        auto* target = dynamic_cast<CZylReportTextComponent*>(&component);
        if (!target) return FALSE;
        // Undoable where the page allows changes; a locked page is changed
        // as before, outside the history.
        CODModel* model = repGetCurrentModel(FALSE);
        auto command = CZylReportTextCommand::ForText(model, target, text);
        if (model->ExecuteCommand(command.get())) command.release();
        else target->SetText(text);
        return TRUE;
    });
}

}  // extern "C"
