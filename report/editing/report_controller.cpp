#include "report_controller.h"

#include "report_model.h"
#include "report_text_command.h"
#include "report_variables.h"

#include <memory>
#include <vector>

void CZylReportController::BeginTextEdit(CODTextComponent* component, HWND editWindow) {
    EndTextEdit(0, 0, 0);
    m_edited = component;
    m_editWindow = editWindow;
    if (!m_edited || !m_editWindow) return;
    // A variable keeps no more than the report database holds of it.
    if (repIsVariableText(m_edited)) ::SendMessage(m_editWindow, EM_LIMITTEXT, kRepVariableTextLimit, 0);
    ::SetWindowText(m_editWindow, m_edited->GetText());
}

// The other texts of the variable below `parent`; names compare without
// regard to case.
static void addTextsOfVariable(CODComponentSet& texts, const CODComponent* parent, const CString& variable,
                               const CODComponent* edited) {
    for (int i = 0; i < parent->GetChildCount(); ++i) {
        CODComponent* child = parent->GetChild(i);
        if (child != edited && repIsVariableText(child) && repGetVariableName(child).CompareNoCase(variable) == 0)
            texts.Add(child);
        addTextsOfVariable(texts, child, variable, edited);
    }
}

BOOL CZylReportController::EndTextEdit(WPARAM, LPARAM, int) {
    CODTextComponent* const component = m_edited;
    const HWND window = m_editWindow;
    m_edited = nullptr;
    m_editWindow = nullptr;
    if (!component || !window) return FALSE;
    // A text edited in its own window gives its text as typed (without the
    // window's soft line breaks) and leaves the page as it stood.
    CString text;
    if (component->GetEditWindow() == window) {
        text = component->GetEditText();
        component->EndEditKeepingText();
    } else {
        std::vector<char> buffer(size_t(::GetWindowTextLength(window)) + 1, '\0');
        ::GetWindowText(window, buffer.data(), int(buffer.size()));
        text = buffer.data();
    }
    if (text == component->GetText()) return FALSE;
    auto command = CZylReportTextCommand::ForText(m_model, component, text);
    const bool variable = repIsVariableText(component);
    const CString name = repGetVariableName(component);
    if (variable) {
        addTextsOfVariable(command->GetComponents(), m_model, name, component);
        if (const CODComponent* background = m_model->GetBackgroundComponent())
            addTextsOfVariable(command->GetComponents(), background, name, component);
    }
    if (variable) command->SetVariable(name);
    // A command the model refused (a locked page) stays ours.
    if (!m_model->ExecuteCommand(command.get())) return FALSE;
    command.release();
    return TRUE;
}
