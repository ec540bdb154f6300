// The image manager's settings read from profile text: the thumbnail sizes
// ("MiniXL", "MiniYL") and the background colour ("BkColor"). The input is
// the text as the profile holds it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "zylgal/profile_values.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    int sizes[3] = {104, 152, 200};
    if (zylgal::parseThreeNumbers(text.c_str(), sizes))
        for (int v : sizes)
            if (v <= 0 || v > 10000) std::abort();
    if (zylgal::parseColour(text.c_str()) > 0xFFFFFF) std::abort();
    return 0;
}
