#pragma once
// The hourglass for the time of one operation.
#include <zylbase/application.h>

namespace pixutil {

class WaitCursor {
public:
    WaitCursor() { baseDoWaitCursor(1); }
    ~WaitCursor() { baseDoWaitCursor(-1); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace pixutil
