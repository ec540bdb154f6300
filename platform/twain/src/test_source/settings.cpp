// The test source's settings file.
#include "test_source.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace twaintestsource {

namespace {

// Finds the settings file and reads it into a Settings value, forcing sizes and factors into
// ranges the image code can work with.
std::string settingsPath()
{
    if (const char* named = std::getenv("ORVANTIX_TWAIN_TEST_SOURCE_SETTINGS"); named != nullptr && *named != '\0')
        return named;
    // The address of a function in this library identifies the library itself, rather than the
    // program that loaded it.
    HMODULE self = winModuleFromAddress(reinterpret_cast<const void*>(&settingsPath));
    return (std::filesystem::path(winModulePath(self)).parent_path() / "test_source.ini").string();
}

}  // namespace

Settings readSettings()
{
    const std::string path = settingsPath();
    const char* file = path.c_str();
    const char* section = "Test Source";
    auto number = [&](const char* key, int fallback) {
        // A missing file or key yields the fallback, so the defaults in Settings hold without a
        // file.
        return int(GetPrivateProfileInt(section, key, fallback, file));
    };
    Settings s;
    s.width = std::clamp(number("Width", s.width), 1, 8192);
    s.height = std::clamp(number("Height", s.height), 1, 8192);
    s.sampleScale = std::clamp(number("SampleScale", s.sampleScale), 1, 257);
    s.refuseFeeder = number("RefuseFeeder", 0) != 0;
    s.planar = number("Planar", 0) != 0;
    s.padRows = number("PadRows", 0) != 0;
    // The upper limit is 64 MiB; the lower limit of 1 keeps the value positive before the unsigned
    // cast.
    s.stripBytes = uint32_t(std::clamp(number("StripBytes", int(s.stripBytes)), 1, 1 << 26));
    s.failImage = number("FailImage", 0);
    s.cancelImage = number("CancelImage", 0);
    s.closeRequest = number("CloseRequest", 0) != 0;
    s.announcements = std::max(number("Announcements", 1), 1);
    return s;
}

}  // namespace twaintestsource
