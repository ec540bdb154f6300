#pragma once
// The rest of a minimum duration, from tick counts that may wrap.
#include <windows.h>

namespace pixutil {

// Milliseconds left of `minimum` since `start` at tick count `now`; the
// unsigned difference stays right across a wrap of the counter.
inline DWORD remainingDelay(DWORD start, DWORD now, DWORD minimum) {
    const DWORD elapsed = now - start;
    return elapsed < minimum ? minimum - elapsed : 0;
}

}  // namespace pixutil
