/*
 * Runs a list of commands as one step, forwards to execute and backwards to take back, and
 * reverses the part already done when one of them fails.
 */
#include "drawkit/macro_command.h"

IMPLEMENT_DYNAMIC(CODMacroCommand, CODCommand)

void CODMacroCommand::AddCommand(CODCommand* command) {
    if (command) m_commands.emplace_back(command);
}

BOOL CODMacroCommand::Execute() {
    if (m_commands.empty()) return FALSE;
    for (size_t i = 0; i < m_commands.size(); ++i) {
        // If command 2 fails, 1 and then 0 are taken back; the failed one is not.
        if (m_commands[i]->Execute()) continue;
        while (i-- > 0) m_commands[i]->Unexecute();
        return FALSE;
    }
    m_done = true;
    return TRUE;
}

BOOL CODMacroCommand::Unexecute() {
    for (size_t i = m_commands.size(); i-- > 0;) {
        if (m_commands[i]->Unexecute()) continue;
        // Those taken back already are made again: the page stays as it was.
        for (++i; i < m_commands.size(); ++i) m_commands[i]->Execute();
        return FALSE;
    }
    m_done = false;
    return TRUE;
}
