// Fonts described by settings text ("face,points,bold,italic"). The input
// is the text as the profile holds it, cut to the reader's 260 characters.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "zylutil/fonts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size < 259 ? size : 259);
    LOGFONT font{};
    font.lfHeight = 77;
    if (!utlFontSetInfo(&font, text.c_str(), nullptr)) {
        if (font.lfHeight != 77) std::abort();  // a refused text sets nothing
        return 0;
    }
    if (font.lfHeight >= 0 || font.lfFaceName[0] == '\0' || std::strlen(font.lfFaceName) >= LF_FACESIZE)
        std::abort();
    return 0;
}
