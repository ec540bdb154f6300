// Lists of numbers in one profile setting.
#include "zylutil/profile_arrays.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "zylutil/profile.h"

// Stores a list of doubles as comma-separated text in one profile setting and reads it back.
// Writing keeps ten significant digits, so a value with more comes back rounded.
extern "C" DWORD utlReadArray(LPCSTR section, LPCSTR key, double* values, DWORD capacity, LPCSTR profile) {
    if (!values || capacity == 0) return 0;
    std::vector<char> text(64 * static_cast<size_t>(capacity) + 64);
    appGetProfileString(section, key, "", text.data(), DWORD(text.size()), profile, nullptr);
    std::istringstream in(text.data());
    DWORD count = 0;
    for (std::string item; count < capacity && std::getline(in, item, ',');) {
        char* end = nullptr;
        errno = 0;
        const double value = std::strtod(item.c_str(), &end);
        while (end && *end == ' ') ++end;
        // Reading stops at the first item that is empty, malformed, out of range or not finite and
        // keeps those before it: "1, 2,x,4" returns 2.
        if (end == item.c_str() || !end || *end || errno || !std::isfinite(value)) break;
        values[count++] = value;
    }
    return count;
}

extern "C" BOOL utlWriteArray(LPCSTR section, LPCSTR key, const double* values, DWORD count, LPCSTR profile) {
    // A null pointer is accepted with a count of zero, which stores an empty text.
    if (!values && count > 0) return FALSE;
    std::string text;
    for (DWORD i = 0; i < count; ++i) {
        char item[40];
        std::snprintf(item, sizeof item, "%.10g", values[i]);
        text += (i ? "," : "") + std::string(item);
    }
    return appWriteProfileString(section, key, text.c_str(), profile, nullptr);
}
