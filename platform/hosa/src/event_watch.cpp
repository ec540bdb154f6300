/*
 * Keeps at most one waiting action per event id: whenEventDefined sets or clears it, and
 * eventWasDefined runs it once, when menuInitHook defines the event.
 */
#include "hosa/event_watch.h"

#include <map>

#include "host_state.h"

namespace hosa {
namespace {

std::map<UINT, void (*)()>& definitionWatchers() {
    static std::map<UINT, void (*)()> watchers;
    return watchers;
}

}  // namespace

void whenEventDefined(UINT id, void (*action)()) {
    if (action)
        definitionWatchers()[id] = action;
    else
        definitionWatchers().erase(id);
}

namespace detail {

void eventWasDefined(UINT id) {
    auto& watchers = definitionWatchers();
    auto it = watchers.find(id);
    if (it == watchers.end()) return;
    void (*action)() = it->second;
    // Erased before the call, so that the action may register a new watcher for the same id.
    watchers.erase(it);
    action();
}

}  // namespace detail
}  // namespace hosa
