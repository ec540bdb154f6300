// The spike removal's settings in the profile.
#include "spike_settings.h"

#include <zylutil/profile.h>

#include <cstdio>

namespace pixutil {
namespace {

// Turns the spike removal's parameters into one comma-separated profile entry and back. Writing
// and parsing must keep the same eight fields in the same order, since the text carries no names.
// Loading falls back to the defaults when the entry does not parse as a whole.
constexpr LPCSTR kSection = "System";
constexpr LPCSTR kKey = "DustAndScratches";
constexpr DWORD kTextSize = 260;
constexpr int kUserProfileFirst = 3;
constexpr int kUserProfile = 1;
constexpr int kValues = 8;
constexpr int kDefaultWidth = 1;
constexpr int kDefaultStep = 30;
constexpr DWORD kWidestBand = 65535;

}  // namespace

void SetSpikeDefaults(SpikeParameters* values) {
    values->upper = kWidestBand;
    values->lower = 0;
    values->angleIncrement = 15;
    values->width = kDefaultWidth;
    values->depth = 32;
    values->detectionStep = kDefaultStep;
    values->flags = (values->flags & ~DWORD(BMPX_SPIKES_OVERFLOWS)) | BMPX_SPIKES_DETECT;
}

std::string FormatSpikeSettings(const SpikeParameters& v) {
    // Ample room: eight 32-bit numbers with their signs and seven commas take at most 90
    // characters.
    char text[kTextSize];
    std::snprintf(text, sizeof text, "%lu,%d,%d,%u,%u,%u,%u,%d", static_cast<unsigned long>(v.flags), v.width,
                  v.depth, unsigned(v.detectionStep), unsigned(v.lower), unsigned(v.upper),
                  unsigned(v.angleIncrement), v.preview);
    return text;
}

bool ParseSpikeSettings(const char* text, SpikeParameters* values) {
    // Parsed into locals first, so a text that stops after seven values changes nothing in the
    // caller's structure.
    unsigned long flags = 0;
    int width = 0, depth = 0, preview = 0;
    unsigned step = 0, lower = 0, upper = 0, angle = 0;
    if (std::sscanf(text, "%lu , %d , %d , %u , %u , %u , %u , %d", &flags, &width, &depth, &step, &lower, &upper,
                    &angle, &preview) != kValues)
        return false;
    values->flags = DWORD(flags);
    values->width = width;
    values->depth = depth;
    // A negative step survives the round trip: -1 is written as 4294967295 and becomes -1 again
    // here.
    values->detectionStep = int(step);
    values->lower = lower;
    values->upper = upper;
    values->angleIncrement = angle;
    values->preview = preview;
    return true;
}

bool LoadSpikeSettings(SpikeParameters* values) {
    char text[kTextSize] = "";
    appGetProfileString(kSection, kKey, "", text, kTextSize, kUserProfileFirst);
    if (ParseSpikeSettings(text, values)) return true;
    // The failed parse left the caller's flags and preview in place, so the bits that the defaults
    // keep are the caller's own.
    SetSpikeDefaults(values);
    return false;
}

void SaveSpikeSettings(const SpikeParameters& values) {
    appWriteProfileString(kSection, kKey, FormatSpikeSettings(values).c_str(), kUserProfile);
}

}  // namespace pixutil
