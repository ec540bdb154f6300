/*
 * Builds the counted description of the report's commands and lets them save and restore optional
 * integer properties.
 */
#include "report_command.h"

IMPLEMENT_DYNAMIC(CZylReportCommand, CODCommand)

CString CZylReportCommand::GetDescription() const {
    CString text;
    text.Format("%s: %d components", CODCommand::GetDescription().GetString(), GetComponents().GetSize());
    return text;
}

std::optional<int> repOptionalValue(const CODComponent& component, DWORD id) {
    int value = 0;
    // A stored 0 stays distinct from a missing property, which gives nullopt.
    if (!component.GetValue(id, value)) return std::nullopt;
    return value;
}

void repRestoreValue(CODComponent& component, DWORD id, const std::optional<int>& value) {
    if (value) component.SetValue(id, *value);
    else component.GetProperties().RemoveProperty(id);
}
