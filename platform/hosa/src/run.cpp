// Running commands through the host, and what handlers ask of the running
// command.
#include <algorithm>

#include "host_state.h"
#include "hosa/arguments.h"
#include "hosa/commands.h"
#include "hosa/routing.h"

namespace hosa::detail {
namespace {

// Keeps a command on the running stack for the duration of a scope.
class RunningScope {
public:
    // The stack keeps only the address, so the command must outlive the scope.
    explicit RunningScope(RunningCommand& command) : command_(command) { state().running.push_back(&command); }
    ~RunningScope() {
        auto& running = state().running;
        // The entry must still be there, since erasing the end position is not allowed; nothing
        // else may take it off while the scope lives.
        running.erase(std::find(running.begin(), running.end(), &command_));
    }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

private:
    RunningCommand& command_;
};

}  // namespace

RunningCommand* runningCommand(UINT id) {
    const auto& running = state().running;
    auto it = std::find_if(running.rbegin(), running.rend(), [id](RunningCommand* c) { return c->record.nID == id; });
    return it == running.rend() ? nullptr : *it;
}

LRESULT runCommand(const tagHOSACMD& record, HWND window) {
    if (commandBlocked(record.nID)) return 0;
    auto known = state().commands.find(record.nID);
    const HOSACMDPROC handler = known == state().commands.end() ? nullptr : known->second.row.pfnHandler;
    const HWND target = window ? window : state().mainWindow;
    // Without a handler the command can only go to a window, so a missing one ends the run before
    // anything is recorded.
    if (!handler && !IsWindow(target)) return 0;

    // This run works on its own copy of the record, which runningCommand finds for as long as the
    // scope below lasts.
    RunningCommand command{record};
    // Stays 1 for a command sent to the window, whatever SendMessage returns.
    LRESULT answer = 1;
    {
        RunningScope scope(command);
        if (handler)
            answer = handler(&command.record);
        else
            SendMessage(target, WM_COMMAND, MAKEWPARAM(record.nID, 0), 0);
    }
    // A value from HOSASetCommandReturnValue wins over the answer: a handler that sets 7 and
    // returns 1 gives 7.
    return command.hasResult ? command.result : answer;
}

}  // namespace hosa::detail

using namespace hosa::detail;

LRESULT HOSASendCommand(const tagHOSASENDCMD* record) {
    if (!record) return 0;
    tagHOSACMD command{};
    command.nSize = sizeof command;
    command.nID = record->nID;
    command.nFlags = record->nFlags;
    command.button.hBar = record->hBar;
    command.lArgument = record->lArgument;
    // With this flag lArgument holds the address of the arguments, so it is passed on as a pointer
    // as well.
    if (record->nFlags & HOSACMD_ARGUMENTS) command.pArgs = reinterpret_cast<LPVOID>(record->lArgument);
    return runCommand(command, record->hOwner);
}

BOOL HOSAGetOnCommandInfo(UINT id, tagHOSACMD* info) {
    RunningCommand* command = runningCommand(id);
    if (!command) return FALSE;
    // With a null info the call only tells whether the command is running.
    if (info) *info = command->record;
    return TRUE;
}

// The value belongs to the innermost run of that id; a later call in the same run replaces it.
BOOL HOSASetCommandReturnValue(UINT id, LRESULT value, DWORD) {
    RunningCommand* command = runningCommand(id);
    if (!command) return FALSE;
    command->hasResult = true;
    command->result = value;
    return TRUE;
}

// A command that the host sent already runs under its own record; a window
// command (menu, short-cut key, control) gets a record of its own.
CHOSAOnCommand::CHOSAOnCommand(HWND, WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // Only the top of the stack counts: a different command raised while one runs gets its own
    // record.
    if (!state().running.empty() && state().running.back()->record.nID == id) return;
    auto* command = new RunningCommand{};
    command->record.nSize = sizeof command->record;
    command->record.nID = id;
    // Windows puts 1 in the high word for an accelerator key: 0x00010065 is command 101 from a
    // key. A control's notification code can be 1 too, but then lParam holds the control's window.
    if (HIWORD(wParam) == 1 && lParam == 0) command->record.nFlags = HOSACMD_KEYBOARD;
    state().running.push_back(command);
    m_pCommand = command;
}

CHOSAOnCommand::~CHOSAOnCommand() {
    auto& running = state().running;
    auto* command = static_cast<RunningCommand*>(m_pCommand);
    auto it = std::find(running.begin(), running.end(), command);
    // A null pointer matches no entry, and deleting it does nothing.
    if (it != running.end()) running.erase(it);
    delete command;
}
