// Checks of image buffer numbers before an operation uses them.
#include <pixutil/frame.h>
#include <zylbase/image_buffers.h>
#include <zylutil/messages.h>

#include <cstdarg>

#include "message_format.h"
#include "resource.h"

// Goes through `count` buffer numbers, each of which must be passed as a DWORD, and stops at the
// first busy one, which it names in a message before returning 0; with none busy, or a count of 0,
// it returns 1.
extern "C" DWORD bmpxCheckBusyImageBuffers(DWORD count, ...) {
    va_list buffers;
    va_start(buffers, count);
    DWORD busy = 0;
    bool found = false;
    for (DWORD i = 0; i < count && !found; ++i) {
        busy = va_arg(buffers, DWORD);
        found = imgIsBusy(WORD(busy & 0xFFFF)) != FALSE;
    }
    va_end(buffers);
    if (!found) return 1;
    const DWORD_PTR arguments[] = {busy};
    char message[700];
    pixutil::formatMessage(bmpxLoadString(IDS_PIX_PROTECTED_BUFFER), arguments, 1, message, sizeof message);
    dlgOutput(message, nullptr, 0);
    return 0;
}

extern "C" BOOL imgIsVisible(DWORD buffer) {
    // Only the low byte counts, so 0x0103 is tested as 3; buffer 0 is never visible.
    const int number = int(buffer & 0xFF);
    return number >= 1 && number <= opGetCycleCount();
}
