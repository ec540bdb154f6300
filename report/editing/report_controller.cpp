/*
 * Runs in-place text editing for the page. A hit text opens its own edit window, BeginTextEdit
 * remembers the component with that window, and EndTextEdit reads the typed text back and turns a
 * change into an undoable command. The remembered pair is the shared state: starting another edit
 * or changing the selection ends the one under way, so at most one text is edited at a time.
 */
#include "report_controller.h"

#include "report_model.h"
#include "report_text_command.h"
#include "report_variables.h"
#include "report_viewport.h"
#include "text_component.h"

#include <memory>
#include <vector>

CZylReportController::CZylReportController(CZylReportViewport* viewport)
    : CODController(viewport), m_reportViewport(viewport) {
    // Components are moved, and passed between pages, by drag and drop.
    EnableDragDrop(TRUE);
    SetDragPicture(TRUE);
}

CZylReportController::CZylReportController(CZylReportModel* model) : CODController(nullptr, model) {}

CZylReportController::~CZylReportController() {
    killClickTimer();
    // The confinement would outlast this object, so it is lifted here.
    if (m_confined) ReleasePointer();
}

CZylReportModel* CZylReportController::GetModel() const { return dynamic_cast<CZylReportModel*>(GetKitModel()); }

void CZylReportController::BeginTextEdit(CODTextComponent* component, HWND editWindow) {
    // Must run before the fields below are overwritten, or the earlier edit's text would be lost.
    EndTextEdit(0, 0, 0);
    setEditedText(component);
    m_editWindow = editWindow;
    if (!component || !m_editWindow) return;
    // A variable keeps no more than the report database holds of it.
    if (repIsVariableText(component)) ::SendMessage(m_editWindow, EM_LIMITTEXT, kRepVariableTextLimit, 0);
    ::SetWindowText(m_editWindow, component->GetText());
}

BOOL CZylReportController::StartTextEdit(UINT, POINT device) {
    if (!GetViewport()) return FALSE;
    POINT logical = device;
    DPtoLP(&logical);
    return EditInPlace(dynamic_cast<CZylReportTextComponent*>(HitTestComponent(logical)));
}

BOOL CZylReportController::EditInPlace(CZylReportTextComponent* text) {
    CZylReportModel* model = GetModel();
    CODViewport* viewport = GetViewport();
    if (!model || !viewport || model->IsLocked() || !text || text == GetEditedText()) return FALSE;
    // Set before editing starts, so the page counts as changed even when the text ends up the
    // same.
    model->SetModified(TRUE);
    EndTextEdit(0, 0, 0);
    if (!text->StartEdit(viewport)) return FALSE;
    BeginTextEdit(text, text->GetEditWindow());
    ::SetFocus(text->GetEditWindow());
    return TRUE;
}

void CZylReportController::OnSelectionChange(const CODComponentSet& changed) {
    CODController::OnSelectionChange(changed);
    EndTextEdit(0, 0, 0);
}

// The other texts of the variable below `parent`; names compare without
// regard to case.
static void addTextsOfVariable(CODComponentSet& texts, const CODComponent* parent, const CString& variable,
                               const CODComponent* edited) {
    for (int i = 0; i < parent->GetChildCount(); ++i) {
        CODComponent* child = parent->GetChild(i);
        if (child != edited && repIsVariableText(child) && repGetVariableName(child).CompareNoCase(variable) == 0)
            texts.Add(child);
        // Descends into every child, so texts nested in other components are found too.
        addTextsOfVariable(texts, child, variable, edited);
    }
}

BOOL CZylReportController::EndTextEdit(WPARAM, LPARAM, int) {
    CODTextComponent* const component = GetEditedText();
    const HWND window = m_editWindow;
    // Cleared before the command runs, so a nested call, as from OnSelectionChange, finds no edit
    // and returns at once.
    setEditedText(nullptr);
    m_editWindow = nullptr;
    if (!component || !window) return FALSE;
    // A text edited in its own window gives its text as typed (without the
    // window's soft line breaks) and leaves the page as it stood.
    CString text;
    if (component->GetEditWindow() == window) {
        text = component->GetEditText();
        component->EndEditKeepingText();
    } else {
        // One more for the terminating zero: "abc" needs 4 bytes.
        std::vector<char> buffer(size_t(::GetWindowTextLength(window)) + 1, '\0');
        ::GetWindowText(window, buffer.data(), int(buffer.size()));
        text = buffer.data();
    }
    CZylReportModel* const model = GetModel();
    // The edit is over by now in either case; an unchanged text just leaves no command behind.
    if (!model || text == component->GetText()) return FALSE;
    auto command = CZylReportTextCommand::ForText(model, component, text);
    const bool variable = repIsVariableText(component);
    const CString name = repGetVariableName(component);
    if (variable) {
        // The page and its background are both searched, so that one command covers the variable's
        // other texts.
        addTextsOfVariable(command->GetComponents(), model, name, component);
        if (const CODComponent* background = model->GetBackgroundComponent())
            addTextsOfVariable(command->GetComponents(), background, name, component);
    }
    if (variable) command->SetVariable(name);
    // A command the model refused (a locked page) stays ours.
    if (!model->ExecuteCommand(command.get())) return FALSE;
    // Once executed, the command belongs to the model, so it must not be deleted here.
    command.release();
    return TRUE;
}
