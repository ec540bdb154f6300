#include "report_controller.h"

#include <memory>
#include <vector>

void CZylReportController::BeginTextEdit(CODTextComponent* component, HWND editWindow) {
    EndTextEdit(0, 0, 0);
    m_edited = component;
    m_editWindow = editWindow;
    if (m_edited && m_editWindow) ::SetWindowText(m_editWindow, m_edited->GetText());
}

BOOL CZylReportController::EndTextEdit(WPARAM, LPARAM, int) {
    CODTextComponent* const component = m_edited;
    const HWND window = m_editWindow;
    m_edited = nullptr;
    m_editWindow = nullptr;
    if (!component || !window) return FALSE;
    std::vector<char> buffer(size_t(::GetWindowTextLength(window)) + 1, '\0');
    ::GetWindowText(window, buffer.data(), int(buffer.size()));
    const CString text(buffer.data());
    if (text == component->GetText()) return FALSE;
    auto command = std::make_unique<CODTextCommand>(m_model, text);
    command->GetComponents().Add(component);
    // A command the model refused (a locked page) stays ours.
    if (!m_model->ExecuteCommand(command.get())) return FALSE;
    command.release();
    return TRUE;
}
