/*
 * Holds the single process-wide error that captureError writes and dbGetLastError reads; a
 * successful call leaves it as it was.
 */
#include "last_error.h"

#include <cstring>

#include "calls.h"

namespace zyldb {
namespace {

struct LastError {
    int number = 0;
    std::string text;
};

LastError& lastError() {
    static auto* error = new LastError;
    return *error;
}

}  // namespace

void setLastError(int number, const std::string& text) {
    // Only the low 16 bits stay: 0x800A0CC1 is kept as 0x0CC1, which is 3265.
    lastError().number = number & 0xFFFF;
    lastError().text = text;
}

}  // namespace zyldb

using namespace zyldb;

int dbGetLastError(LPSTR text, int length) {
    CUtlCrtSaver guard(0, -1);
    if (text && length > 0) {
        // One byte is reserved for the terminator: length 5 takes at most 4 characters.
        const size_t n = std::min(lastError().text.size(), static_cast<size_t>(length - 1));
        std::memcpy(text, lastError().text.data(), n);
        text[n] = 0;
    }
    return lastError().number;
}
