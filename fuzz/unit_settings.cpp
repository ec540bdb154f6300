// Unit and number-list settings as the profile holds them: the text of a
// unit ("UnitX") read back into a unit, and a comma-separated list of
// numbers ("MagnificationX") read into at most ten values. The input is
// the setting's text.
#include <kpx/types.h>
#include <zylutil/profile.h>
#include <zylutil/profile_arrays.h>
#include <zylutil/units.h>

#include "fuzz_support.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    orvfuzz::scratchFolder();
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.substr(0, text.find_first_of(std::string("\0\r\n", 3)));
    KPXUNIT unit{};
    if (untCvtFromString(&unit, text.c_str())) {
        // A unit read from a text has a text of its own that reads back.
        char again[64] = "";
        KPXUNIT back{};
        if (untCvtToString(&unit, again, sizeof again) <= 0 || !untCvtFromString(&back, again) ||
            back.kind != unit.kind || back.exponent != unit.exponent || back.form != unit.form)
            std::abort();
    }
    appWriteProfileString("Fuzz", "List", text.c_str(), 1);
    double values[10];
    const DWORD count = utlReadArray("Fuzz", "List", values, 10, appProfileSelector(1));
    if (count > 10) std::abort();
    for (DWORD i = 0; i < count; ++i)
        if (!std::isfinite(values[i])) std::abort();
    return 0;
}
