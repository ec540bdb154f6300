// Host events. Handlers may join, leave or end the event while its chain
// runs; entries that leave meanwhile stay in place (so that a handler that
// left can still pass the event on) until no call of the event is running.
#include <algorithm>

#include "host_state.h"

namespace hosa::detail {
namespace {

Event* definedEvent(UINT id) {
    auto it = state().events.find(id);
    return it == state().events.end() || it->second.ended ? nullptr : &it->second;
}

// Drops what left the event, once none of its calls is running.
void settle(UINT id) {
    State& s = state();
    auto it = s.events.find(id);
    if (it == s.events.end() || it->second.running > 0) return;
    auto& chain = it->second.chain;
    for (const JoinedHandler& j : chain)
        if (j.left || it->second.ended) s.handleEvents.erase(j.handle);
    if (it->second.ended) {
        s.events.erase(it);
        return;
    }
    chain.erase(std::remove_if(chain.begin(), chain.end(), [](const JoinedHandler& j) { return j.left; }),
                chain.end());
}

// Runs the newest handler older than position `end` of the chain, or the
// default handler when there is none.
LRESULT callOlderThan(UINT id, size_t end, LPARAM argument) {
    auto it = state().events.find(id);
    if (it == state().events.end() || it->second.ended) return 0;
    Event& event = it->second;  // map nodes stay put while the event runs
    HOSAHOOKPROC handler = event.defaultHandler;
    for (size_t i = std::min(end, event.chain.size()); i-- > 0;) {
        if (!event.chain[i].left) {
            handler = event.chain[i].handler;
            break;
        }
    }
    if (!handler) return 0;
    ++event.running;
    const LRESULT result = handler(argument);
    --event.running;
    settle(id);
    return result;
}

}  // namespace
}  // namespace hosa::detail

using namespace hosa::detail;

BOOL menuInitHook(UINT id, HOSAHOOKPROC defaultHandler) {
    auto it = state().events.find(id);
    if (it != state().events.end() && !it->second.ended) return FALSE;
    Event& event = state().events[id];  // an event ended while running starts afresh
    event.defaultHandler = defaultHandler;
    event.ended = false;
    eventWasDefined(id);
    return TRUE;
}

BOOL menuExitHook(UINT id) {
    Event* event = definedEvent(id);
    if (!event) return FALSE;
    for (JoinedHandler& j : event->chain) j.left = true;
    event->ended = true;
    settle(id);
    return TRUE;
}

LRESULT menuCallFirstHook(UINT id, LPARAM argument) {
    Event* event = definedEvent(id);
    return event ? callOlderThan(id, event->chain.size(), argument) : 0;
}

HHOSAHOOK menuSetHook(UINT id, HOSAHOOKPROC handler) {
    Event* event = definedEvent(id);
    if (!event || !handler) return nullptr;
    auto handle = reinterpret_cast<HHOSAHOOK>(++state().lastHandle);
    event->chain.push_back({handle, handler});
    state().handleEvents[handle] = id;
    return handle;
}

LRESULT menuCallNextHook(HHOSAHOOK handle, LPARAM argument) {
    auto known = state().handleEvents.find(handle);
    if (known == state().handleEvents.end()) return 0;
    const UINT id = known->second;
    const auto& chain = state().events[id].chain;
    auto at = std::find_if(chain.begin(), chain.end(), [&](const JoinedHandler& j) { return j.handle == handle; });
    return callOlderThan(id, static_cast<size_t>(at - chain.begin()), argument);
}

BOOL menuRemoveHook(HHOSAHOOK handle) {
    auto known = state().handleEvents.find(handle);
    if (known == state().handleEvents.end()) return FALSE;
    const UINT id = known->second;
    for (JoinedHandler& j : state().events[id].chain) {
        if (j.handle != handle) continue;
        if (j.left) return FALSE;
        j.left = true;
        settle(id);
        return TRUE;
    }
    return FALSE;
}

namespace hosa {

bool eventDefined(UINT id) { return detail::definedEvent(id) != nullptr; }

size_t joinedHandlers(UINT id) {
    const Event* event = detail::definedEvent(id);
    if (!event) return 0;
    return static_cast<size_t>(std::count_if(event->chain.begin(), event->chain.end(),
                                             [](const JoinedHandler& j) { return !j.left; }));
}

}  // namespace hosa
