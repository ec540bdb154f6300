// What the host configured for the commands that decide how much of the
// previous session is restored and whether documents may be saved, read
// once when the application starts; and the mark that start-up has done
// its restoration.
#include <hosa/commands.h>

#include "app_internal.h"
#include "core_internal.h"

namespace zylmain {
namespace {

constexpr UINT kCommandRestore = 140;
constexpr UINT kCommandSaving = 103;

DWORD stateRestore = 1;
DWORD stateSaving = 1;
bool restorationDone = false;

}  // namespace

void readHostStates() {
    stateRestore = HOSAGetModuleState(kCommandRestore);
    stateSaving = HOSAGetModuleState(kCommandSaving);
}

DWORD hostStateRestore() { return stateRestore; }
DWORD hostStateSaving() { return stateSaving; }

bool startupRestorationDone() { return restorationDone; }
void setStartupRestorationDone(bool done) { restorationDone = done; }

}  // namespace zylmain
