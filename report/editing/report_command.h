#pragma once
// The base of the report's own undoable commands: a kind number of their
// own (from 1025) and a description that counts the components.
#include <drawkit/drawkit.h>

#include <optional>

class CZylReportCommand : public CODCommand {
    DECLARE_DYNAMIC(CZylReportCommand)
public:
    CZylReportCommand(CODModel* model, const char* description, UINT typeId)
        : CODCommand(model, description), m_typeId(typeId) {}
    UINT GetTypeID() const override { return m_typeId; }
    // "<description>: <n> components".
    CString GetDescription() const override;

private:
    UINT m_typeId;
};

// A component's integer property; none when it has no such property.
std::optional<int> repOptionalValue(const CODComponent& component, DWORD id);
// Sets the value, or takes the property away for none: undoing a change
// leaves a property missing where it was missing before.
void repRestoreValue(CODComponent& component, DWORD id, const std::optional<int>& value);
