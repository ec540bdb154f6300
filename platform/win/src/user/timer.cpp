// Timers: WM_TIMER is made when the queue is read and a timer is due, so
// timers never pile up; ids are pointer-sized (callers use addresses).
#include "user/user_internal.h"

#include <algorithm>

namespace orv_user {

void removeTimersFor(HWND hwnd) {
    auto& t = state().timers;
    t.erase(std::remove_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == hwnd; }), t.end());
}

bool nextTimerDue(uint64_t& due) {
    const auto& t = state().timers;
    if (t.empty()) return false;
    due = std::min_element(t.begin(), t.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; })->due;
    return true;
}

}  // namespace orv_user

using namespace orv_user;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    UserState& s = state();
    if (hwnd && !IsWindow(hwnd)) {
        SetLastError(1400);
        return 0;
    }
    elapse = std::clamp<UINT>(elapse, 10, 0x7FFFFFFF);
    if (!hwnd) {
        // Thread timers: a new id unless an existing one is named.
        bool known = std::any_of(s.timers.begin(), s.timers.end(),
                                 [&](const Timer& t) { return !t.hwnd && t.id == id && id; });
        if (!known) id = ++s.nextThreadTimerId;
    }
    for (Timer& t : s.timers) {
        if (t.hwnd == hwnd && t.id == id) {
            t.elapse = elapse;
            t.proc = proc;
            t.due = nowMs() + elapse;
            return hwnd ? (id ? id : 1) : id;
        }
    }
    s.timers.push_back(Timer{hwnd, id, elapse, proc, nowMs() + elapse});
    wakeQueue();
    return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto& t = state().timers;
    auto it = std::find_if(t.begin(), t.end(), [&](const Timer& x) { return x.hwnd == hwnd && x.id == id; });
    if (it == t.end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    t.erase(it);
    // A WM_TIMER already in the queue stays (as on Windows, posted ones).
    return TRUE;
}

UINT winTimerElapse(HWND hwnd, UINT_PTR id) {
    for (const Timer& t : state().timers)
        if (t.hwnd == hwnd && t.id == id) return t.elapse;
    return 0;
}
