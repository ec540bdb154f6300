// Numbers as texts for the user, and the 1-2-5 series.
#include "zylutil/numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A string of snprintf's making.
template <class... Args>
std::string printed(const char* format, Args... args) {
    const int length = std::snprintf(nullptr, 0, format, args...);
    std::string text(size_t(std::max(length, 0)), '\0');
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}

// The decimals that show `minSignificant` significant digits of the value.
int decimalsFor(double value, int decimals, int minSignificant) {
    if (value == 0 || !std::isfinite(value)) return decimals;
    const int leading = int(std::floor(std::log10(std::fabs(value))));
    return std::clamp(minSignificant - 1 - leading, decimals, 15);
}

// A series value: the mantissa (1, 2, 5, 10 or 20) times 10^exponent, as
// close to the decimal number as a double comes.
double seriesValue(double mantissa, int exponent) {
    return exponent < 0 ? mantissa / std::pow(10.0, -exponent) : mantissa * std::pow(10.0, exponent);
}

}  // namespace

extern "C" int cvtDouble(double value, LPSTR text, char separator, int fixedForm, int decimals, int minSignificant,
                         int maxLength, int /*flags*/) {
    if (text == nullptr || maxLength < 0) return 0;
    decimals = std::clamp(decimals, 0, 15);
    std::string made;
    if (fixedForm == 1) {
        made = printed("%.*f", decimalsFor(value, decimals, minSignificant), value);
        if (made.size() > size_t(maxLength)) made = printed("%.*E", decimals, value);
    } else {
        made = printed("%.15G", value);
    }
    if (made.size() > size_t(maxLength)) made.resize(size_t(maxLength));
    const size_t point = made.find('.');
    if (point != std::string::npos) made[point] = separator;
    std::memcpy(text, made.c_str(), made.size() + 1);
    return int(made.size());
}

extern "C" double utlGetNextLog(double value, int mode) {
    if (!(value > 0) || !std::isfinite(value)) return value;
    int exponent = int(std::floor(std::log10(value)));
    // log10 may land one decade off next to a power of ten.
    if (seriesValue(1, exponent) > value) --exponent;
    if (seriesValue(10, exponent) <= value) ++exponent;
    const double mantissas[] = {1, 2, 5, 10, 20};
    if (mode == 1) {
        for (double m : mantissas) {
            const double candidate = seriesValue(m, exponent);
            if (candidate > value * (1 + 1e-6)) return candidate;
        }
        return seriesValue(20, exponent);
    }
    double nearest = seriesValue(1, exponent);
    for (double m : mantissas) {
        const double candidate = seriesValue(m, exponent);
        if (std::fabs(std::log10(candidate / value)) <= std::fabs(std::log10(nearest / value))) nearest = candidate;
        if (candidate > value) break;
    }
    return nearest;
}
