/*
 * Waits for the message queue alone, since a call with handles fails at once: it pumps Qt,
 * delivers queued input and waits in short slices until the queue grows, quit is posted or the
 * time runs out.
 */
#include "win/message_wait.h"

#include <algorithm>
#include <mutex>

#include "input_delivery.h"
#include "user_internal.h"
#include "win/kernel.h"

namespace {

size_t postedCount() {
    orv_user::UserState& s = orv_user::state();
    std::lock_guard<std::mutex> guard(s.queueMutex);
    return s.posted.size();
}

bool inputWaiting() {
    orv_user::UserState& s = orv_user::state();
    std::lock_guard<std::mutex> guard(s.queueMutex);
    return std::any_of(s.posted.begin(), s.posted.end(),
                       [](const orv_user::QueuedMessage& q) { return orv_user::isUserInputMessage(q.msg.message); });
}

}  // namespace

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE*, BOOL, DWORD milliseconds, DWORD) {
    if (count != 0) return WAIT_FAILED;
    const ULONGLONG start = GetTickCount64();
    // Messages already queued on entry do not end the wait; the count must rise above this one.
    const size_t before = postedCount();
    for (;;) {
        orv_user::pumpQt();
        // Queued input counts as a message that arrives now.
        if (!inputWaiting()) orv_user::feedQueuedInput();
        if (postedCount() > before || orv_user::state().quitPosted) return WAIT_OBJECT_0;
        const ULONGLONG elapsed = GetTickCount64() - start;
        if (milliseconds != INFINITE && elapsed >= milliseconds) return WAIT_TIMEOUT;
        // With 120 ms left the slice is 50, with 20 left it is 20.
        const ULONGLONG left = milliseconds == INFINITE ? 50 : milliseconds - elapsed;
        orv_user::waitQt(static_cast<int>(std::min<ULONGLONG>(left, 50)));
    }
}
