// The 3D resize settings read from profile text (13 values: interpolation,
// sizes X, Y, Z, factors X, Y, Z, mode, last field, last X/Y field, Z, Y
// and X field). The input is the text as the profile holds it, cut to the
// reader's 400 characters; a refused text sets nothing, and what is taken
// is always usable.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "zoom3d_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size < 399 ? size : 399);
    pixutil::Zoom3DSettings settings;
    settings.size[0] = 7;
    if (!pixutil::readZoom3DSettings(text.c_str(), &settings)) {
        if (settings.size[0] != 7)
            std::abort();
        return 0;
    }
    if (settings.interpolation > 1 || settings.mode > 2)
        std::abort();
    for (int a = 0; a < 3; ++a)
        if (!std::isfinite(settings.factor[a]) || !(settings.factor[a] > 0) || settings.size[a] == 0 ||
            settings.size[a] > 65536)
            std::abort();
    return 0;
}
