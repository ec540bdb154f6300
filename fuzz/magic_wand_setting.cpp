// The magic wand's settings read from profile text ("flags,tolerance,
// smoothing"). The input is the text as the profile holds it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "pixutil/magic_wand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size < 259 ? size : 259);
    UINT flags = 7, tolerance = 9, smoothing = 3;
    if (!bmpxReadMagicWandSetting(text.c_str(), &flags, &tolerance, &smoothing)) {
        if (flags != 7 || tolerance != 9 || smoothing != 3) std::abort();  // a refused text sets nothing
    } else if (tolerance > 65535 || smoothing > 15) {
        std::abort();  // what is taken lies in range
    }
    return 0;
}
