// The "Projection Plus" page's profile line read back ("kinds, options,
// stereo angle, border, range, increment, tilt X, tilt Z, size"). The input
// is the text as the profile holds it, cut to the reader's 4096 characters.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "projection_plus_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size < 4095 ? size : 4095);
    const pixutil::projection_plus::Settings read = pixutil::projection_plus::parseSettings(text.c_str());
    // What is read is written back the same way.
    const std::string written = pixutil::projection_plus::formatSettings(read);
    const pixutil::projection_plus::Settings again = pixutil::projection_plus::parseSettings(written.c_str());
    if (again.kinds != read.kinds || again.options != read.options) std::abort();
    return 0;
}
