// Command tables and the states the host keeps for commands.
#include "host_state.h"
#include "hosa/commands.h"

using namespace hosa::detail;

namespace hosa::detail {

// Keeps the command table and the host's own switches in separate maps keyed by command id, so a
// switch can be set before its command is registered and outlasts a new registration. A command is
// blocked when its configured state is 0 or the host disabled it. The state word is put together
// on each query: the handler's answer first, then the block, then the stored check mark.
bool commandBlocked(UINT id) {
    auto configured = state().moduleStates.find(id);
    if (configured != state().moduleStates.end() && configured->second == 0) return true;
    auto off = state().disabled.find(id);
    return off != state().disabled.end() && off->second;
}

}  // namespace hosa::detail

BOOL HOSARegisterFuncs(HOSASTRPROC callback, const tagHOSAFUNC* table, UINT count, DWORD) {
    if (!table || count == 0) return FALSE;
    // Rows are copied, and an id that appears again replaces both the earlier row and its
    // callback.
    for (UINT i = 0; i < count; ++i) state().commands[table[i].nID] = {table[i], callback};
    return TRUE;
}

BOOL HOSAGetFuncInfo(UINT id, tagHOSAFUNC* row) {
    auto it = state().commands.find(id);
    if (it == state().commands.end()) return FALSE;
    if (row) *row = it->second.row;
    return TRUE;
}

DWORD HOSAGetModuleState(UINT id) {
    auto it = state().moduleStates.find(id);
    return it == state().moduleStates.end() ? 1 : it->second;
}

BOOL HOSAEnableCommand(UINT id, BOOL on) {
    state().disabled[id] = !on;
    return TRUE;
}

BOOL HOSACheckCommand(UINT id, BOOL on) {
    state().checked[id] = on != 0;
    return TRUE;
}

BOOL HOSAIsCommandEnabled(UINT id, DWORD) {
    // Only the disabled bit counts, so an unknown command with state word 0 passes as enabled.
    return hosa::commandState(id) & HOSASTATE_DISABLED ? FALSE : TRUE;
}

BOOL HOSAStoreLabels(const UINT* ids, UINT count, UINT kind, DWORD) {
    if (!ids) return FALSE;
    for (UINT i = 0; i < count; ++i) state().labelKinds[ids[i]] = kind;
    return TRUE;
}

namespace hosa {

DWORD commandState(UINT id) {
    DWORD word = 0;
    auto it = state().commands.find(id);
    if (it != state().commands.end()) {
        if (HOSACMDPROC handler = it->second.row.pfnHandler) {
            tagHOSACMD query{};
            query.nSize = sizeof query;
            query.nID = id;
            query.nFlags = HOSACMD_QUERYSTATE;
            word = static_cast<DWORD>(handler(&query));
        }
        // Without a handler the command belongs to a window: its own update
        // decides, and without such a window the framework greys it.
    }
    // Blocking overrides the handler but keeps its check bits: an answer of 0x5 (enabled, checked)
    // becomes 0x6.
    if (commandBlocked(id)) word = (word & ~HOSASTATE_ENABLED) | HOSASTATE_DISABLED;
    auto check = state().checked.find(id);
    // The stored mark only fills in when the handler gave neither check bit.
    if (check != state().checked.end() && !(word & (HOSASTATE_CHECKED | HOSASTATE_UNCHECKED)))
        word |= check->second ? HOSASTATE_CHECKED : HOSASTATE_UNCHECKED;
    return word;
}

}  // namespace hosa
