// The Gaussian blur's parameters read from profile text ("mode, radius,
// standard deviation"). The input is the text as the profile holds it, cut
// to the reader's 260 characters.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gaussian_blur_dialog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size < 259 ? size : 259);
    DWORD mode = 7;
    double radius = 1.5, deviation = 2.0;
    if (!pixutil::readGaussianBlurSetting(text.c_str(), &mode, &radius, &deviation) &&
        (mode != 7 || radius != 1.5 || deviation != 2.0))
        std::abort();  // a refused text sets nothing
    return 0;
}
