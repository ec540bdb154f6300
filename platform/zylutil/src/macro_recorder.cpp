// The macro recorder's recording: on and off, the text, the recorded mark.
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "zylutil/recorder.h"

namespace {

struct Recording {
    bool on = false;
    bool marked = false;
    std::string text;
};

Recording& recording() {
    static auto* r = new Recording;  // used by modules' exits too
    return *r;
}

}  // namespace

BOOL recIsEnabled(void) { return recording().on; }

// Returns the previous state so that a caller can restore it. Only the change from off to on
// clears the text and the mark; switching off keeps the text readable, and enabling twice loses
// nothing.
BOOL recEnable(BOOL on) {
    Recording& r = recording();
    const BOOL previous = r.on;
    r.on = on != FALSE;
    if (r.on && !previous) {
        r.text.clear();
        r.marked = false;
    }
    return previous;
}

int recPrintf(LPCSTR format, ...) {
    Recording& r = recording();
    if (!r.on || !format) return 0;
    va_list args, count;
    va_start(args, format);
    // Measuring uses up one argument list, so the real formatting needs the other.
    va_copy(count, args);
    const int length = std::vsnprintf(nullptr, 0, format, count);
    va_end(count);
    if (length > 0) {
        std::vector<char> text(static_cast<size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        // Appends length characters, leaving out the terminating zero that vsnprintf needed room
        // for.
        r.text.append(text.data(), static_cast<size_t>(length));
    }
    va_end(args);
    return length > 0 ? length : 0;
}

BOOL recApiFunction(UINT, UINT id, DWORD argument) {
    if (!recording().on) return FALSE;
    // The all-ones argument means no argument: id 7 then records "ApiCommand(7);", while an
    // argument of 3 records "ApiCommand(7, 3);".
    if (argument == 0xFFFFFFFFu)
        recPrintf("ApiCommand(%u);\r\n", id);
    else
        recPrintf("ApiCommand(%u, %lu);\r\n", id, static_cast<unsigned long>(argument));
    return TRUE;
}

void recMarkAsRecorded(BOOL recorded) { recording().marked = recorded != FALSE; }

BOOL recIsMarkedAsRecorded(void) { return recording().marked; }

// The pointer holds only until the recorded text next changes.
LPCSTR recGetText(void) { return recording().text.c_str(); }
