#pragma once
// Several commands run as one: in the order they were added, undone in
// reverse. A command that refuses stops the run and the ones before it are
// taken back, so the macro either makes all its changes or none.
#include "drawkit/command.h"

#include <memory>
#include <vector>

class CODMacroCommand : public CODCommand {
    DECLARE_DYNAMIC(CODMacroCommand)
public:
    explicit CODMacroCommand(CODModel* model) : CODCommand(model, "Macro") {}
    // The macro owns the command from now on.
    void AddCommand(CODCommand* command);
    int GetCommandCount() const { return int(m_commands.size()); }
    CODCommand* GetCommand(int index) const { return m_commands[size_t(index)].get(); }
    BOOL Execute() override;
    BOOL Unexecute() override;

private:
    std::vector<std::unique_ptr<CODCommand>> m_commands;
};
