// Typed values in the engine's buffer record.
#include "image_store.h"

#include <kpx/properties.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace zylbase {

// Size and kind must both match. An integer property can have as many bytes as a double, and
// without the test of the kind its bits would be read as a floating-point number.
double storedDouble(WORD buffer, const char* name, double fallback)
{
    double v = 0;
    int kind = -1;
    if (kpxGetProperty(buffer, name, &kind, &v, sizeof v) != int(sizeof v) || kind != KPX_PROP_DOUBLE)
        return fallback;
    return v;
}

bool storeDouble(WORD buffer, const char* name, double value)
{
    return kpxSetProperty(buffer, name, KPX_PROP_DOUBLE, &value, sizeof value) != FALSE;
}

long long storedInteger(WORD buffer, const char* name, long long fallback)
{
    long long v = 0;
    int kind = -1;
    if (kpxGetProperty(buffer, name, &kind, &v, sizeof v) != int(sizeof v) || kind != KPX_PROP_INTEGER)
        return fallback;
    return v;
}

bool storeInteger(WORD buffer, const char* name, long long value)
{
    return kpxSetProperty(buffer, name, KPX_PROP_INTEGER, &value, sizeof value) != FALSE;
}

std::string storedText(WORD buffer, const char* name)
{
    int kind = -1;
    // The first call only asks for size and kind, so the text is fetched into a vector of exactly
    // that size.
    int size = kpxGetProperty(buffer, name, &kind, nullptr, 0);
    if (size <= 0 || kind != KPX_PROP_TEXT)
        return {};
    std::vector<char> text(static_cast<size_t>(size));
    kpxGetProperty(buffer, name, nullptr, text.data(), size);
    // The text ends at its first zero, which storeText stores with it: "mm" takes three bytes.
    return std::string(text.data());
}

bool storeText(WORD buffer, const char* name, const char* text)
{
    // Null is stored as an empty text, one zero byte long, so hasText answers true afterwards.
    if (text == nullptr)
        text = "";
    return kpxSetProperty(buffer, name, KPX_PROP_TEXT, text, int(std::strlen(text) + 1)) != FALSE;
}

bool hasText(WORD buffer, const char* name)
{
    int kind = -1;
    return kpxGetProperty(buffer, name, &kind, nullptr, 0) > 0 && kind == KPX_PROP_TEXT;
}

KPXUNIT storedUnit(WORD buffer, const char* name)
{
    KPXUNIT unit{KPX_UNIT_PIXEL, 0, 1};
    int kind = -1;
    // On a mismatch a new pixel unit is returned instead of unit, which the read may already have
    // overwritten.
    if (kpxGetProperty(buffer, name, &kind, &unit, sizeof unit) != int(sizeof unit) || kind != KPX_PROP_BINARY)
        return KPXUNIT{KPX_UNIT_PIXEL, 0, 1};
    return unit;
}

bool storeUnit(WORD buffer, const char* name, const KPXUNIT& unit)
{
    return kpxSetProperty(buffer, name, KPX_PROP_BINARY, &unit, sizeof unit) != FALSE;
}

int copyText(const std::string& text, char* out, int size)
{
    if (out == nullptr || size <= 0)
        return 0;
    // For "abcdef" and size 4, n is 3: the caller gets "abc" and the result 6. A result of size or
    // more therefore means the text was cut.
    size_t n = std::min(text.size(), size_t(size - 1));
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return int(text.size());
}

bool isState(const char* name)
{
    // Compares six characters including the dot, with case: "State.Selected" is a state, "State"
    // and "state.Selected" are not.
    return std::strncmp(name, "State.", 6) == 0;
}

}  // namespace zylbase
