/*
 * Applies one change function to a property of each selected component and can undo it. Execute
 * keeps a clone of each old record, or null where there was none, in the order of m_components.
 * Unexecute relies on the same order, so the component set must stay unchanged between the two.
 */
#include "drawkit/property_command.h"

#include "drawkit/component.h"
#include "drawkit/model.h"

IMPLEMENT_DYNAMIC(CODPropertyCommand, CODCommand)

CODPropertyCommand::CODPropertyCommand(CODModel* model, std::unique_ptr<CODProperty> blank, Change change)
    : CODCommand(model, "Properties"), m_blank(std::move(blank)), m_change(std::move(change)) {}

BOOL CODPropertyCommand::Execute() {
    if (!m_blank || !m_change || m_components.GetSize() == 0) return FALSE;
    // Running the command again records the old values afresh, so a redo can be undone too.
    m_old.clear();
    const DWORD id = GetPropertyId();
    for (int i = 0; i < m_components.GetSize(); ++i) {
        CODComponent* component = m_components.GetAt(i);
        const CODProperty* present = component->GetProperty(id);
        m_old.emplace_back(present ? present->Clone() : nullptr);
        // The change works on a clone, so the present record stays untouched until AddProperty
        // replaces it. A component without the record starts from the blank.
        std::unique_ptr<CODProperty> changed(present ? present->Clone() : m_blank->Clone());
        m_change(*changed);
        component->AddProperty(changed.release());
        if (m_model) m_model->UpdateComponent(component);
    }
    m_done = true;
    return TRUE;
}

BOOL CODPropertyCommand::Unexecute() {
    // The sizes differ when the command has not run on this set; nothing is touched then.
    if (m_old.size() != size_t(m_components.GetSize())) return FALSE;
    const DWORD id = GetPropertyId();
    for (int i = 0; i < m_components.GetSize(); ++i) {
        CODComponent* component = m_components.GetAt(i);
        // Null in m_old means that the component had no such record, so undo removes it instead of
        // leaving a default one.
        if (const CODProperty* old = m_old[size_t(i)].get()) component->AddProperty(old->Clone());
        else component->GetProperties().RemoveProperty(id);
        if (m_model) m_model->UpdateComponent(component);
    }
    m_done = false;
    return TRUE;
}
