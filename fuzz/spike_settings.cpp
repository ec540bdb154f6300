// The spike removal's settings as the profile holds them ("System",
// "DustAndScratches": eight numbers separated by commas). The input is the
// setting's text: it is taken whole or not at all, and what is taken
// writes a text that reads back to the same values.
#include "spike_settings.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    pixutil::SpikeParameters values;
    const std::string before = pixutil::FormatSpikeSettings(values);
    if (!pixutil::ParseSpikeSettings(text.c_str(), &values)) {
        if (pixutil::FormatSpikeSettings(values) != before) std::abort();
        return 0;
    }
    const std::string written = pixutil::FormatSpikeSettings(values);
    pixutil::SpikeParameters again;
    if (!pixutil::ParseSpikeSettings(written.c_str(), &again) || pixutil::FormatSpikeSettings(again) != written)
        std::abort();
    return 0;
}
