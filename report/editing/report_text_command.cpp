#include "report_text_command.h"

#include "report_errors.h"
#include "report_model.h"
#include "report_property_ids.h"

IMPLEMENT_DYNAMIC(CZylReportTextCommand, CODTextCommand)

namespace {

constexpr int kNoSuchVariable = 1068;

}  // namespace

std::unique_ptr<CZylReportTextCommand> CZylReportTextCommand::ForText(CODModel* model, CODTextComponent* component,
                                                                      const CString& text) {
    int kind = 0, mode = 0;
    component->GetValue(REP_PROP_AUTO_TEXT_KIND, kind);
    component->GetValue(REP_PROP_AUTO_TEXT_MODE, mode);
    auto command = std::make_unique<CZylReportTextCommand>(model, text, kind, mode);
    command->GetComponents().Add(component);
    return command;
}

void CZylReportTextCommand::storeVariable(const CString& text) {
    // A closed report keeps no store: its texts alone change.
    auto* model = dynamic_cast<CZylReportModel*>(m_model);
    if (model && !m_variable.IsEmpty() && model->GetDatabase().IsOpen())
        model->GetDatabase().WriteVariable(m_variable, text);
}

CString CZylReportTextCommand::storedText() const {
    try {
        return CString(static_cast<CZylReportModel*>(m_model)->GetDatabase().ReadVariable(m_variable).c_str());
    } catch (CException* e) {
        if (repErrorNumber(e) != kNoSuchVariable) throw;
        e->Delete();
    }
    // Never stored: the page showed the text itself.
    const auto* shown = DYNAMIC_DOWNCAST(CODTextComponent, m_components.GetAt(0));
    return shown ? shown->GetText() : CString();
}

BOOL CZylReportTextCommand::Execute() {
    // The stored text is read before anything changes: a failing store
    // leaves the page as it was.
    auto* model = dynamic_cast<CZylReportModel*>(m_model);
    if (!m_variable.IsEmpty() && !m_oldVariableText && model && model->GetDatabase().IsOpen())
        m_oldVariableText = storedText();
    std::vector<Settings> old(size_t(m_components.GetSize()));
    for (int i = 0; i < m_components.GetSize(); ++i) {
        Settings& s = old[size_t(i)];
        s.hasKind = m_components.GetAt(i)->GetValue(REP_PROP_AUTO_TEXT_KIND, s.kind);
        s.hasMode = s.hasKind && m_components.GetAt(i)->GetValue(REP_PROP_AUTO_TEXT_MODE, s.mode);
    }
    // The store first: when it refuses the text, the page stays as it was.
    storeVariable(GetText());
    if (!CODTextCommand::Execute()) {
        if (m_oldVariableText) storeVariable(*m_oldVariableText);
        return FALSE;
    }
    m_old = std::move(old);
    for (int i = 0; i < m_components.GetSize(); ++i) {
        CODComponent* component = m_components.GetAt(i);
        const Settings& s = m_old[size_t(i)];
        if (!s.hasKind) continue;
        component->SetValue(REP_PROP_AUTO_TEXT_KIND_BEFORE, s.kind);
        component->SetValue(REP_PROP_AUTO_TEXT_KIND, m_kind);
        if (!s.hasMode) continue;
        component->SetValue(REP_PROP_AUTO_TEXT_MODE_BEFORE, s.mode);
        component->SetValue(REP_PROP_AUTO_TEXT_MODE, m_mode);
    }
    return TRUE;
}

BOOL CZylReportTextCommand::Unexecute() {
    if (m_old.size() != size_t(m_components.GetSize()) || !CODTextCommand::Unexecute()) return FALSE;
    // The kept values, not the properties of the previous values: after
    // two commands those hold the first command's result, not its start.
    for (int i = m_components.GetSize() - 1; i >= 0; --i) {
        CODComponent* component = m_components.GetAt(i);
        const Settings& s = m_old[size_t(i)];
        if (s.hasKind) component->SetValue(REP_PROP_AUTO_TEXT_KIND, s.kind);
        if (s.hasMode) component->SetValue(REP_PROP_AUTO_TEXT_MODE, s.mode);
    }
    if (m_oldVariableText) storeVariable(*m_oldVariableText);
    return TRUE;
}
