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

void whenEventDefined(UINT id, void (*action)()) { definitionWatchers()[id] = action; }

namespace detail {

void eventWasDefined(UINT id) {
    auto& watchers = definitionWatchers();
    auto it = watchers.find(id);
    if (it == watchers.end()) return;
    void (*action)() = it->second;
    watchers.erase(it);
    if (action) action();
}

}  // namespace detail
}  // namespace hosa
