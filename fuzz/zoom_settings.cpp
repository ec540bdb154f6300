// The resize settings read from profile text ("interpolation, width,
// height, zoom X, zoom Y, keep ratio, last field"). The input is the text as
// the profile holds it, cut to the reader's 260 characters; what is taken
// is always usable.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "zoom_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size < 259 ? size : 259);
    pixutil::ZoomSettings settings;
    settings.width = 7;
    if (!pixutil::readZoomSettings(text.c_str(), &settings)) {
        if (settings.width != 7) std::abort();  // a refused text sets nothing
        return 0;
    }
    if (settings.interpolation > 2 || !std::isfinite(settings.zoomX) || !(settings.zoomY > 0) || settings.width == 0)
        std::abort();
    return 0;
}
