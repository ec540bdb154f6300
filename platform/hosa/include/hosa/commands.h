#pragma once
// Commands that modules register with the host: their tables, states,
// labels, and running them.
#include "hosa/records.h"

extern "C" {

// Registers a module's command table and its string callback. A row whose
// id is known already replaces it. FALSE without rows.
BOOL HOSARegisterFuncs(HOSASTRPROC callback, const tagHOSAFUNC* table, UINT count, DWORD reserved);
// Copies the row of a command; FALSE when the command is not registered.
BOOL HOSAGetFuncInfo(UINT id, tagHOSAFUNC* row);

// The host's configured state of a command; 0 when it is not available.
DWORD HOSAGetModuleState(UINT id);
// Enables or disables a command (on 0 disables). Always TRUE.
BOOL HOSAEnableCommand(UINT id, BOOL on);
// Sets or clears a command's check mark. Always TRUE.
BOOL HOSACheckCommand(UINT id, BOOL on);
// 1 when the command is enabled, else 0.
BOOL HOSAIsCommandEnabled(UINT id, DWORD reserved);

// Runs a command: its handler, or for a command without one, WM_COMMAND to
// the record's owner window (the host's main window when none). The result
// is the value set with HOSASetCommandReturnValue while it ran, else the
// handler's answer (1 when a window got the command). 0 for a disabled
// command, one without a window to go to, or no record.
LRESULT HOSASendCommand(const tagHOSASENDCMD* record);
// Nonzero while the command runs through the host; copies its record.
BOOL HOSAGetOnCommandInfo(UINT id, tagHOSACMD* info);
// Hands the host the result of the running command. FALSE when that command
// does not run.
BOOL HOSASetCommandReturnValue(UINT id, LRESULT value, DWORD reserved);

// Fills buffer with the menu label of a command (HOSALABEL_* options): the
// module's current label, else the text of its menu string. The length of
// the label; 0 (and an empty buffer) when there is none.
int HOSAGetMenuLabel(UINT id, LPSTR buffer, int size, DWORD options, DWORD reserved);
// Stores a label kind for commands (HOSALABEL_NOTOFFERED: not offered).
BOOL HOSAStoreLabels(const UINT* ids, UINT count, UINT kind, DWORD reserved);

}
