// The image-sequence settings read from profile text: the handle's
// "type, flags, alpha, delay" and a writer's zoom "enabled,size,
// interpolation". The input is the text as the profile holds it, cut to
// the readers' 127 and 63 characters; a refused text sets nothing, a zoom
// taken is always usable.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "multi_file_handler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string options(reinterpret_cast<const char*>(data), size < 127 ? size : 127);
    DWORD type = 7, flags = 7, alpha = 7, delay = 7;
    if (!mfhReadOptions(options.c_str(), &type, &flags, &alpha, &delay) &&
        (type != 7 || flags != 7 || alpha != 7 || delay != 7))
        std::abort();
    const std::string zoom(options, 0, options.size() < 63 ? options.size() : 63);
    DWORD enabled = 7, pixels = 7, interpolation = 7;
    if (mfhReadZoom(zoom.c_str(), &enabled, &pixels, &interpolation)) {
        if (pixels == 0 || interpolation > 2) std::abort();
    } else if (enabled != 7 || pixels != 7 || interpolation != 7) {
        std::abort();
    }
    return 0;
}
