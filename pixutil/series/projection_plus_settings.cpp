// Reading and writing the "Projection Plus" page's profile line.
#include "projection_plus_settings.h"

#include <zylutil/profile.h>

#include <cstdio>

namespace pixutil::projection_plus {
namespace {

constexpr const char* kSection = "System";
constexpr const char* kKey = "Visualize3DPlus";

}  // namespace

Settings parseSettings(const char* text) {
    Settings read;
    unsigned long kinds = 0, options = 0;
    if (text == nullptr ||
        std::sscanf(text, "%lu , %lu , %lf , %lf , %lf , %lf , %lf , %lf , %lf", &kinds, &options, &read.stereoAngle,
                    &read.border, &read.range, &read.step, &read.tiltX, &read.tiltZ, &read.size) != 9)
        return Settings{};
    read.kinds = DWORD(kinds);
    read.options = DWORD(options);
    return read;
}

std::string formatSettings(const Settings& s) {
    // "%lf" writes every digit of a large value: the line is sized to fit.
    const auto format = [&](char* text, size_t size) {
        return std::snprintf(text, size, "%lu,%lu,%lf,%lf,%lf,%lf,%lf,%lf,%lf", static_cast<unsigned long>(s.kinds),
                             static_cast<unsigned long>(s.options), s.stereoAngle, s.border, s.range, s.step, s.tiltX,
                             s.tiltZ, s.size);
    };
    std::string text(size_t(format(nullptr, 0)), '\0');
    format(text.data(), text.size() + 1);
    return text;
}

Settings loadSettings() {
    // Room for nine values of every size "%lf" writes.
    char text[4096] = "";
    appGetProfileString(kSection, kKey, "", text, sizeof text, nullptr, nullptr);
    return parseSettings(text);
}

void saveSettings(const Settings& settings) {
    appWriteProfileString(kSection, kKey, formatSettings(settings).c_str(), nullptr, nullptr);
}

}  // namespace pixutil::projection_plus
