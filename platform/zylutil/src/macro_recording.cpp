// The macro recording: its switch, its text and the mark of the running
// command as recorded.
#include "zylutil/macro_recording.h"

#include "afx/module_state.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct MacroRecording {
    bool on = false;
    bool marked = false;
    std::string text;
};

MacroRecording& macroRecording() {
    static auto* recording = new MacroRecording;  // used by modules' exits too
    return *recording;
}

}  // namespace

BOOL recIsEnabled(void) { return macroRecording().on; }

// Text and mark are reset only when recording goes from off to on. A repeated enable continues the
// same recording, and switching off leaves the text to be fetched.
void recEnable(BOOL on) {
    MacroRecording& r = macroRecording();
    const bool starts = on && !r.on;
    r.on = on != FALSE;
    if (starts) {
        r.text.clear();
        r.marked = false;
    }
}

// Formats in two passes, first to measure and then into a buffer of the exact size, and hands the
// line to recText. The arguments are copied because the first pass uses up its list.
int recPrintf(LPCSTR format, ...) {
    MacroRecording& r = macroRecording();
    if (!r.on || !format) return 0;
    va_list args;
    va_start(args, format);
    va_list count;
    va_copy(count, args);
    const int length = std::vsnprintf(nullptr, 0, format, count);
    va_end(count);
    if (length <= 0) {
        va_end(args);
        return 0;
    }
    std::vector<char> line(size_t(length) + 1);
    std::vsnprintf(line.data(), line.size(), format, args);
    va_end(args);
    return recText(line.data());
}

// Returns the number of characters added, or 0 when recording is off or text is null.
int recText(LPCSTR text) {
    MacroRecording& r = macroRecording();
    if (!r.on || !text) return 0;
    r.text += text;
    return static_cast<int>(std::strlen(text));
}

BOOL recApiFunction(UINT, UINT id, DWORD argument) {
    if (!macroRecording().on) return FALSE;
    // All bits set stands for a command without an argument, so that value itself cannot be
    // recorded as one.
    if (argument == 0xFFFFFFFFu)
        recPrintf("ApiCommand(%u);\r\n", id);
    else
        recPrintf("ApiCommand(%u, %lu);\r\n", id, static_cast<unsigned long>(argument));
    return TRUE;
}

void recMarkAsRecorded(BOOL recorded) { macroRecording().marked = recorded != FALSE; }

BOOL recIsMarkedAsRecorded(void) { return macroRecording().marked; }

int recLoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    // Emptied first so that the buffer holds a valid string even if the load fails.
    buffer[0] = '\0';
    return LoadString(instance ? instance : AfxGetResourceHandle(), id, buffer, size);
}

// The type decides how value is read, so it must point to an object of that kind; REC_TYPE_BOOL
// reads a WORD, not a BOOL.
BOOL recType2String(int type, const void* value, LPSTR buffer, int size) {
    if (!value || !buffer || size <= 0) return FALSE;
    int written = -1;
    switch (type) {
        case REC_TYPE_TEXT: written = std::snprintf(buffer, size_t(size), "%s", static_cast<const char*>(value)); break;
        case REC_TYPE_BOOL: written = std::snprintf(buffer, size_t(size), "%d", *static_cast<const WORD*>(value) ? 1 : 0); break;
        case REC_TYPE_INT: written = std::snprintf(buffer, size_t(size), "%d", *static_cast<const int*>(value)); break;
        case REC_TYPE_DOUBLE: written = std::snprintf(buffer, size_t(size), "%.10g", *static_cast<const double*>(value)); break;
        case REC_TYPE_WORD:
        case REC_TYPE_COLOR: written = std::snprintf(buffer, size_t(size), "%u", unsigned(*static_cast<const WORD*>(value))); break;
        default: return FALSE;
    }
    // snprintf returns the length it needed. For 12345 and a size of 4 that is 5, so the buffer
    // holds "123" and the answer is FALSE.
    return written >= 0 && written < size;
}

// Returns the full text length even when the copy is cut short, so a call with a null buffer asks
// for the length; the buffer then needs one byte more for the terminating zero.
DWORD recGetRecordedText(LPSTR buffer, DWORD size) {
    const std::string& text = macroRecording().text;
    if (buffer && size) {
        const size_t n = std::min<size_t>(text.size(), size - 1);
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
    }
    return DWORD(text.size());
}

void recClearRecordedText(void) { macroRecording().text.clear(); }

// Suspends recording for the lifetime of the object when record is FALSE; TRUE does not switch it
// on. The flag is set directly rather than through recEnable, since restoring it that way would
// clear the text recorded so far.
CEnableRecorder::CEnableRecorder(BOOL record) : m_wasOn(macroRecording().on) {
    if (!record) macroRecording().on = false;
}

// Puts back the state saved at construction, overriding any switch made in between, so nested
// objects must end in reverse order.
CEnableRecorder::~CEnableRecorder() { macroRecording().on = m_wasOn; }
