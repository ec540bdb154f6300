/*
 * Parses settings text: three integers into an array, or a hexadecimal number into a colour.
 */
#include "zylgal/profile_values.h"

#include <cerrno>
#include <cstdlib>

namespace zylgal {

bool parseThreeNumbers(const char* text, int out[3]) {
    if (!text) return false;
    // Collected here first, so a failed parse leaves `out` untouched; "300, 200 100" passes,
    // "300,200" fails.
    int values[3];
    const char* at = text;
    for (int i = 0; i < 3; ++i) {
        while (*at == ' ' || *at == '\t' || (i > 0 && *at == ',')) ++at;
        char* end = nullptr;
        errno = 0;
        const long v = std::strtol(at, &end, 10);
        if (end == at || errno == ERANGE || v <= 0 || v > 10000) return false;
        values[i] = static_cast<int>(v);
        at = end;
    }
    while (*at == ' ' || *at == '\t') ++at;
    if (*at) return false;
    for (int i = 0; i < 3; ++i) out[i] = values[i];
    return true;
}

COLORREF parseColour(const char* text) {
    if (!text) return 0;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 16);
    // A COLORREF is 0x00BBGGRR, so "FF" gives pure red.
    return end == text ? 0 : static_cast<COLORREF>(value & 0xFFFFFF);
}

}  // namespace zylgal
