#pragma once
// The undoable change of texts. Automatic texts change their kind and
// update mode with their text; a text bound to a report variable changes
// the variable's stored text with it, so undo and redo take the store
// along with the page.
#include <drawkit/drawkit.h>

#include <memory>
#include <optional>
#include <vector>

class CZylReportTextCommand : public CODTextCommand {
    DECLARE_DYNAMIC(CZylReportTextCommand)
public:
    static constexpr UINT kTypeID = 1025;
    CZylReportTextCommand(CODModel* model, const CString& text, int kind, int mode)
        : CODTextCommand(model, text), m_kind(kind), m_mode(mode) {}
    // A command giving the one text a new text; an automatic text keeps
    // its kind and update mode.
    static std::unique_ptr<CZylReportTextCommand> ForText(CODModel* model, CODTextComponent* component,
                                                          const CString& text);
    UINT GetTypeID() const override { return kTypeID; }
    // The variable whose stored text the command sets with the texts.
    void SetVariable(const CString& name) { m_variable = name; }
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    struct Settings {
        BOOL hasKind = FALSE, hasMode = FALSE;
        int kind = 0, mode = 0;
    };
    // The variable's stored text, or the shown one when none is stored.
    CString storedText() const;
    void storeVariable(const CString& text);
    int m_kind;
    int m_mode;
    std::vector<Settings> m_old;
    CString m_variable;
    std::optional<CString> m_oldVariableText;
};

// What the component property sheet offers its pages: it keeps the
// undoable changes they make and runs them with its own when it applies.
class CZylComponentSheetCommands {
public:
    virtual ~CZylComponentSheetCommands() = default;
    // The sheet owns the command from now on.
    virtual void AddPageCommand(CODCommand* command) = 0;
};
