/*
 * Converts between zoom factors and the texts of the zoom box, with the factor 0.0 standing for
 * the whole page in both directions.
 */
#include "zoom_text.h"

#include "report_module.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>


void repFormatZoom(double factor, LPSTR text, int size) {
    if (!text || size <= 0) return;
    // Adding 0.005 before the cut rounds to the nearest percent: 0.336 gives 34.1 and so "34%",
    // while 0.333 gives 33.8 and "33%".
    if (factor == 0.0)
        std::snprintf(text, size_t(size), "%s", static_cast<LPCSTR>(repLoadString(kStrWholePage)));
    else
        std::snprintf(text, size_t(size), "%d%%", int((factor + 0.005) * 100.0));
}

int repReadZoomText(LPCSTR text, LPCSTR wholePage, char decimalSeparator, double* factor) {
    const std::string typed = text ? text : "";
    if (wholePage && typed == wholePage) {
        *factor = 0.0;
        return 0;
    }
    std::string number = typed;
    std::replace(number.begin(), number.end(), decimalSeparator, '.');
    const size_t start = number.find_first_not_of(" \t");
    if (start == std::string::npos) return -1;
    const char* begin = number.c_str() + start;
    char* end = nullptr;
    // Nothing that reads as a number counts as 0; what cannot be compared
    // (not a number) is refused.
    const double value = std::strtod(begin, &end);
    if (value != value) return -2;
    int percents = 0;
    // Checks what strtod left over: "50 %" passes, "50 % %" and "50x" give -2. With a comma as
    // separator, "12,5" has become 12.5 and ends as 0.125.
    for (const char* rest = end; *rest; ++rest) {
        if (*rest == '%') {
            if (++percents > 1) return -2;
        } else if (*rest != ' ' && *rest != '\t') {
            return -2;
        }
    }
    *factor = std::clamp(value * 0.01, kMinZoomFactor, kMaxZoomFactor);
    return 0;
}
