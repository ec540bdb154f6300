// A zoom typed into the report window's zoom box. The input is the text
// (the first byte chooses the decimal separator): it reads as a factor
// within 6 to 800 %, as the whole page, or is refused; a factor read is
// written as whole percents that read back within one percent.
#include "zoom_text.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char separator = (data[0] & 1) ? ',' : '.';
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    double factor = -1;
    const int result = repReadZoomText(text.c_str(), "Whole page", separator, &factor);
    if (result == -1 || result == -2) {
        if (factor != -1) std::abort();
        return 0;
    }
    if (result != 0) std::abort();
    if (factor == 0.0) return 0;
    if (!(factor >= kMinZoomFactor && factor <= kMaxZoomFactor)) std::abort();
    char written[32];
    repFormatZoom(factor, written, sizeof written);
    double again = -1;
    if (repReadZoomText(written, "Whole page", '.', &again) != 0 || std::fabs(again - factor) > 0.0100001) std::abort();
    return 0;
}
