// The shapes' border read from profile text ("profile word, width, third
// value"). The input is the text as the profile holds it, cut to the
// reader's 260 characters.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shape_border.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size < 259 ? size : 259);
    const tagBMPX_BORDER before{7, 4, 2.5};
    tagBMPX_BORDER border = before;
    if (!pixutil::readBorderSetting(text.c_str(), &border) && std::memcmp(&border, &before, sizeof border) != 0)
        std::abort();  // a refused text sets nothing
    return 0;
}
