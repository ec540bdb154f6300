#pragma once
// The undoable change of automatic texts: their text, kind and update mode
// together, and undoing gives back all three.
#include <drawkit/drawkit.h>

#include <vector>

class CZylReportTextCommand : public CODTextCommand {
public:
    CZylReportTextCommand(CODModel* model, const CString& text, int kind, int mode)
        : CODTextCommand(model, text), m_kind(kind), m_mode(mode) {}
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    struct Settings {
        int kind;
        int mode;
    };
    int m_kind;
    int m_mode;
    std::vector<Settings> m_old;
};

// What the component property sheet offers its pages: it keeps the
// undoable changes they make and runs them with its own when it applies.
class CZylComponentSheetCommands {
public:
    virtual ~CZylComponentSheetCommands() = default;
    // The sheet owns the command from now on.
    virtual void AddPageCommand(CODCommand* command) = 0;
};
