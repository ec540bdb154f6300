// Numbers as the calibration dialogs show them: fixed decimals without
// trailing zeros inside a range, the general form outside it.
#include <pixutil/z_positions.h>
#include <zylutil/text.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace scale_number_format_local {

constexpr double kZeroBelow = 1e-12;
constexpr int kMostDecimals = 20;

// Drops the zeros after the last significant decimal, and the point when
// no decimal is left.
void dropTrailingZeros(char* text)
{
    if (!std::strchr(text, '.')) return;
    size_t length = std::strlen(text);
    while (length > 0 && text[length - 1] == '0')
        text[--length] = '\0';
    if (length > 0 && text[length - 1] == '.') text[length - 1] = '\0';
}

}  // namespace scale_number_format_local

extern "C" int bmpxFormatNumber(double value, double lower, double upper, int decimals, LPSTR buffer, int size)
{
    using namespace scale_number_format_local;
    if (!buffer || size <= 0) return 0;
    // Room for the widest fixed text: 309 integer digits, sign, point and
    // decimals.
    char text[400] = "";
    const double magnitude = std::fabs(value);
    if (magnitude < kZeroBelow) {
        std::snprintf(text, sizeof text, "0");
    } else if (lower <= magnitude && magnitude <= upper) {
        std::snprintf(text, sizeof text, "%0.*lf", std::clamp(decimals, 0, kMostDecimals), value);
        dropTrailingZeros(text);
    } else {
        std::snprintf(text, sizeof text, "%lg", value);
    }
    if (char* point = std::strchr(text, '.')) *point = utlGetDecimalSeparator();
    const int length = int(std::strlen(text));
    if (length + 1 >= size) return 0;
    std::memcpy(buffer, text, size_t(length) + 1);
    return length;
}
