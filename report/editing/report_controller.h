#pragma once
// The controller of the page viewport: so far the in-place editing of a
// text component. The editing layer completes it.
#include <drawkit/drawkit.h>

class CZylReportModel;

class CZylReportController {
public:
    explicit CZylReportController(CZylReportModel* model) : m_model(model) {}
    // The page model the controller edits.
    CZylReportModel* GetModel() const { return m_model; }

    // The text component now edited in the edit window (which shows its
    // text); a text edited before is ended first.
    void BeginTextEdit(CODTextComponent* component, HWND editWindow);
    // The text component being edited, or null.
    CODTextComponent* GetEditedText() const { return m_edited; }
    // Ends the editing: the edit window's text becomes the component's as
    // an undoable change of the model (none when the text stayed the same).
    // A variable text's new text is stored under the variable's name, and
    // every text of that variable on the page changes with it. The
    // arguments are those the edit window passes (0, 0, 0). TRUE when the
    // text changed.
    BOOL EndTextEdit(WPARAM, LPARAM, int);

private:
    CZylReportModel* m_model;
    CODTextComponent* m_edited = nullptr;
    HWND m_editWindow = nullptr;

    // ---- selection ----
public:
    // The components selected on the page (the controller does not own them).
    CODComponentSet& GetSelection() { return m_selection; }
    // The edit window of the text being edited in place, or null.
    HWND GetEditWindow() const { return m_edited ? m_editWindow : nullptr; }

private:
    CODComponentSet m_selection;

public:
    // The model's next command to undo (redo) taken back (made again)
    // through its history; FALSE for any other command.
    BOOL Undo(CODCommand* command);
    BOOL Redo(CODCommand* command);
};
