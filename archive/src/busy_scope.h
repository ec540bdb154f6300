#pragma once
// What a long operation changes while it runs and restores whatever way it
// ends: the wait cursor, and the status bar that shows its progress.
#include <windows.h>

#include "zylbase/status.h"

namespace arc {

// The status bar as it was: restored whatever way the loop ends.
class StatusProgress {
public:
    StatusProgress() : enabled_(statusEnable(TRUE)), shown_(statusShow(TRUE)) {}
    ~StatusProgress() {
        statusSetText("");
        statusEndProgress();
        statusShow(shown_);
        statusEnable(enabled_);
    }
    StatusProgress(const StatusProgress&) = delete;
    StatusProgress& operator=(const StatusProgress&) = delete;

private:
    BOOL enabled_, shown_;
};

class WaitCursor {
public:
    WaitCursor() : previous_(::SetCursor(::LoadCursor(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { ::SetCursor(previous_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous_;
};

}  // namespace arc
